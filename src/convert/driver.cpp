#include "convert/driver.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classic/browser/browser_composer.h"
#include "convert/side_work.h"
#include "core/messages_text.h"
#include "core/writer_result.h"
#include "classic/document/document_head.h"
#include "classic/horizontal/horizontal_writer.h"
#include "classic/paged/dispatch_page.h"
#include "classic/paged/page_control.h"
#include "classic/paged/page_files.h"
#include "classic/paged/paged_dispatch.h"
#include "classic/paged/paged_pieces.h"
#include "classic/paged/script_library.h"
#include "classic/paged/tool_images.h"
#include "platform/files.h"
#include "classic/vertical/composer.h"

namespace zelvane {

namespace {

// A message about a file: its text, then FailedName; the failure goes with it.
void ShowFailure(std::string_view text, const TConversionJob& job, MessageSink& messages) {
  std::string message(text);
  message.append(job.FailedName.view());
  messages.ShowFailure(message, FailureOf(job));
}

// Messages kept back and passed on later, in the order they came.
class HeldMessages final : public MessageSink {
 public:
  void ShowMessage(std::string_view text, MessageKind kind) override {
    held_.emplace_back(std::string(text), kind);
  }
  void PassOn(MessageSink& messages) const {
    for (const auto& [text, kind] : held_) messages.ShowMessage(text, kind);
  }

 private:
  std::vector<std::pair<std::string, MessageKind>> held_;
};

// A writer that reads the input on its own and shares nothing with the others: it runs on a
// second core from a copy of the job, its messages held back so that they come where they
// always have.
class WriterOnTheSide {
 public:
  using Writer = std::function<int(TConversionJob&, MessageSink&)>;
  WriterOnTheSide(const TConversionJob& job, Writer write)
      : job_(std::make_unique<TConversionJob>(job)),
        write_(std::move(write)),
        work_([this] { result_ = write_(*job_, messages_); }) {}

  // Its result, its messages passed on and a failure's name in job.FailedName.
  int Finish(TConversionJob& job, MessageSink& messages) {
    work_.Wait();
    messages_.PassOn(messages);
    if (result_ > 0) job.FailedName = job_->FailedName;
    return result_;
  }

 private:
  std::unique_ptr<TConversionJob> job_;
  Writer write_;
  HeldMessages messages_;
  int result_ = kWriterSuccess;
  SideWork work_;  // last: started once the rest stands, waited for before it goes
};

}  // namespace

std::string ImageFolderName(const TConversionJob& job) {
  std::string name(job.OutputFolder.view());
  name.append("tool/");
  return name;
}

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
  messages.ShowFailure(message, FailureOf(job));
}

ConversionResult RunConversion(const TFormatSettings& settings, TConversionJob& job,
                               MessageSink& messages) {
  const PathText output = job.OutputPath;
  const PathText standard = FormDerivedName(job, 's');
  const PathText ie = FormDerivedName(job, 'i');
  const PathText nn = FormDerivedName(job, 'n');
  const bool wantBrowserFiles = job.WantIEFile != 0 || job.WantNNFile != 0;
  PathText standardTarget = output;

  if (settings.PageBreak) {
    // Everything around the pages exists before the first page file is written; a failure here
    // stops the conversion before any text is read.
    const std::string pageFolder = PageFolderName(job);
    MakeDirectory(pageFolder);  // it may be there already; a failure shows at its first file
    // A page folder that cannot be made shows at the title page; a script file that could not
    // be written in it stops the conversion here (pages without their scripts show nothing).
    if (const WriterResult scripts =
            WriteScriptLibrary(settings, job, pageFolder, job.WantIEFile, job.WantNNFile);
        scripts != kWriterSuccess && IsDirectory(pageFolder)) {
      ReportWriterResult(scripts, job, messages);
      return kConversionRan;
    }
    if (WriteTitlePage(settings, job, pageFolder, job.BaseName.view(), job.Extension.view()) !=
        kWriterSuccess) {
      ShowFailure(messages::kTitlePageCannotOpen, job, messages);
      return kTitlePageFailed;
    }
    job.NoTitlePage = HasNoTitle(settings) ? 1 : 0;
    if (WritePagedDispatch(settings, job, job.OutputFolder.view(), job.BaseName.view(),
                           job.Extension.view()) != kWriterSuccess) {
      ShowFailure(messages::kDispatchCannotOpen, job, messages);
      return kDispatchFailed;
    }
    standardTarget = standard;
    if (settings.PageWindowImages) {
      const std::string imageFolder = ImageFolderName(job);
      MakeDirectory(imageFolder);
      if (CopyToolImages(job, job.ToolFolder.view(), imageFolder) != kToolImagesCopied) {
        ShowFailure(messages::kImageCopyFailed, job, messages);
        return kImageCopyFailed;
      }
    }
  } else if (wantBrowserFiles) {
    // The output name belongs to the page that sends each browser to its own file.
    if (WriteDispatchPage(settings, job, output.view(), BareName(standard.view()),
                          BareName(nn.view()), BareName(ie.view())) != kWriterSuccess) {
      ShowFailure(messages::kDispatchCannotOpen, job, messages);
      return kDispatchFailed;
    }
    standardTarget = standard;
  }

  // The horizontal file, and the whole IE and NN files, are written beside the standard file.
  // Should it fail, they are written all the same (their results are not reported): the text
  // they hold is the input's. The versions of a page-split edition need its page files.
  std::unique_ptr<WriterOnTheSide> horizontal, browserFiles;
  if (job.WantHorizontalFile != 0) {
    horizontal = std::make_unique<WriterOnTheSide>(
        job, [&settings](TConversionJob& side, MessageSink& sideMessages) {
          return WriteHorizontal(settings, side, sideMessages, side.InputPath.view(),
                                 side.HorizontalPath.view());
        });
  }
  if (wantBrowserFiles && !settings.PageBreak) {
    browserFiles = std::make_unique<WriterOnTheSide>(
        job, [&settings, &ie, &nn](TConversionJob& side, MessageSink& sideMessages) {
          return ComposeBrowserFiles(settings, side, sideMessages, side.InputPath.view(),
                                     ie.view(), nn.view(), nullptr);
        });
  }
  StandardPageFiles standardPages(settings, job);
  BrowserPageFiles browserPages(settings, job, &messages);
  int result = ComposeStandard(settings, job, messages, job.InputPath.view(), standardTarget.view(),
                               settings.PageBreak ? &standardPages : nullptr);
  if (result <= 0 && browserFiles) {
    result = browserFiles->Finish(job, messages);
  } else if (result <= 0 && wantBrowserFiles) {
    result = ComposeBrowserFiles(settings, job, messages, job.InputPath.view(), ie.view(), nn.view(),
                                 &browserPages);
  }
  if (result <= 0 && settings.PageWindow) {
    result = WritePageControlWindow(settings, job, job.OutputPath.view());
  }
  if (result <= 0 && horizontal) result = horizontal->Finish(job, messages);
  ReportWriterResult(result, job, messages);
  return kConversionRan;
}

}  // namespace zelvane
