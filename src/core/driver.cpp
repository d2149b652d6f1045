#include "core/driver.h"

#include <string>

#include "browser/browser_composer.h"
#include "core/messages_text.h"
#include "core/writer_result.h"
#include "horizontal/horizontal_writer.h"
#include "paged/dispatch_page.h"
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
  const PathText output = job.OutputPath;
  const PathText standard = FormDerivedName(job, 's');
  const PathText ie = FormDerivedName(job, 'i');
  const PathText nn = FormDerivedName(job, 'n');
  const bool wantBrowserFiles = job.WantIEFile != 0 || job.WantNNFile != 0;
  PathText standardTarget = output;

  // (Page-split mode writes its folder, script library, title page, dispatch pages and images
  // here instead, and the standard file goes to the standard name.)
  if (wantBrowserFiles) {
    // The output name belongs to the page that sends each browser to its own file.
    if (WriteDispatchPage(settings, job, output.view(), BareName(standard.view()),
                          BareName(nn.view()), BareName(ie.view())) != 0) {
      std::string message(messages::kDispatchCannotOpen);
      message.append(job.FailedName.view());
      messages.ShowMessage(message, MessageKind::kFailure);
      return 5;
    }
    standardTarget = standard;
  }

  int result = ComposeStandard(settings, job, messages, job.InputPath.view(), standardTarget.view());
  if (result <= 0 && wantBrowserFiles) {
    result = ComposeBrowserFiles(settings, job, messages, job.InputPath.view(), ie.view(), nn.view());
  }
  if (result <= 0 && job.WantHorizontalFile != 0) {
    result = WriteHorizontal(settings, job, messages, job.InputPath.view(), job.HorizontalPath.view());
  }
  ReportWriterResult(result, job, messages);
  return 0;
}

}  // namespace zelvane
