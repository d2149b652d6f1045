#pragma once
// The format settings as text: one "FIELD=VALUE" line a field, in UTF-8, in record order. The
// command line prints them this way (settings show) and reads them back (--settings-text,
// settings write --from-text); a line gets the checks of a --set, and "#" comments and blank
// lines are allowed.
//
//   TFormatSettings settings = DefaultFormatSettings();
//   ApplySettingsText(settings, "# wide pages\nLinesPerPage=20\n");  // ok(), LinesPerPage 20
//   ApplySettingsText(settings, "LinesPerPage=31");  // line 1, kOutOfRange; settings unchanged
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_settings.h"
#include "settings/settings_fields.h"

namespace zelvane {

struct SettingsTextResult {
  std::size_t line = 0;      // number (from 1) of the first line that failed; 0 when none did
  std::string lineText;      // that line, without its line end
  SettingProblem problem;    // its --set check; kNone when the line failed for notShiftJis
  bool notShiftJis = false;  // the line holds a character Shift-JIS cannot hold
  bool ok() const { return line == 0; }
};

// Applies every "FIELD=VALUE" line in order, as ApplySettingAssignment does, after converting it
// to Shift-JIS. Lines end in LF or CR LF; a line that is empty or blank, or whose first non-blank
// character is "#", is skipped; blanks before FIELD are skipped, the value is taken as it stands.
// A UTF-8 byte order mark at the start is skipped. On the first line that fails, the result
// names it and settings is left exactly as it was. NormalizePageOptions is the caller's.
SettingsTextResult ApplySettingsText(TFormatSettings& settings, std::string_view utf8Text);

// "line 3: LinesPerPage: 31 is out of range (allowed: 1..30)" and the like, in English.
std::string DescribeSettingsTextResult(const SettingsTextResult& result);

struct SettingsText {
  std::string text;  // UTF-8, every line ending in "\n"
  // Fields whose value would not read back the same: it holds a line break, bytes that are not
  // Shift-JIS (shown as "\xNN"), or a character code page 932 also has under another code.
  std::vector<std::string> unreadable;
};

// Every field as a "FIELD=VALUE" line in record order (FormatSettingsAsLines, in UTF-8).
SettingsText FormatSettingsText(const TFormatSettings& settings);

}  // namespace zelvane
