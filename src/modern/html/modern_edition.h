#pragma once
// The modern edition: one HTML5 page in UTF-8 that today's browsers set in vertical writing
// themselves, written under the base name + "m" (story.htm -> storym.htm) beside any other
// edition. Every character of the text stays itself, also one Shift-JIS cannot hold.
#include <functional>
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "input/text_events.h"

namespace zelvane {

struct ImportOptions;  // input/import.h

// Hands the events of a whole text to the sink it is given.
using TextWalk = std::function<void(TextEventSink& sink)>;

// The modern edition's name: FormDerivedName(job, 'm'), "/out/novelm.htm".
PathText ModernEditionName(const TConversionJob& job);

// Writes the page to modernName (Shift-JIS, as every name of the job) with the text walk gives.
// Returns kWriterSuccess; kOutputCannotOpen with job.FailedName = modernName when the file cannot
// be created or a write failed; kAfterwordNotWritten when the afterword file is missing or empty
// (the page is complete otherwise).
//   WriteModernEdition(settings, job, [&](TextEventSink& sink) { ReadZelvaneNotation(text, sink); },
//                      ModernEditionName(job).view());
WriterResult WriteModernEdition(const TFormatSettings& settings, TConversionJob& job,
                                const TextWalk& walk, std::string_view modernName);

// The same for the text file inputName, in the encoding and notation DetectInput finds (or options
// choose): Zelvane's notation read as typed (every "(" that opens no furigana is shown), Aozora
// Bunko's with its structure. Nothing is written when the input cannot be read: kInputCannotOpen
// or kInputEmpty with job.FailedName = inputName.
WriterResult WriteModernEditionOfFile(const TFormatSettings& settings, TConversionJob& job,
                                      std::string_view inputName, const ImportOptions& options,
                                      std::string_view modernName);

}  // namespace zelvane
