#include "core/driver.h"

#include <string>

#include "core/messages_text.h"
#include "core/writer_result.h"
#include "horizontal/horizontal_writer.h"
#include "vertical/composer.h"

namespace zelvane {

void ReportWriterResult(int result, const TConversionJob& job, MessageSink& messages) {
  std::string message;
  switch (result) {
    case kAfterwordNotWritten:
      messages.ShowMessage(messages::kAfterwordNotWritten, MessageKind::kFailure);
      return;
    case kInputCannotOpen: message = messages::kInputCannotOpen; break;
    case kInputEmpty: message = messages::kInputEmpty; break;
    case kOutputCannotOpen: message = messages::kOutputCannotOpen; break;
    default: return;
  }
  message.append(job.FailedName.view());
  messages.ShowMessage(message, MessageKind::kFailure);
}

int RunConversion(const TFormatSettings& settings, TConversionJob& job, MessageSink& messages) {
  // Only the standard file is vertical here, so it is written under the output name itself.
  const PathText standard_target = job.OutputPath;

  int result = ComposeStandard(settings, job, messages, job.InputPath.view(), standard_target.view());
  if (result <= 0 && job.WantHorizontalFile != 0) {
    result = WriteHorizontal(settings, job, messages, job.InputPath.view(), job.HorizontalPath.view());
  }
  ReportWriterResult(result, job, messages);
  return 0;
}

}  // namespace zelvane
