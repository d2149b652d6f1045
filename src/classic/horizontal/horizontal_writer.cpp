/*
 * Writes one input text as a single HTML document in horizontal writing. WriteHorizontal has
 * WriteFileFromInput open the input and output, then hands both streams to
 * WriteHorizontalDocument. That function sets the background path in job, writes the document
 * start, the escaped text inside a blockquote, an optional afterword and the document end, in that
 * order.
 */
#include "classic/horizontal/horizontal_writer.h"

#include "classic/document/afterword.h"
#include "classic/document/document_body.h"
#include "classic/document/document_head.h"
#include "classic/document/document_pieces.h"
#include "classic/document/escaped_text.h"
#include "core/messages_text.h"
#include "core/text_utils.h"
#include "core/writer_result.h"

namespace zelvane {

WriterResult WriteHorizontalDocument(const TFormatSettings& settings, TConversionJob& job,
                                     std::string_view horizontalPath, InputStream& input,
                                     OutputStream& out) {
  FillRelativeBackground(settings, job, horizontalPath);
  WriteDocumentStart(settings, job, dkHorizontal, out);
  out.Write(kBlockquoteStart);
  out.Write(kLineBreak);
  WriteEscapedText(settings, input, out, true);
  out.Write(kBlockquoteEnd);
  WriterResult result = kWriterSuccess;
  // With no afterword text the result stays kWriterSuccess, so an empty afterword never counts as
  // a failure.
  if (!settings.Afterword.Text.empty()) result = WriteAfterword(settings, out);
  // The document is finished even when the afterword failed.
  WriteDocumentEnd(settings, job, dkHorizontal, out);
  return result;
}

WriterResult WriteHorizontal(const TFormatSettings& settings, TConversionJob& job,
                             MessageSink& messages, const TextInput& inputPath,
                             std::string_view horizontalPath) {
  const WriterResult result = WriteFileFromInput(
      job, inputPath, horizontalPath, [&](InputStream& input, OutputStream& out) {
        return WriteHorizontalDocument(settings, job, horizontalPath, input, out);
      });
  // Any other result, including the afterword's -1 for an otherwise complete file, leaves the
  // completion message unshown.
  if (result == kWriterSuccess) {
    messages.ShowMessage(messages::kHorizontalFileDone, MessageKind::kCompletion);
  }
  return result;
}

}  // namespace zelvane
