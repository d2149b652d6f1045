#pragma once
// The EPUB book: the modern edition's text as an EPUB 3 book for e-readers, set vertically with
// pages turning from right to left, written under the output's base name + ".epub"
// (story.htm -> story.epub) beside any other edition. Every character of the text stays itself,
// also one Shift-JIS cannot hold. The same text, settings and modification time give the same
// bytes. Memory stays flat whatever the size of the text: the parts wait in temporary files
// until libzip packs them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "input/book_header.h"
#include "modern/html/modern_edition.h"
#include "modern/html/modern_images.h"

namespace zelvane {

// What the events of a text do not tell.
struct EpubSource {
  // UTF-8. Without a title, the modern edition's title is the book's (the one given, the
  // settings' title, the file's name); without an author, the book names none.
  std::string title;
  std::string author;
  // The title page shows these too, and the text's header lines, which name them, are left out
  // of the text (headerLines of them, 0: none).
  std::string subtitle;
  std::string translator;
  std::size_t headerLines = 0;
  // The user chose BodyFont, so that its 0 asks for gothic.
  bool bodyFontChosen = false;
  // The cover image given (JPEG or PNG, already checked); without one a cover is drawn from the
  // title and author.
  struct Cover {
    ImageKind kind = ImageKind::kPng;
    std::string bytes;
  };
  std::optional<Cover> cover;
  // The book for Kobo's reader: each sentence of the text in a koboSpan (see KoboSpans).
  bool kobo = false;
  // When the text last changed (seconds since 1970, UTC); unset: when job.InputPath last
  // changed, else 1970-01-01.
  std::optional<std::int64_t> modified;
};

// The book's name: the output's folder and base name + ".epub", "/out/novel.epub".
PathText EpubBookName(const TConversionJob& job);
// The Kobo book's: base name + ".kepub.epub".
PathText KoboBookName(const TConversionJob& job);

// The book as a sink of a text's events: Start checks that bookName (Shift-JIS, as every name of
// the job) can be made and opens the temporary files, the events go to Text(), Finish writes the
// book: a cover, a title page, the contents, then the text. Its title and author are source's
// (see EpubSource); its identifier a hash of the text's events. Start and Finish return
// kWriterSuccess; kOutputCannotOpen with job.FailedName = bookName when the book or a temporary
// file cannot be created or a write failed (no book is left then, a file of that name is as it
// was, and events are let go); Finish kAfterwordNotWritten when the afterword file is missing or
// empty (the book is complete otherwise). The images the text names are looked for beside
// job.InputPath and stored in the book.
class EpubBookWriter {
 public:
  EpubBookWriter(const TFormatSettings& settings, TConversionJob& job, std::string_view bookName,
                 const EpubSource& source = {});
  ~EpubBookWriter();
  WriterResult Start();
  TextEventSink& Text();
  WriterResult Finish();
  // Each image that is shown as its note's text instead, and why.
  const ImportWarnings& ImageWarnings() const;

 private:
  struct Open;
  WriterResult Abandon(FailedOperation operation, std::string_view failedName, int error);

  const TFormatSettings& settings_;
  TConversionJob& job_;
  std::string_view bookName_;
  EpubSource source_;
  std::unique_ptr<Open> open_;
  IgnoredText nowhere_;
};

// The book with the text walk gives, at once.
//   WriteEpubBook(settings, job, [&](TextEventSink& sink) { ReadZelvaneNotation(text, sink); },
//                 EpubBookName(job).view());
WriterResult WriteEpubBook(const TFormatSettings& settings, TConversionJob& job,
                           const TextWalk& walk, std::string_view bookName,
                           const EpubSource& source = {});

// The book of the text file inputName, read as WriteModernEditionOfFile reads it, with the
// file's modification time. Nothing is written when the input cannot be read: kInputCannotOpen
// or kInputEmpty with job.FailedName = inputName.
WriterResult WriteEpubBookOfFile(const TFormatSettings& settings, TConversionJob& job,
                                 std::string_view inputName, const ImportOptions& options,
                                 std::string_view bookName);

// What a book of the text file inputName takes from it beside its events: its modification time,
// and the title and author the text's header names (a title given as the job's browser title or
// the settings' main title wins over the header's, and the header's lines then stay in the text).
EpubSource EpubSourceOf(const TFormatSettings& settings, const TConversionJob& job,
                        std::string_view inputName, const std::optional<BookHeader>& header);
// Whether a book of that source takes its title from the file's name: none was given or found.
bool TitledAfterFile(const TFormatSettings& settings, const TConversionJob& job,
                     const std::optional<BookHeader>& header);

}  // namespace zelvane
