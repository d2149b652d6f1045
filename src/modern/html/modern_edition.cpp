/*
 * Ties the page writer to one output file: ModernEditionWriter keeps its stream, text writer,
 * image shelf and a discarding sink in one Open bundle, used as Start, then events through Text,
 * then Finish. WriteModernEdition runs that order for one walk of a text, and ReadTextFile opens
 * an input file and finds its encoding before handing the given writer a walk that reads it.
 */
#include "modern/html/modern_edition.h"

#include <utility>

#include "core/editions.h"
#include "input/import.h"
#include "modern/html/modern_document.h"
#include "modern/html/modern_images.h"
#include "modern/html/modern_text_writer.h"
#include "platform/streams.h"

namespace zelvane {
struct ModernEditionWriter::Open {
  // Built in the constructor, before the file is opened: the shelf looks for images in the input's
  // folder and copies them into the page's image folder, and the text writer places images through
  // it and writes page links.
  Open(const TConversionJob& job, std::string_view modernName)
      : images(TextFolderOf(job.InputPath.view()), ImageFolderOfPage(modernName)) {
    writer.SetImageShelf(&images);
    writer.SetPageLinks(true);
  }
  OutputStream out;
  // Declared after out, so the stream exists when the writer is given it.
  ModernTextWriter writer{out};
  ModernImageShelf images;
  IgnoredText nowhere;
  bool started = false;
};

PathText ModernEditionName(const TConversionJob& job) {
  return EditionFileName(job, Edition::kModern);
}

ModernEditionWriter::ModernEditionWriter(const TFormatSettings& settings, TConversionJob& job,
                                         std::string_view modernName, ModernEditionOptions options)
    : settings_(settings),
      job_(job),
      modernName_(modernName),
      options_(std::move(options)),
      open_(std::make_unique<Open>(job, modernName)) {}

ModernEditionWriter::~ModernEditionWriter() = default;

WriterResult ModernEditionWriter::Start() {
  if (const WriterResult opened = OpenWriterOutput(open_->out, modernName_, job_, StreamMode::kRaw);
      opened != kWriterSuccess) {
    return opened;
  }
  open_->started = true;
  WriteModernDocumentStart(settings_, job_, modernName_, options_, open_->out);
  return kWriterSuccess;
}

TextEventSink& ModernEditionWriter::Text() {
  // Until Start has opened the file, events go to a sink that drops them.
  if (!open_->started) return open_->nowhere;
  return open_->writer;
}

WriterResult ModernEditionWriter::Finish() {
  open_->writer.Finish();
  job_.ModernImagesCopied = open_->images.copied() > 0 ? 1 : 0;
  const WriterResult result = WriteModernDocumentEnd(settings_, modernName_, open_->out);
  return CloseWriterOutputAfter(result, open_->out, modernName_, job_);
}

const ImportWarnings& ModernEditionWriter::ImageWarnings() const {
  return open_->images.warnings();
}

WriterResult WriteModernEdition(const TFormatSettings& settings, TConversionJob& job,
                                const TextWalk& walk, std::string_view modernName,
                                const ModernEditionOptions& options) {
  ModernEditionWriter page(settings, job, modernName, options);
  // A failed Start returns its result without walking the text, and Finish is not called.
  if (const WriterResult started = page.Start(); started != kWriterSuccess) return started;
  walk(page.Text());
  return page.Finish();
}

WriterResult ReadTextFile(std::string_view inputName, const ImportOptions& options,
                          TConversionJob& job, const TextFileWriter& write) {
  InputStream raw;
  const OpenedText text = OpenTextToRead(inputName, options, raw);
  if (!text.opened) {
    RecordFailure(job, FailedOperation::kOpenToRead, inputName, raw.LastError());
    return kInputCannotOpen;
  }
  if (text.empty) {
    AssignFailedName(job, inputName);
    return kInputEmpty;
  }
  // walk reads raw, which lives only in this call, so it works only while write runs.
  return write(text.detected, [&](TextEventSink& sink) {
    TextReaders readers;
    readers.events = &sink;
    ReadText(raw, text.detected, readers);
  });
}

WriterResult WriteModernEditionOfFile(const TFormatSettings& settings, TConversionJob& job,
                                      std::string_view inputName, const ImportOptions& options,
                                      std::string_view modernName,
                                      const ModernEditionOptions& page) {
  return ReadTextFile(inputName, options, job, [&](const InputDetection&, const TextWalk& walk) {
    return WriteModernEdition(settings, job, walk, modernName, page);
  });
}

}  // namespace zelvane
