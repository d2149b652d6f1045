#include "cli/convert_command.h"

#include <cstdio>
#include <cstring>

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/convert_one.h"
#include "cli/settings_loading.h"
#include "cli/terminal_messages.h"
#include "cli/usage.h"
#include "convert/front_end.h"
#include "core/conversion_job.h"
#include "core/messages_text.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace zelvane {
namespace {

// The longest tool folder the writers take (with its "/").
constexpr std::size_t kToolFolderLimit = 255;

}  // namespace

int RunConvertCommand(const ConvertOptions& options) {
  std::string error;
  const auto title = BoxText(options.title, kTitleBoxLimit, "--title", error);
  if (!title) return UsageError(error, "convert");
  if (options.warnings != "summary" && options.warnings != "all") {
    return UsageError("--warnings is summary or all, not " + options.warnings, "convert");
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
  if (!options.outDirectory) {
    const auto input = BoxText(options.inputs.front(), kNameBoxLimit, "INPUT", error);
    if (!input) return UsageError(error, "convert");
    const auto output = BoxText(options.output, kNameBoxLimit, "OUTPUT", error);
    if (!output) return UsageError(error, "convert");
    order.input = *input;
    order.output = *output;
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
    return UsageError("the tool folder's full path is " +
                          std::to_string(context.toolFolder.size()) + " Shift-JIS bytes; at most " +
                          std::to_string(kToolFolderLimit) +
                          " are allowed: " + SjisToUtf8Lossy(context.toolFolder),
                      "convert");
  }

  if (options.cover) {
    const auto named = BoxText(*options.cover, PathText::kCapacity, "--cover", error);
    if (!named) return UsageError(error, "convert");
    const CoverReading cover = ReadCoverImage(*named);
    if (!cover.cover) {
      std::fprintf(stderr, "the cover %s %s\n", options.cover->c_str(), cover.problem.c_str());
      if (cover.error != 0) std::fprintf(stderr, "reason: %s\n", std::strerror(cover.error));
      return kExitFailure;
    }
    order.extras.cover = cover.cover;
  }

  std::string warnings = SettingsWarnings(context.settings);
  if (options.operaNoRuby && !options.ie && !options.nn) {
    warnings += "warning: --opera-no-ruby does nothing without --ie or --nn\n";
  }
  if (options.cover && !options.extras.epub && !options.extras.koboBook) {
    warnings += "warning: --cover does nothing without --epub or --epub-kobo\n";
  }
  if (!options.quiet) std::fputs(warnings.c_str(), stderr);

  if (options.outDirectory) return RunBatch(options, order, context);
  TerminalMessages messages(options.quiet, /*withWarnings=*/!options.quiet);
  const ConversionOutcome outcome = ConvertOneInput(order, context, messages);
  if (outcome.failed) return kExitFailure;
  if (!options.quiet) {
    for (const std::string& name : outcome.written) {
      std::printf("wrote %s\n", SjisToUtf8Lossy(name).c_str());
    }
  }
  return kExitSuccess;
}

}  // namespace zelvane
