#include "cli/convert_command.h"

#include <cstdio>
#include <filesystem>

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/convert_one.h"
#include "cli/settings_loading.h"
#include "cli/terminal_messages.h"
#include "cli/usage.h"
#include "convert/front_end.h"
#include "core/conversion_job.h"
#include "core/messages_text.h"
#include "platform/desktop.h"
#include "platform/encoding.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// The longest tool folder the writers take (with its "/").
constexpr std::size_t kToolFolderLimit = 255;

// What "-" stands for: standard input spooled into a temporary file, and a temporary folder whose
// modern edition goes to standard output; both go when the command ends.
class Pipeline {
 public:
  ~Pipeline() {
    if (!spool.empty()) DeleteFile(spool);
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(SjisToUtf8Lossy(folder), ignored);
    if (!folderMark.empty()) DeleteFile(folderMark);
  }
  std::string spool;       // Shift-JIS
  std::string folder;      // Shift-JIS, ending in "/"
  std::string folderMark;  // the temporary file whose name the folder takes
};

// Messages that name the spooled input as "-", as the user gave it.
class NamedAsGiven final : public ConversionMessages {
 public:
  NamedAsGiven(ConversionMessages& messages, std::string sjisSpool)
      : messages_(messages), spool_(std::move(sjisSpool)), utf8Spool_(SjisToUtf8Lossy(spool_)) {}
  void ShowMessage(std::string_view text, MessageKind kind) override {
    messages_.ShowMessage(Renamed(text, spool_), kind);
  }
  void ShowFailure(std::string_view text, const Failure& failure) override {
    Failure named = failure;
    named.file = Renamed(failure.file, spool_);
    messages_.ShowFailure(Renamed(text, spool_), named);
  }
  void Warn(std::string_view utf8Lines) override { messages_.Warn(Renamed(utf8Lines, utf8Spool_)); }
  bool AnyFailure() const override { return messages_.AnyFailure(); }

 private:
  static std::string Renamed(std::string_view text, const std::string& name) {
    std::string renamed(text);
    if (name.empty()) return renamed;
    for (std::size_t at = renamed.find(name); at != std::string::npos;
         at = renamed.find(name, at + 1)) {
      renamed.replace(at, name.size(), "-");
    }
    return renamed;
  }
  ConversionMessages& messages_;
  std::string spool_;
  std::string utf8Spool_;
};

// A failure of the command line's own, in the form of the conversion's: the message and the
// system's reason.
int PipelineFailure(std::string_view what, int error) {
  std::fprintf(stderr, "zelvane: %.*s\nreason: %s\n", static_cast<int>(what.size()), what.data(),
               ErrorText(error).c_str());
  return kExitFailure;
}

}  // namespace

