/*
 * Reads and writes the format settings as UTF-8 "FIELD=VALUE" lines. ApplySettingsText applies
 * every line to a copy and assigns the copy back only after all lines pass, so the first failure
 * leaves the caller's settings untouched. DescribeSettingsTextResult turns that result into one
 * message. FormatSettingsText converts each field's Shift-JIS value to UTF-8 and lists the fields
 * whose value would not come back the same through ApplySettingsText.
 */
#include "settings/settings_text.h"

#include "platform/encoding.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Gives an empty view for a line of only spaces and tabs, so the caller's empty() check also
// catches blank lines.
std::string_view WithoutLeadingBlanks(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

}  // namespace

SettingsTextResult ApplySettingsText(TFormatSettings& settings, std::string_view utf8Text) {
  if (utf8Text.starts_with(kByteOrderMark)) utf8Text.remove_prefix(kByteOrderMark.size());
  // Every assignment goes to this copy; each early return drops it, along with any fields it had
  // already changed.
  TFormatSettings changed = settings;
  std::size_t number = 0;
  while (!utf8Text.empty()) {
    ++number;
    const std::size_t end = utf8Text.find('\n');
    std::string_view line = utf8Text.substr(0, end);
    // Example: "A=1\nB=2" first gives end 3, line "A=1" and 4 bytes removed; then no '\n' is
    // found, so the line is "B=2" and the rest is removed. A final "\n" therefore adds no empty
    // line.
    utf8Text.remove_prefix(end == std::string_view::npos ? utf8Text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view assignment = WithoutLeadingBlanks(line);
    if (assignment.empty() || assignment.front() == '#') continue;
    SettingsTextResult failure;
    failure.line = number;
    // lineText keeps the leading blanks, while the conversion and the assignment see the stripped
    // text.
    failure.lineText = std::string(line);
    const auto sjis = Utf8ToSjis(assignment);
    if (!sjis) {
      failure.notShiftJis = true;
      return failure;
    }
    failure.problem = ApplySettingAssignment(changed, *sjis);
    if (!failure.problem.ok()) return failure;
  }
  // Reached only when no line failed, so the settings change all at once or not at all.
  settings = changed;
  return {};
}

std::string DescribeSettingsTextResult(const SettingsTextResult& result) {
  if (result.ok()) return {};
  const std::string line = std::to_string(result.line);
  if (result.notShiftJis) {
    return Tr("line {}: \"{}\" holds a character Shift-JIS cannot hold", {line, result.lineText});
  }
  return Tr("line {}: {}",
            {line, DescribeSettingProblem(result.problem, WithoutLeadingBlanks(result.lineText))});
}

SettingsText FormatSettingsText(const TFormatSettings& settings) {
  SettingsText shown;
  for (const SettingField& field : SettingFields()) {
    const std::string value = FormatSettingValue(field, settings);
    const auto utf8 = SjisToUtf8(value);
    // Code page 932 has characters twice (NEC and IBM rows): only the first comes back.
    const bool readsBack = utf8 && Utf8ToSjis(*utf8) == value;
    // Such a field is still written, with its line, but it is also named in unreadable so the
    // caller can warn that it will not read back.
    if (!readsBack || value.find_first_of("\r\n") != std::string::npos) {
      shown.unreadable.push_back(field.Name());
    }
    // When the value has no UTF-8 form, the lossy conversion still gives the field a line.
    shown.text += field.Name() + "=" + (utf8 ? *utf8 : SjisToUtf8Lossy(value)) + "\n";
  }
  return shown;
}

}  // namespace zelvane
