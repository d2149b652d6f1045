#include "cli/commands.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/input_check.h"
#include "cli/terminal_messages.h"
#include "core/conversion_job.h"
#include "convert/driver.h"
#include "convert/front_end.h"
#include "core/format_settings.h"
#include "core/messages_text.h"
#include "paged/paged_pieces.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"

namespace zelvane {
namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  zelvane convert INPUT OUTPUT [--title TEXT] [--ie] [--nn] [--opera-no-ruby] [--horizontal]\n"
    "                  [--settings FILE] [--set FIELD=VALUE]... [--tool-folder DIR] [-q|--quiet]\n"
    "  zelvane settings show [FILE]\n"
    "  zelvane settings write FILE [--from FILE] [--set FIELD=VALUE]...\n"
    "  zelvane --help | --version\n";

constexpr std::string_view kHelp =
    "\n"
    "Zelvane turns a Japanese plain-text file (Shift-JIS, .txt) into HTML pages that show the\n"
    "text in vertical writing, as in a printed book.\n"
    "\n"
    "convert INPUT OUTPUT\n"
    "  INPUT is the text (\".txt\" is added when it has no extension); OUTPUT the page to write\n"
    "  (.htm, .html, .shtm or .shtml; \".htm\" is added when it has none).\n"
    "  --title TEXT         browser title (at most 40 Shift-JIS bytes)\n"
    "  --ie                 also write the Internet Explorer file (OUTPUT base + \"i\")\n"
    "  --nn                 also write the Netscape file (OUTPUT base + \"n\")\n"
    "                       with --ie or --nn, OUTPUT is a page that sends each browser to\n"
    "                       its file, and the standard file is OUTPUT base + \"s\"\n"
    "                       (page-split mode, --set PageBreak=1: one file per page in the\n"
    "                       folder OUTPUT base, OUTPUT opens the reading window)\n"
    "  --opera-no-ruby      send Opera to the standard file, without furigana\n"
    "  --horizontal         also write the horizontal file (OUTPUT base + \"y\")\n"
    "  --settings FILE      read the format settings from FILE (default: zelvane.ini in the\n"
    "                       working directory when it exists, else the built-in defaults)\n"
    "  --set FIELD=VALUE    override one setting; repeatable, applied in order\n"
    "                       (LinesPerPage=20, BgColor=#FFFFEE, MainTitle.Text=題名, ...)\n"
    "  --tool-folder DIR    folder of the six navigation images (default: toolm/ in the\n"
    "                       working directory when it exists, else the installed copy)\n"
    "  -q, --quiet          do not print completion messages\n"
    "\n"
    "settings show [FILE]   print every setting of FILE (or the defaults) as FIELD=VALUE\n"
    "settings write FILE    write a settings file from the defaults or --from FILE, with --set\n"
    "\n"
    "Exit status: 0 success, 1 the conversion reported a failure, 2 usage error.\n"
    "Example:\n"
    "  zelvane convert novel.txt out/novel.htm --title 'My novel' --horizontal\n";

int UsageError(const std::string& text) {
  std::fprintf(stderr, "zelvane: error: %s\n%.*s", text.c_str(), static_cast<int>(kUsage.size()),
               kUsage.data());
  return kExitUsage;
}

struct ConvertOptions {
  std::string input;
  std::string output;
  std::string title;
  bool ie = false;
  bool nn = false;
  bool opera_no_ruby = false;
  bool horizontal = false;
  std::optional<std::string> settings_file;
  std::vector<std::string> assignments;
  std::optional<std::string> tool_folder;
  bool quiet = false;
};

// "--name VALUE" or "--name=VALUE"; advances index past what it used.
std::optional<std::string> OptionValue(std::span<const std::string_view> arguments,
                                       std::size_t& index, std::string_view name, bool& missing) {
  const std::string_view argument = arguments[index];
  missing = false;
  if (argument == name) {
    if (index + 1 >= arguments.size()) {
      missing = true;
      return std::nullopt;
    }
    return std::string(arguments[++index]);
  }
  if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
      argument[name.size()] == '=') {
    return std::string(argument.substr(name.size() + 1));
  }
  return std::nullopt;
}

// Converts a command-line text to Shift-JIS and bounds it like its edit box.
std::optional<std::string> BoxText(const std::string& utf8, std::size_t limit, const char* what,
                                   std::string& error) {
  auto sjis = Utf8ToSjis(utf8);
  if (!sjis) {
    error = std::string(what) + " cannot be written in Shift-JIS: " + utf8;
    return std::nullopt;
  }
  if (sjis->size() > limit) {
    error = std::string(what) + " is " + std::to_string(sjis->size()) +
            " Shift-JIS bytes; at most " + std::to_string(limit) + " are allowed: " + utf8;
    return std::nullopt;
  }
  return sjis;
}

