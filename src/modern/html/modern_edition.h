#pragma once
// The modern edition: one HTML5 page in UTF-8 that today's browsers set in vertical writing
// themselves, written under the base name + "m" (story.htm -> storym.htm) beside any other
// edition. Every character of the text stays itself, also one Shift-JIS cannot hold.
#include <functional>
#include <memory>
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "input/import.h"
#include "input/text_events.h"
#include "modern/html/modern_document.h"

namespace zelvane {

// Hands the events of a whole text to the sink it is given.
using TextWalk = std::function<void(TextEventSink& sink)>;

// The modern edition's name: "/out/novelm.htm".
PathText ModernEditionName(const TConversionJob& job);

// The page as a sink of a text's events: Start opens modernName (Shift-JIS, as every name of the
// job) and writes the page's start, the events go to Text(), Finish writes the afterword and the
// end and closes it. Start and Finish return kWriterSuccess; kOutputCannotOpen with
// job.FailedName = modernName when the file cannot be created or a write failed (events are then
// let go); Finish kAfterwordNotWritten when the afterword file is missing or empty (the page is
// complete otherwise). The images the text names are looked for beside job.InputPath and copied
// into ImageFolderOfPage(modernName); Finish sets job.ModernImagesCopied when it holds any.
// options: the title block and the body font (ModernEditionOptions).
class ModernEditionWriter {
 public:
  ModernEditionWriter(const TFormatSettings& settings, TConversionJob& job,
                      std::string_view modernName, ModernEditionOptions options = {});
  ~ModernEditionWriter();
  WriterResult Start();
  TextEventSink& Text();
  WriterResult Finish();
  // Each image that is shown as its note's text instead, and why.
  const ImportWarnings& ImageWarnings() const;

 private:
  struct Open;
  const TFormatSettings& settings_;
  TConversionJob& job_;
  std::string_view modernName_;
  ModernEditionOptions options_;
  std::unique_ptr<Open> open_;
};

// The page with the text walk gives, at once.
//   WriteModernEdition(settings, job, [&](TextEventSink& sink) { ReadZelvaneNotation(text, sink);
//   },
//                      ModernEditionName(job).view());
WriterResult WriteModernEdition(const TFormatSettings& settings, TConversionJob& job,
                                const TextWalk& walk, std::string_view modernName,
                                const ModernEditionOptions& options = {});

// The page of the text file inputName, read once in the encoding and notation it is found in (or
// options choose): Zelvane's notation as typed (every "(" that opens no furigana is shown), Aozora
// Bunko's with its structure. Nothing is written when the input cannot be read: kInputCannotOpen
// or kInputEmpty with job.FailedName = inputName.
WriterResult WriteModernEditionOfFile(const TFormatSettings& settings, TConversionJob& job,
                                      std::string_view inputName, const ImportOptions& options,
                                      std::string_view modernName,
                                      const ModernEditionOptions& page = {});

// Opens the text file inputName and finds its encoding and notation (kInputCannotOpen, kInputEmpty
// with the failure in job), then returns write(detected, walk): walk reads the text once into the
// sink it is given.
using TextFileWriter = std::function<WriterResult(const InputDetection&, const TextWalk&)>;
WriterResult ReadTextFile(std::string_view inputName, const ImportOptions& options,
                          TConversionJob& job, const TextFileWriter& write);

}  // namespace zelvane
