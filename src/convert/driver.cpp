#include "convert/driver.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classic/browser/browser_composer.h"
#include "classic/document/document_head.h"
#include "classic/horizontal/horizontal_writer.h"
#include "classic/paged/dispatch_page.h"
#include "classic/paged/page_control.h"
#include "classic/paged/page_files.h"
#include "classic/paged/paged_dispatch.h"
#include "classic/paged/paged_pieces.h"
#include "classic/paged/script_library.h"
#include "classic/paged/tool_images.h"
#include "classic/vertical/composer.h"
#include "convert/side_work.h"
#include "core/editions.h"
#include "core/messages_text.h"
#include "core/writer_result.h"
#include "input/import.h"
#include "platform/files.h"
#include "platform/shared_text.h"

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

// A writer that shares nothing with the others but the reading of the text: it runs on a core of
// its own from a copy of the job, its messages held back so that they come where they always
// have.
class WriterOnTheSide {
 public:
  using Writer = std::function<int(TConversionJob&, MessageSink&)>;
  // alone: as for SideWork.
  WriterOnTheSide(const TConversionJob& job, Writer write, const std::function<void()>& alone)
      : job_(std::make_unique<TConversionJob>(job)),
        write_(std::move(write)),
        work_([this] { result_ = write_(*job_, messages_); }, alone) {}

