#include "modern/html/modern_edition.h"

#include "input/import.h"
#include "modern/html/modern_document.h"
#include "modern/html/modern_text_writer.h"
#include "modern/html/text_sources.h"
#include "platform/streams.h"

namespace zelvane {

PathText ModernEditionName(const TConversionJob& job) { return FormDerivedName(job, 'm'); }

WriterResult WriteModernEdition(const TFormatSettings& settings, TConversionJob& job,
                                const TextWalk& walk, std::string_view modernName) {
  OutputStream out;
  if (const WriterResult opened = OpenWriterOutput(out, modernName, job, StreamMode::kRaw);
      opened != kWriterSuccess) {
    return opened;
  }
  WriteModernDocumentStart(settings, job, modernName, out);
  ModernTextWriter writer(out);
  walk(writer);
  writer.Finish();
  const WriterResult result = WriteModernDocumentEnd(settings, modernName, out);
  return CloseWriterOutputAfter(result, out, modernName, job);
}

WriterResult WriteModernEditionOfFile(const TFormatSettings& settings, TConversionJob& job,
                                      std::string_view inputName, const ImportOptions& options,
                                      std::string_view modernName) {
  InputStream input;
  InputDetection detected;
  if (const WriterResult opened = OpenTextToWalk(inputName, options, job, input, detected);
      opened != kWriterSuccess) {
    return opened;
  }
  return WriteModernEdition(
      settings, job, [&](TextEventSink& sink) { WalkText(input, detected, sink); }, modernName);
}

}  // namespace zelvane
