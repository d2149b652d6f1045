#include "cli/settings_loading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "platform/encoding.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/translation.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"

namespace zelvane {
namespace {

// The sixteen colour names of HTML 4, which every browser knows.
constexpr std::array<std::string_view, 16> kColorNames = {
    "aqua", "black", "blue",   "fuchsia", "gray",   "green", "lime",  "maroon",
    "navy", "olive", "purple", "red",     "silver", "teal",  "white", "yellow"};

bool IsColor(std::string_view value) {
  if (value.size() == 7 && value[0] == '#') {
    for (const char c : value.substr(1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
  }
  for (const std::string_view name : kColorNames) {
    if (value.size() == name.size() &&
        std::equal(value.begin(), value.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      return true;
    }
  }
  return false;
}

// The whole of a file named on the command line; nullopt (and the failure printed) when it cannot
// be read.
std::optional<std::string> ReadWholeFile(const std::string& utf8Path, std::string_view option) {
  const auto sjis = Utf8ToSjis(utf8Path);
  InputStream input;
  if (!sjis || !input.Open(*sjis, StreamMode::kRaw)) {
    std::fprintf(stderr, "zelvane: %s\n", Tr("{}: cannot read {}", {option, utf8Path}).c_str());
    if (sjis) std::fprintf(stderr, "reason: %s\n", ErrorText(input.LastError()).c_str());
    return std::nullopt;
  }
  std::string text;
  const auto block = std::make_unique<char[]>(1 << 16);
  for (std::size_t got; (got = input.ReadBlock(block.get(), 1 << 16)) != 0;) {
    text.append(block.get(), got);
  }
  return text;
}

}  // namespace

bool ReadSettingsFrom(const std::string& utf8Path, TFormatSettings& settings) {
  const auto sjis = Utf8ToSjis(utf8Path);
  if (!sjis) {
    std::fprintf(
        stderr, "zelvane: %s\n",
        Tr("settings file {}: its name cannot be written in Shift-JIS", {utf8Path}).c_str());
    return false;
  }
  const SettingsReadResult result = ReadSettingsFile(*sjis, settings);
  if (!result.ok()) {
    std::fprintf(
        stderr, "zelvane: %s\n",
        Tr("settings file {}: {}", {utf8Path, DescribeSettingsReadResult(result)}).c_str());
    if (result.status == SettingsReadStatus::kCannotOpen && result.error != 0) {
      std::fprintf(stderr, "reason: %s\n", ErrorText(result.error).c_str());
    }
    return false;
  }
  return true;
}

int ApplySettingsTextArgument(const std::string& argument, std::string_view option,
                              TFormatSettings& settings) {
  std::optional<std::string> text = argument;
  if (argument.starts_with('@')) {
    text = ReadWholeFile(argument.substr(1), option);
    if (!text) return kExitFailure;
  }
  const SettingsTextResult result = ApplySettingsText(settings, *text);
  if (!result.ok()) {
    std::fprintf(stderr, "zelvane: error: %.*s %s\n", static_cast<int>(option.size()),
                 option.data(), DescribeSettingsTextResult(result).c_str());
    return kExitUsage;
  }
  return kExitSuccess;
}

bool ApplyAssignments(const std::vector<std::string>& assignments, TFormatSettings& settings) {
  for (const std::string& assignment : assignments) {
    const auto sjis = Utf8ToSjis(assignment);
    if (!sjis) {
      std::fprintf(stderr, "zelvane: error: %s\n",
                   Tr("--set {}: the value cannot be written in Shift-JIS", {assignment}).c_str());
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

int LoadConversionSettings(const SettingsChoice& choice, const std::string& workingDirectory,
                           SettingsNote note, TFormatSettings& settings) {
  settings = DefaultFormatSettings();
  if (choice.file) {
    if (!ReadSettingsFrom(*choice.file, settings)) return kExitFailure;
  } else if (choice.text) {
    if (const int status = ApplySettingsTextArgument(*choice.text, "--settings-text", settings)) {
      return status;
    }
  } else {
    const FixedText<256> here = DefaultSettingsPath(workingDirectory);
    if (!here.empty() && FileExists(here.view())) {
      if (!ReadSettingsFrom(SjisToUtf8Lossy(here.view()), settings)) return kExitFailure;
      if (note != SettingsNote::kNever) {
        std::fprintf(stderr, "note: %s\n", Tr("using the settings in ./zelvane.ini"));
      }
    } else if (note == SettingsNote::kAlways) {
      std::fprintf(stderr, "note: %s\n",
                   Tr("no ./zelvane.ini here: these are the built-in defaults"));
    }
  }
  if (!ApplyAssignments(choice.assignments, settings)) return kExitUsage;
  NormalizePageOptions(settings);
  return kExitSuccess;
}

std::string SettingsWarnings(const TFormatSettings& settings) {
  std::string warnings;
  for (const SettingField& field : SettingFields()) {
    if (field.kind != SettingKind::kColor) continue;
    const std::string_view value = TextValue(field, settings);
    if (IsColor(value)) continue;
    warnings += "warning: " +
                Tr("{} is neither #RRGGBB (six hexadecimal digits) nor a colour name; browsers "
                   "will show some other colour",
                   {field.Name() + "=" + SjisToUtf8Lossy(value)}) +
                "\n";
  }
  return warnings;
}

}  // namespace zelvane