int RunConvertCommand(const ConvertOptions& options) {
  std::string error;
  const auto title = BoxText(options.title, kTitleBoxLimit, "--title", error);
  if (!title) return UsageError(error, "convert");
  if (options.warnings != "summary" && options.warnings != "all") {
    return UsageError(Tr("--warnings is summary or all, not {}", {options.warnings}), "convert");
  }
  ConversionOrder order;
  order.title = *title;
  order.ie = options.ie;
  order.nn = options.nn;
  order.operaNoRuby = options.operaNoRuby;
  order.horizontal = options.horizontal;
  order.extras = options.extras;
  order.extras.allWarnings = options.warnings == "all";
  for (const std::string& assignment : options.assignments) {
    if (assignment.starts_with("BodyFont=")) order.extras.bodyFontChosen = true;
  }
  Pipeline pipeline;
  const bool fromStandardInput = !options.outDirectory && options.inputs.front() == "-";
  const bool toStandardOutput = !options.outDirectory && options.output == "-";
  if (options.outDirectory) {
    for (const std::string& input : options.inputs) {
      if (input == "-") return UsageError(Tr("- as INPUT is for a single conversion"), "convert");
    }
  }
  if (toStandardOutput && (!options.extras.modern || options.ie || options.nn ||
                           options.horizontal || options.extras.epub || options.extras.koboBook)) {
    return UsageError(
        Tr("- as OUTPUT writes the modern edition alone: give --modern and no other edition"),
        "convert");
  }
  if (!options.outDirectory) {
    if (fromStandardInput) {
      int spoolError = 0;
      const auto spool = CreateTemporaryFile(&spoolError);
      if (!spool) return PipelineFailure(Tr("no temporary file for standard input"), spoolError);
      pipeline.spool = *spool;
      if (!SpoolStandardInput(pipeline.spool, &spoolError)) {
        return PipelineFailure(Tr("standard input could not be read"), spoolError);
      }
      order.input = pipeline.spool;
    } else {
      const auto input = BoxText(options.inputs.front(), kNameBoxLimit, "INPUT", error);
      if (!input) return UsageError(error, "convert");
      order.input = *input;
    }
    if (toStandardOutput) {
      int folderError = 0;
      const auto mark = CreateTemporaryFile(&folderError);
      if (!mark) {
        return PipelineFailure(Tr("no temporary folder for standard output"), folderError);
      }
      pipeline.folderMark = *mark;
      pipeline.folder = *mark + ".d/";
      if (!MakeDirectory(pipeline.folder, &folderError)) {
        return PipelineFailure(Tr("no temporary folder for standard output"), folderError);
      }
      const std::string base = fromStandardInput ? "stdin" : BatchBaseName(options.inputs.front());
      const auto output = BoxText(base + ".htm", kNameBoxLimit, "INPUT", error);
      if (!output) return UsageError(error, "convert");
      order.output = pipeline.folder + *output;
    } else {
      const auto output = BoxText(options.output, kNameBoxLimit, "OUTPUT", error);
      if (!output) return UsageError(error, "convert");
      order.output = *output;
    }
  }

  const auto workingDirectory = CurrentDirectory();
  if (!workingDirectory) {
    std::fprintf(stderr, "%s\n", SjisToUtf8Lossy(messages::kWorkingFolderNotShiftJis).c_str());
    return kExitFailure;
  }
  ConversionContext context;
  context.workingDirectory = *workingDirectory;
  const SettingsChoice choice{options.settingsFile, options.settingsText, options.assignments};
  if (const int status = LoadConversionSettings(
          choice, context.workingDirectory,
          options.quiet ? SettingsNote::kNever : SettingsNote::kWhenFound, context.settings)) {
    return status;
  }
  if (options.toolFolder) {
    const auto named = BoxText(*options.toolFolder, PathText::kCapacity, "--tool-folder", error);
    if (!named) return UsageError(error, "convert");
    context.toolFolder = ExpandFileName(*named, context.workingDirectory);
  } else {
    context.toolFolder = DefaultToolFolder(context.workingDirectory);
  }
  if (context.toolFolder.empty() || context.toolFolder.back() != '/') {
    context.toolFolder.push_back('/');
  }
  if (context.toolFolder.size() > kToolFolderLimit) {
    return UsageError(
        Tr("the tool folder's full path is {} Shift-JIS bytes; at most {} are allowed: {}",
           {std::to_string(context.toolFolder.size()), std::to_string(kToolFolderLimit),
            SjisToUtf8Lossy(context.toolFolder)}),
        "convert");
  }

  if (options.cover) {
    const auto named = BoxText(*options.cover, PathText::kCapacity, "--cover", error);
    if (!named) return UsageError(error, "convert");
    const CoverReading cover = ReadCoverImage(*named);
    if (!cover.cover) {
      std::fprintf(stderr, "%s\n", Tr(cover.problem.c_str(), {*options.cover}).c_str());
      if (cover.error != 0) std::fprintf(stderr, "reason: %s\n", ErrorText(cover.error).c_str());
      return kExitFailure;
    }
    order.extras.cover = cover.cover;
  }

  std::string warnings = SettingsWarnings(context.settings);
  if (options.operaNoRuby && !options.ie && !options.nn) {
    warnings +=
        std::string("warning: ") + Tr("--opera-no-ruby does nothing without --ie or --nn") + "\n";
  }
  if (options.cover && !options.extras.epub && !options.extras.koboBook) {
    warnings +=
        std::string("warning: ") + Tr("--cover does nothing without --epub or --epub-kobo") + "\n";
  }
  if (!options.quiet) std::fputs(warnings.c_str(), stderr);

  if (options.outDirectory) return RunBatch(options, order, context);
  // Standard output holds the edition alone then: no completion lines.
  TerminalMessages terminal(options.quiet || toStandardOutput, /*withWarnings=*/!options.quiet);
  NamedAsGiven messages(terminal, pipeline.spool);
  const ConversionOutcome outcome = ConvertOneInput(order, context, messages);
  if (outcome.failed) return kExitFailure;
  if (toStandardOutput) {
    const std::string output = ExpandFileName(order.output, context.workingDirectory);
    const std::string modern = output.substr(0, output.rfind('.')) + "m.htm";
    int copyError = 0;
    if (!CopyToStandardOutput(modern, &copyError)) {
      return PipelineFailure(Tr("the modern edition could not be written to standard output"),
                             copyError);
    }
  } else if (!options.quiet) {
    for (const std::string& name : outcome.written) {
      std::printf("%s\n", Tr("wrote {}", {SjisToUtf8Lossy(name)}).c_str());
    }
  }
  if (options.open && !toStandardOutput) {
    std::fflush(stdout);
    const std::string opened =
        OpenInBrowser(ExpandFileName(order.output, context.workingDirectory));
    if (!opened.empty() && !options.quiet) std::fprintf(stderr, "warning: %s\n", opened.c_str());
  }
  return kExitSuccess;
}

}  // namespace zelvane