// Reads a settings file named on the command line; prints why it failed.
bool ReadSettingsFrom(const std::string& utf8Path, TFormatSettings& settings) {
  const auto sjis = Utf8ToSjis(utf8Path);
  if (!sjis) {
    std::fprintf(stderr, "zelvane: settings file %s: its name cannot be written in Shift-JIS\n",
                 utf8Path.c_str());
    return false;
  }
  const SettingsReadResult result = ReadSettingsFile(*sjis, settings);
  if (!result.ok()) {
    std::fprintf(stderr, "zelvane: settings file %s: %s\n", utf8Path.c_str(),
                 DescribeSettingsReadResult(result).c_str());
    return false;
  }
  return true;
}

// Applies --set FIELD=VALUE overrides in order; prints the first that fails.
bool ApplyAssignments(const std::vector<std::string>& assignments, TFormatSettings& settings) {
  for (const std::string& assignment : assignments) {
    const auto sjis = Utf8ToSjis(assignment);
    if (!sjis) {
      std::fprintf(stderr, "zelvane: error: --set %s: the value cannot be written in Shift-JIS\n",
                   assignment.c_str());
      return false;
    }
    const SettingProblem problem = ApplySettingAssignment(settings, *sjis);
    if (!problem.ok()) {
      std::fprintf(stderr, "zelvane: error: --set %s\n",
                   DescribeSettingProblem(problem, assignment).c_str());
      return false;
    }
  }
  return true;
}

// The settings a conversion uses: --settings FILE, else "zelvane.ini" here when it exists, else
// the defaults; then the --set overrides and the page-split rules.
int LoadConversionSettings(const std::optional<std::string>& file,
                           const std::vector<std::string>& assignments,
                           const std::string& workingDirectory, TFormatSettings& settings) {
  settings = DefaultFormatSettings();
  if (file) {
    if (!ReadSettingsFrom(*file, settings)) return kExitFailure;
  } else {
    const FixedText<256> fallback = DefaultSettingsPath(workingDirectory);
    if (!fallback.empty() && FileExists(fallback.view())) {
      if (!ReadSettingsFrom(SjisToUtf8Lossy(fallback.view()), settings)) return kExitFailure;
    }
  }
  if (!ApplyAssignments(assignments, settings)) return kExitUsage;
  NormalizePageOptions(settings);
  return kExitSuccess;
}

int RunConvert(const ConvertOptions& options) {
  std::string error;
  const auto input = BoxText(options.input, kNameBoxLimit, "INPUT", error);
  if (!input) return UsageError(error);
  const auto output = BoxText(options.output, kNameBoxLimit, "OUTPUT", error);
  if (!output) return UsageError(error);
  const auto title = BoxText(options.title, kTitleBoxLimit, "--title", error);
  if (!title) return UsageError(error);
  const auto working_directory = CurrentDirectory();
  if (!working_directory) {
    std::fputs("zelvane: the working directory's name cannot be written in Shift-JIS\n", stderr);
    return kExitFailure;
  }
  TFormatSettings settings;
  if (const int status = LoadConversionSettings(options.settings_file, options.assignments,
                                                *working_directory, settings);
      status != kExitSuccess) {
    return status;
  }
  auto job = std::make_unique<TConversionJob>();
  std::memset(job.get(), 0, sizeof *job);
  // The tool folder: an explicit one, "toolm/" here, or the installed images.
  std::string tool_folder;
  if (options.tool_folder) {
    const auto sjis = BoxText(*options.tool_folder, PathText::kCapacity, "--tool-folder", error);
    if (!sjis) return UsageError(error);
    tool_folder = ExpandFileName(*sjis, *working_directory);
  } else {
    tool_folder = DefaultToolFolder(*working_directory);
  }
  if (tool_folder.back() != '/') tool_folder.push_back('/');
  if (tool_folder.size() <= 255) job->ToolFolder.Assign(tool_folder);

  TerminalMessages messages(options.quiet);
  ConversionRequest request;
  request.InputText = *input;
  request.OutputText = *output;
  request.TitleText = *title;
  request.WantIE = options.ie;
  request.WantNN = options.nn;
  request.OperaNoRuby = options.opera_no_ruby;
  request.WantHorizontal = options.horizontal;
  if (!PrepareJob(*job, messages, request, *working_directory)) return kExitFailure;

  WarnAboutInput(std::string(job->InputPath.view()), SjisToUtf8Lossy(job->InputPath.view()));
  RunConversion(settings, *job, messages);
  if (messages.AnyFailure()) return kExitFailure;
  if (!options.quiet) {
    const auto wrote = [](std::string_view sjisName) {
      std::printf("wrote %s\n", SjisToUtf8Lossy(sjisName).c_str());
    };
    // With IE or NN files, or in page-split mode, the output name holds a dispatch page and the
    // standard file moves to base + "s".
    wrote(job->OutputPath.view());
    if (settings.PageBreak) {
      // The pages, their IE and NN versions and the script files are in the page folder.
      wrote(FormDerivedName(*job, 'f').view());
      wrote(PageFolderName(*job));
      wrote(FormDerivedName(*job, 's').view());
      if (settings.PageWindow) wrote(FormDerivedName(*job, 'p').view());
      if (settings.PageWindowImages) wrote(ImageFolderName(*job));
    } else {
      if (job->WantIEFile || job->WantNNFile) wrote(FormDerivedName(*job, 's').view());
      if (job->WantIEFile) wrote(FormDerivedName(*job, 'i').view());
      if (job->WantNNFile) wrote(FormDerivedName(*job, 'n').view());
    }
    if (job->WantHorizontalFile) wrote(job->HorizontalPath.view());
  }
  return kExitSuccess;
}