  void Wait() { work_.Wait(); }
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

// Runs read into text on a core of its own. Readers that find no thread of their own run after it
// (as does the reading itself then): text then holds everything for them instead of waiting.
std::unique_ptr<SideWork> StartReading(SharedText& text, const ClassicReading& read,
                                       ReadingPass pass) {
  return std::make_unique<SideWork>(
      [&text, &read, pass] {
        OutputStream classic;
        classic.OpenSink(text, StreamMode::kRaw);
        read(classic, pass);
        classic.Close();
        text.Finish();
      },
      [&text] { text.HoldEverything(); });
}

// The readers of the classic text, one a writer.
enum ClassicReader : int {
  kStandardReader,
  kHorizontalReader,
  kBrowserReader,
  kCheckReader,
  kReaders
};

// Writes the frame around the text of a page-split edition, or the dispatch page of the browser
// files: false after a failure, shown.
bool WriteFrame(const TFormatSettings& settings, TConversionJob& job, MessageSink& messages,
                ConversionResult& result) {
  const bool wantBrowserFiles = job.WantIEFile != 0 || job.WantNNFile != 0;
  if (settings.PageBreak) {
    // The images come first, all six found before any is copied: one that is missing stops the
    // conversion before anything is written, where the pages around the text would be left
    // without their text.
    if (settings.PageWindowImages) {
      ToolImageResult images = FindToolImages(job, job.ToolFolder.view());
      if (images == kToolImagesCopied) {
        const std::string imageFolder = ImageFolderName(job);
        MakeDirectory(imageFolder);
        images = CopyToolImages(job, job.ToolFolder.view(), imageFolder);
      }
      if (images != kToolImagesCopied) {
        ShowFailure(messages::kImageCopyFailed, job, messages);
        result = kImageCopyFailed;
        return false;
      }
    }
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
      result = kConversionRan;
      return false;
    }
    if (WriteTitlePage(settings, job, pageFolder, job.BaseName.view(), job.Extension.view()) !=
        kWriterSuccess) {
      ShowFailure(messages::kTitlePageCannotOpen, job, messages);
      result = kTitlePageFailed;
      return false;
    }
    job.NoTitlePage = HasNoTitle(settings) ? 1 : 0;
    if (WritePagedDispatch(settings, job, job.OutputFolder.view(), job.BaseName.view(),
                           job.Extension.view()) != kWriterSuccess) {
      ShowFailure(messages::kDispatchCannotOpen, job, messages);
      result = kDispatchFailed;
      return false;
    }
  } else if (wantBrowserFiles) {
    // The output name belongs to the page that sends each browser to its own file.
    if (WriteDispatchPage(settings, job, job.OutputPath.view(),
                          BareName(EditionFileName(job, Edition::kStandard).view()),
                          BareName(EditionFileName(job, Edition::kNN).view()),
                          BareName(EditionFileName(job, Edition::kIE).view())) != kWriterSuccess) {
      ShowFailure(messages::kDispatchCannotOpen, job, messages);
      result = kDispatchFailed;
      return false;
    }
  }
  return true;
}

}  // namespace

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
                               MessageSink& messages, const ClassicReading& read,
                               const ClassicCheck& check) {
  ConversionResult frame = kConversionRan;
  if (!WriteFrame(settings, job, messages, frame)) return frame;

  const bool wantBrowserFiles = job.WantIEFile != 0 || job.WantNNFile != 0;
  const PathText ie = EditionFileName(job, Edition::kIE);
  const PathText nn = EditionFileName(job, Edition::kNN);
  const PathText standardTarget = settings.PageBreak || wantBrowserFiles
                                      ? EditionFileName(job, Edition::kStandard)
                                      : job.OutputPath;

  // One reading of the text for every writer, each on a core of its own; an input that cannot be
  // opened is left to the writers, which say so as they always have.
  SharedText text(kReaders);
  // Work that found no thread of its own runs at once: the reading must then not wait for it.
  const auto alone = [&text] { text.HoldEverything(); };
  const auto input = [&](int reader) {
    return read ? TextInput(job.InputPath.view(), text.Reader(reader))
                : TextInput(job.InputPath.view());
  };
  if (!read) {
    for (int reader = 0; reader < kReaders; ++reader) text.Reader(reader).Done();
    text.Finish();
  }
  std::unique_ptr<SideWork> reading;
  if (read) reading = StartReading(text, read, ReadingPass::kEveryReader);
  std::unique_ptr<SideWork> checking;
  if (check && read) {
    checking = std::make_unique<SideWork>([&] { check(text.Reader(kCheckReader)); }, alone);
  } else {
    text.Reader(kCheckReader).Done();
  }

  std::unique_ptr<WriterOnTheSide> horizontal, browserFiles;
  if (job.WantHorizontalFile != 0) {
    horizontal = std::make_unique<WriterOnTheSide>(
        job,
        [&settings, &input](TConversionJob& side, MessageSink& sideMessages) {
          return WriteHorizontal(settings, side, sideMessages, input(kHorizontalReader),
                                 side.HorizontalPath.view());
        },
        alone);
  } else {
    text.Reader(kHorizontalReader).Done();
  }
  // The whole IE and NN files are composed beside the standard file. In page-split mode the
  // browser composer gives each standard page that holds ruby its versions, so it follows the
  // standard composer, from a reading of its own: beside it, the text between a page of the one
  // and the same page of the other would have to be held, and their pages differ in length.
  const bool browserPages = wantBrowserFiles && settings.PageBreak;
  if (wantBrowserFiles && !browserPages) {
    browserFiles = std::make_unique<WriterOnTheSide>(
        job,
        [&](TConversionJob& side, MessageSink& sideMessages) {
          return ComposeBrowserFiles(settings, side, sideMessages, input(kBrowserReader), ie.view(),
                                     nn.view());
        },
        alone);
  } else {
    text.Reader(kBrowserReader).Done();
  }
  StandardPageFiles standardPages(settings, job);
  int result =
      ComposeStandard(settings, job, messages, input(kStandardReader), standardTarget.view(),
                      settings.PageBreak ? &standardPages : nullptr);
  if (result <= 0 && browserPages) {
    BrowserPageFiles pages(settings, job, &messages);
    if (read) {
      SharedText again(1);
      const std::unique_ptr<SideWork> readingAgain =
          StartReading(again, read, ReadingPass::kClassicAgain);
      result = ComposeBrowserFiles(settings, job, messages,
                                   TextInput(job.InputPath.view(), again.Reader(0)), ie.view(),
                                   nn.view(), &pages);
      readingAgain->Wait();
    } else {
      result = ComposeBrowserFiles(settings, job, messages, TextInput(job.InputPath.view()),
                                   ie.view(), nn.view(), &pages);
    }
  }
  // After a failure of the standard file the others are let be: their messages are not shown.
  if (result <= 0 && browserFiles) result = browserFiles->Finish(job, messages);
  if (result <= 0 && settings.PageWindow) {
    result = WritePageControlWindow(settings, job, job.OutputPath.view());
  }
  if (result <= 0 && horizontal) result = horizontal->Finish(job, messages);
  for (WriterOnTheSide* side : {browserFiles.get(), horizontal.get()}) {
    if (side != nullptr) side->Wait();
  }
  if (checking) checking->Wait();
  if (reading) reading->Wait();
  ReportWriterResult(result, job, messages);
  return kConversionRan;
}

ConversionResult RunConversion(const TFormatSettings& settings, TConversionJob& job,
                               MessageSink& messages) {
  InputStream raw;
  if (!raw.Open(job.InputPath.view(), StreamMode::kRaw)) {
    return RunConversion(settings, job, messages, {}, {});
  }
  return RunConversion(settings, job, messages,
                       [&](OutputStream& classic, ReadingPass) {
                         raw.Seek(0);
                         TextReaders readers;
                         readers.classic = &classic;
                         readers.classicAsRead = true;
                         ReadText(raw, InputDetection{}, readers);
                       },
                       {});
}

}  // namespace zelvane
