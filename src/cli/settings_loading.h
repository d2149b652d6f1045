#pragma once
// Where the command line's settings come from: a settings file, a settings text, "zelvane.ini"
// in the working directory or the defaults, then the --set overrides. Each function prints what
// went wrong on standard error and says so in what it returns.
#include <optional>
#include <string>
#include <vector>

#include "core/format_settings.h"

namespace zelvane {

// Reads a settings file named on the command line (UTF-8). On failure prints
// "zelvane: settings file NAME: ..." and its reason line, and returns false.
bool ReadSettingsFrom(const std::string& utf8Path, TFormatSettings& settings);

// Applies a settings text given to option: the text itself, or with "@FILE" the text in FILE
// (see ApplySettingsText). Returns 0, or the exit status after printing what failed: a line that
// fails its checks is a usage error, a FILE that cannot be read a failure.
int ApplySettingsTextArgument(const std::string& argument, std::string_view option,
                              TFormatSettings& settings);

// Applies --set FIELD=VALUE overrides in order; prints the first that fails and returns false.
bool ApplyAssignments(const std::vector<std::string>& assignments, TFormatSettings& settings);

struct SettingsChoice {
  std::optional<std::string> file;  // --settings FILE
  std::optional<std::string> text;  // --settings-text TEXT
  std::vector<std::string> assignments;
};

// Says on standard error where settings came from when the user did not name them.
enum class SettingsNote {
  kWhenFound,  // only when "zelvane.ini" here was used (a conversion)
  kAlways,     // also when they are the defaults (settings show)
  kNever,      // a quiet conversion
};

// The settings a conversion in workingDirectory (Shift-JIS, ending in "/") uses: the named file
// or text, else "zelvane.ini" there when it exists, else the defaults; then the --set overrides
// and NormalizePageOptions. Returns 0, or the exit status after printing what failed.
int LoadConversionSettings(const SettingsChoice& choice, const std::string& workingDirectory,
                           SettingsNote note, TFormatSettings& settings);

// "warning: ..." lines for settings that pass their checks yet will not show as meant: a colour
// that is neither #RRGGBB nor a colour name. Empty when there are none.
std::string SettingsWarnings(const TFormatSettings& settings);

}  // namespace zelvane
