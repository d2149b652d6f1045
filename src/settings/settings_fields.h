#pragma once
// Every field of the format settings by name, in record order: the names the command line takes
// ("LinesPerPage", "MainTitle.Text"), their kind, the checks a settings file's reader applies to
// them, and where each lies in the record and in the settings file.
//
//   TFormatSettings settings = DefaultFormatSettings();
//   ApplySettingAssignment(settings, "LinesPerPage=20");   // ok
//   ApplySettingAssignment(settings, "LinesPerPage=31");   // kOutOfRange, field
//   LinesPerPage, 1..30
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_settings.h"

namespace zelvane {

enum class SettingKind { kNumber, kText, kColor };

// Texts that name a file must name the right kind of file (or be empty).
enum class TextForm { kAny, kAfterwordFile, kImageFile };

struct SettingField {
  std::string_view group;   // "MainTitle" for a member of a text style, else empty
  std::string_view member;  // "Text", "LinesPerPage"
  SettingKind kind = SettingKind::kNumber;
  std::int32_t minimum = 0;  // numbers: the accepted range
  std::int32_t maximum = 0;
  TextForm form = TextForm::kAny;  // texts
  std::size_t recordOffset = 0;    // in TFormatSettings (in TTextStyle for TextStyleMembers)
  std::size_t fileOffset = 0;      // in the settings file's 4876-byte record
  std::size_t width = 0;           // bytes: 4, 8 or 256

  std::string Name() const;  // "MainTitle.Text", "LinesPerPage"
};

// The 74 fields in record order.
std::span<const SettingField> SettingFields();
// The seven members of a text style, offsets relative to the style (record and file alike).
// The afterword's Align is 0..1 and its Text names a ".txt" file.
std::span<const SettingField> TextStyleMembers(bool afterword);

// nullptr when no field has that name (names are case-sensitive).
const SettingField* FindSettingField(std::string_view name);
const SettingField* FindSettingField(std::string_view group, std::string_view member);

enum class SettingFault {
  kNone,
  kOutOfRange,        // a number outside minimum..maximum
  kTooLong,           // a text without room for its NUL (more than 255 bytes)
  kBadColor,          // not "#" and 6 more bytes
  kBadAfterwordFile,  // a non-empty afterword name not ending in ".txt"
  kBadImageFile,      // a non-empty background name not ending in ".gif" ".jpeg" ".jpg" ".png"
  kNotANumber,        // a --set value that is no decimal integer
  kNulInText,         // a --set value holding a NUL byte
  kUnknownField,      // a --set name that is no field
  kNoEqualsSign,      // a --set without "="
};

struct SettingProblem {
  const SettingField* field = nullptr;
  SettingFault fault = SettingFault::kNone;
  bool ok() const { return fault == SettingFault::kNone; }
};

// The reader's check of one field: ranges, colour form, file-name extensions; a text must hold
// its NUL inside the buffer. The afterword and background names go through LowerAndCutAtSpace
// from their last ".", so "Notes.TXT" and "bg.JPG" pass.
SettingFault CheckSettingField(const SettingField& field, const TFormatSettings& settings);
SettingFault CheckStyleMember(const SettingField& member, const TTextStyle& style);

std::int32_t NumberValue(const SettingField& field, const TFormatSettings& settings);
// Texts and colours up to their NUL (at most width - 1 bytes), as stored.
std::string_view TextValue(const SettingField& field, const TFormatSettings& settings);
// Decimal for numbers, the Shift-JIS bytes for texts and colours.
std::string FormatSettingValue(const SettingField& field, const TFormatSettings& settings);
// "MainTitle.Text=..." for every field in record order, Shift-JIS, without line ends.
std::vector<std::string> FormatSettingsAsLines(const TFormatSettings& settings);

// Sets a field from its text form (decimal integer, or Shift-JIS text) with the checks the
// reader applies. On failure the settings are unchanged. A text is stored with zeros after its
// NUL. Values a settings file cannot carry (see WriteSettingsFile) are accepted here: they are
// fine for a conversion and refused only when saved.
SettingProblem SetSettingValue(TFormatSettings& settings, const SettingField& field,
                               std::string_view value);
// "FIELD=VALUE", split at the first "=". Does not apply NormalizePageOptions: the caller does,
// after the last assignment.
SettingProblem ApplySettingAssignment(TFormatSettings& settings, std::string_view assignment);

// What a field accepts, in English: "1..30", "#RRGGBB", "at most 255 bytes".
std::string AllowedValues(const SettingField& field);
// An English line for a failed assignment: "LinesPerPage: 31 is out of range (allowed: 1..30)".
// assignment is "FIELD=VALUE" as the user typed it (UTF-8 is fine: only names, numbers and a
// text without "=" are quoted).
std::string DescribeSettingProblem(const SettingProblem& problem, std::string_view assignment);

}  // namespace zelvane