int ParseConvert(std::span<const std::string_view> arguments) {
  ConvertOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    bool missing = false;
    if (argument == "--ie") {
      options.ie = true;
    } else if (argument == "--nn") {
      options.nn = true;
    } else if (argument == "--opera-no-ruby") {
      options.opera_no_ruby = true;
    } else if (argument == "--horizontal") {
      options.horizontal = true;
    } else if (argument == "-q" || argument == "--quiet") {
      options.quiet = true;
    } else if (auto value = OptionValue(arguments, i, "--title", missing)) {
      options.title = *value;
    } else if (auto value = OptionValue(arguments, i, "--settings", missing)) {
      options.settings_file = *value;
    } else if (auto value = OptionValue(arguments, i, "--set", missing)) {
      options.assignments.push_back(*value);
    } else if (auto value = OptionValue(arguments, i, "--tool-folder", missing)) {
      options.tool_folder = *value;
    } else if (missing) {
      return UsageError("option " + std::string(argument) + " needs a value");
    } else if (argument == "--") {
      positional.insert(positional.end(), arguments.begin() + i + 1, arguments.end());
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return UsageError("unknown option " + std::string(argument));
    } else {
      positional.emplace_back(argument);
    }
  }
  if (positional.size() != 2) return UsageError("convert needs INPUT and OUTPUT");
  options.input = positional[0];
  options.output = positional[1];
  return RunConvert(options);
}

int ShowSettings(std::span<const std::string_view> arguments) {
  if (arguments.size() > 1) return UsageError("settings show takes at most one FILE");
  TFormatSettings settings = DefaultFormatSettings();
  if (arguments.size() == 1 && !ReadSettingsFrom(std::string(arguments[0]), settings)) {
    return kExitFailure;
  }
  for (const std::string& line : FormatSettingsAsLines(settings)) {
    std::printf("%s\n", SjisToUtf8Lossy(line).c_str());
  }
  return kExitSuccess;
}

int WriteSettings(std::span<const std::string_view> arguments) {
  std::optional<std::string> target, from;
  std::vector<std::string> assignments;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    bool missing = false;
    if (auto value = OptionValue(arguments, i, "--from", missing)) {
      from = *value;
    } else if (auto value = OptionValue(arguments, i, "--set", missing)) {
      assignments.push_back(*value);
    } else if (missing) {
      return UsageError("option " + std::string(arguments[i]) + " needs a value");
    } else if (arguments[i].size() > 1 && arguments[i][0] == '-') {
      return UsageError("unknown option " + std::string(arguments[i]));
    } else if (target) {
      return UsageError("settings write takes one FILE");
    } else {
      target = std::string(arguments[i]);
    }
  }
  if (!target) return UsageError("settings write needs FILE");
  const auto sjis_target = Utf8ToSjis(*target);
  if (!sjis_target) return UsageError("FILE cannot be written in Shift-JIS: " + *target);
  TFormatSettings settings = DefaultFormatSettings();
  if (from && !ReadSettingsFrom(*from, settings)) return kExitFailure;
  if (!ApplyAssignments(assignments, settings)) return kExitUsage;
  NormalizePageOptions(settings);
  const SettingsWriteResult result = WriteSettingsFile(*sjis_target, settings);
  if (!result.ok()) {
    std::fprintf(stderr, "zelvane: %s: %s\n", target->c_str(),
                 DescribeSettingsWriteResult(result).c_str());
    return kExitFailure;
  }
  return kExitSuccess;
}

int RunSettingsCommand(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return UsageError("settings needs show or write");
  if (arguments[0] == "show") return ShowSettings(arguments.subspan(1));
  if (arguments[0] == "write") return WriteSettings(arguments.subspan(1));
  return UsageError("unknown settings command " + std::string(arguments[0]));
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return UsageError("no command given");
  const std::string_view command = arguments[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
    return kExitSuccess;
  }
  if (command == "--version") {
    std::printf("zelvane %s\n", ZELVANE_VERSION);
    return kExitSuccess;
  }
  if (command == "convert") return ParseConvert(arguments.subspan(1));
  if (command == "settings") return RunSettingsCommand(arguments.subspan(1));
  return UsageError("unknown command " + std::string(command));
}

}  // namespace zelvane
