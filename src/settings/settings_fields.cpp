/*
 * Describes every member of TFormatSettings in one compile-time table: name, kind, bounds, width,
 * and offsets both in the in-memory record and in the settings file. Lookup, display, checking and
 * setting by name all build on that table. Each text style expands into seven members, and a
 * static_assert proves the entries tile the record in order. Setting a value parses a
 * "Group.Member=value" text, writes it into a copy of the record and checks it with CheckAt,
 * replacing the caller's settings only when the check passes. DescribeSettingProblem turns the
 * resulting fault into a translated message.
 */
#include "settings/settings_fields.h"

#include <array>
#include <cstring>

#include "core/conversion_job.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// Numbers occupy 4 bytes as int32; the group stays empty here and BuildFieldTable fills it in for
// style members.
constexpr SettingField Number(std::string_view member, std::size_t recordOffset,
                              std::size_t fileOffset, std::int32_t minimum, std::int32_t maximum) {
  return {{},         member, SettingKind::kNumber, minimum, maximum, TextForm::kAny, recordOffset,
          fileOffset, 4};
}

// Texts occupy 256 bytes, so they hold at most 255 bytes plus the terminating NUL; form selects
// the extra file-name check.
constexpr SettingField Text(std::string_view member, std::size_t recordOffset,
                            std::size_t fileOffset, TextForm form = TextForm::kAny) {
  return {{}, member, SettingKind::kText, 0, 0, form, recordOffset, fileOffset, 256};
}

// Colours occupy 8 bytes: "#", six characters and the NUL that CheckAt requires at index 7.
constexpr SettingField Color(std::string_view member, std::size_t recordOffset,
                             std::size_t fileOffset) {
  return {{}, member, SettingKind::kColor, 0, 0, TextForm::kAny, recordOffset, fileOffset, 8};
}

// File offsets inside a 536-byte style record.
constexpr std::array<SettingField, 7> StyleMembers(bool afterword) {
  // The seven members tile 536 bytes (text 256, Size 4, Align 4, Font 256, Bold 4, Italic 4, Color
  // 8), hence file offsets 0, 256, 260, 264, 520, 524, 528. The afterword variant differs only in
  // its Text, which must name a .txt file, and in Align, limited to 0..1.
  return {
      Text("Text", offsetof(TTextStyle, Text), 0,
           afterword ? TextForm::kAfterwordFile : TextForm::kAny),
      Number("Size", offsetof(TTextStyle, Size), 256, 1, 7),
      Number("Align", offsetof(TTextStyle, Align), 260, 0, afterword ? 1 : 2),
      Text("Font", offsetof(TTextStyle, Font), 264),
      Number("Bold", offsetof(TTextStyle, Bold), 520, 0, 1),
      Number("Italic", offsetof(TTextStyle, Italic), 524, 0, 1),
      Color("Color", offsetof(TTextStyle, Color), 528),
  };
}

constexpr auto kStyleMembers = StyleMembers(false);
constexpr auto kAfterwordMembers = StyleMembers(true);

// Seven members for each of the six styles plus 32 single fields; a count set too large leaves
// default entries that fail the static_assert below.
constexpr std::size_t kFieldCount = 74;

constexpr std::array<SettingField, kFieldCount> BuildFieldTable() {
  std::array<SettingField, kFieldCount> table{};
  std::size_t n = 0;
  // Copies the seven style members, naming their group and shifting both offsets by where the
  // style starts; SubTitle.Size, for example, gets file offset 536 + 256 = 792.
  auto style = [&](std::string_view group, std::size_t recordOffset, std::size_t fileOffset,
                   bool afterword) {
    for (SettingField member : StyleMembers(afterword)) {
      member.group = group;
      member.recordOffset += recordOffset;
      member.fileOffset += fileOffset;
      table[n++] = member;
    }
  };
  auto add = [&](const SettingField& field) { table[n++] = field; };
  using S = TFormatSettings;
  // Entries go in the order of TFormatSettings' members, which the static_assert enforces; file
  // offsets need not follow that order.
  style("MainTitle", offsetof(S, MainTitle), 0, false);
  style("SubTitle", offsetof(S, SubTitle), 536, false);
  style("SubTitle2", offsetof(S, SubTitle2), 1072, false);
  add(Number("RuleLength", offsetof(S, RuleLength), 4496, 0, 100));
  add(Number("RuleAlign", offsetof(S, RuleAlign), 4500, 0, 2));
  add(Color("TextColor", offsetof(S, TextColor), 4504));
  add(Color("BgColor", offsetof(S, BgColor), 4512));
  add(Color("LinkColor", offsetof(S, LinkColor), 4520));
  add(Color("VLinkColor", offsetof(S, VLinkColor), 4536));  // after ALinkColor in the file
  add(Color("ALinkColor", offsetof(S, ALinkColor), 4528));
  add(Text("BackgroundImage", offsetof(S, BackgroundImage), 3216, TextForm::kImageFile));
  style("Link1", offsetof(S, Link1), 1608, false);
  style("Link2", offsetof(S, Link2), 2144, false);
  add(Text("Link1Target", offsetof(S, Link1Target), 3472));
  add(Text("Link2Target", offsetof(S, Link2Target), 3728));
  add(Number("Link1Place", offsetof(S, Link1Place), 4544, 0, 2));
  add(Number("Link2Place", offsetof(S, Link2Place), 4548, 0, 2));
  add(Number("LinkBreak", offsetof(S, LinkBreak), 4552, 0, 1));
  add(Text("TopLinkText", offsetof(S, TopLinkText), 3984));
  add(Text("NextLinkText", offsetof(S, NextLinkText), 4240));
  add(Text("PrevPageLinkText", offsetof(S, PrevPageLinkText), 4620));
  add(Number("AfterwordRuleLength", offsetof(S, AfterwordRuleLength), 4556, 0, 100));
  // In the file this style sits at 2680, right before BackgroundImage at 3216 (2680 + 536), even
  // though in the record it follows AfterwordRuleLength.
  style("Afterword", offsetof(S, Afterword), 2680, true);
  add(Number("LinesPerPage", offsetof(S, LinesPerPage), 4560, 1, 30));
  add(Number("CharsPerLine", offsetof(S, CharsPerLine), 4564, 10, 30));
  add(Number("BodyFont", offsetof(S, BodyFont), 4568, 0, 1));
  add(Number("ColumnGap", offsetof(S, ColumnGap), 4572, 0, 9));
  add(Number("SkipBlankLines", offsetof(S, SkipBlankLines), 4576, 0, 1));
  add(Number("NoRubyPlain", offsetof(S, NoRubyPlain), 4580, 0, 1));
  add(Number("FontSizeMode", offsetof(S, FontSizeMode), 4584, 0, 1));
  add(Number("FontSizePx", offsetof(S, FontSizePx), 4588, 5, 25));
  add(Number("FontSizeNoCss", offsetof(S, FontSizeNoCss), 4592, 1, 6));
  add(Number("PageBreak", offsetof(S, PageBreak), 4596, 0, 1));
  add(Number("PageNumbers", offsetof(S, PageNumbers), 4600, 0, 1));
  add(Number("PageWindow", offsetof(S, PageWindow), 4604, 0, 1));
  add(Number("PageWindowImages", offsetof(S, PageWindowImages), 4608, 0, 1));
  add(Number("WindowWidth", offsetof(S, WindowWidth), 4612, 100, 1500));
  add(Number("WindowHeight", offsetof(S, WindowHeight), 4616, 100, 1000));
  return table;
}

constexpr auto kFields = BuildFieldTable();

// Requires each field to start where the previous one ended and the last to end at
// sizeof(TFormatSettings), so a missing, extra or reordered field, or any padding in the
// structure, stops the build.
constexpr bool FieldsFillTheRecordInOrder() {
  std::size_t next = 0;
  for (const SettingField& field : kFields) {
    if (field.recordOffset != next) return false;
    next += field.width;
  }
  return next == sizeof(TFormatSettings);
}
static_assert(FieldsFillTheRecordInOrder(), "the field table must follow TFormatSettings");

// memcpy reads the int32 without assuming its offset is suitably aligned.
std::int32_t NumberAt(const SettingField& field, const void* base) {
  std::int32_t value;
  std::memcpy(&value, static_cast<const char*>(base) + field.recordOffset, sizeof value);
  return value;
}

const char* BytesAt(const SettingField& field, const void* base) {
  return static_cast<const char*>(base) + field.recordOffset;
}

// The part from the last "." to the end, lowered and cut at its first space, as the reader
// compares extensions. False when there is no ".".
bool ComparableExtension(std::string_view name, char (&extension)[257]) {
  // rfind takes the last dot, so "a.b.png" yields ".png"; CheckAt has already bounded name to 255
  // bytes, so the tail and its NUL fit in 257.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view tail = name.substr(dot);
  std::memcpy(extension, tail.data(), tail.size());
  extension[tail.size()] = '\0';
  LowerAndCutAtSpace(extension);
  return true;
}

SettingFault CheckAt(const SettingField& field, const void* base) {
  switch (field.kind) {
    case SettingKind::kNumber: {
      // Both bounds are inclusive: a style's Size accepts 1 through 7.
      const std::int32_t value = NumberAt(field, base);
      return value >= field.minimum && value <= field.maximum ? SettingFault::kNone
                                                              : SettingFault::kOutOfRange;
    }
    case SettingKind::kColor: {
      const char* bytes = BytesAt(field, base);
      // bytes[7] is tested first, so strlen never runs past the 8-byte field; a length of exactly
      // 7 then rules out an early NUL. "#FF0000" passes, "#FFF" fails.
      const bool valid = bytes[0] == '#' && bytes[7] == '\0' && std::strlen(bytes) == 7;
      return valid ? SettingFault::kNone : SettingFault::kBadColor;
    }
    case SettingKind::kText: break;
  }
  const char* bytes = BytesAt(field, base);
  // strnlen stops at the field's width, so a text with no NUL in its 256 bytes counts as too long.
  const std::size_t length = strnlen(bytes, field.width);
  if (length == field.width) return SettingFault::kTooLong;
  // An empty file name is always accepted, and plain texts need no further check.
  if (length == 0 || field.form == TextForm::kAny) return SettingFault::kNone;
  char extension[257];
  const bool hasDot = ComparableExtension(std::string_view(bytes, length), extension);
  const std::string_view lowered(extension);
  if (field.form == TextForm::kAfterwordFile) {
    // A name with no dot, such as "notes", fails here, as it does the image check.
    return hasDot && lowered == ".txt" ? SettingFault::kNone : SettingFault::kBadAfterwordFile;
  }
  const bool image =
      hasDot && (lowered == ".gif" || lowered == ".jpeg" || lowered == ".jpg" || lowered == ".png");
  return image ? SettingFault::kNone : SettingFault::kBadImageFile;
}

// A decimal integer with an optional sign; values beyond int32 come back clamped so that they
// fail the range check rather than wrap.
bool ParseNumber(std::string_view text, std::int32_t& value) {
  // Accepts an optional sign followed by at least one digit and nothing else: "", "+", " 5" and
  // "5x" are all rejected.
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  long long magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    // Once magnitude passes 2^32 it stops growing, though later digits are still checked; it stays
    // well within long long. "99999999999" thus clamps to 2147483647, which is out of every
    // field's range, while "-2147483648" yields INT32_MIN exactly.
    if (magnitude <= (1ll << 32)) magnitude = magnitude * 10 + (c - '0');
  }
  long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT32_MAX) signedValue = INT32_MAX;
  if (signedValue < INT32_MIN) signedValue = INT32_MIN;
  value = static_cast<std::int32_t>(signedValue);
  return true;
}

}  // namespace

// Top-level fields are named by member alone; style members get group.member, such as
// "Link1.Color".
std::string SettingField::Name() const {
  if (group.empty()) return std::string(member);
  std::string name(group);
  name.push_back('.');
  name.append(member);
  return name;
}

std::span<const SettingField> SettingFields() {
  return kFields;
}

std::span<const SettingField> TextStyleMembers(bool afterword) {
  return afterword ? std::span<const SettingField>(kAfterwordMembers)
                   : std::span<const SettingField>(kStyleMembers);
}

// Linear search over the 74 entries; an empty group matches only top-level fields.
const SettingField* FindSettingField(std::string_view group, std::string_view member) {
  for (const SettingField& field : kFields) {
    if (field.group == group && field.member == member) return &field;
  }
  return nullptr;
}

const SettingField* FindSettingField(std::string_view name) {
  // Splits at the first dot: "Afterword.Text" searches group Afterword, "LinesPerPage" searches
  // the top-level fields, and ".Size" finds nothing.
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return FindSettingField({}, name);
  if (dot == 0) return nullptr;
  return FindSettingField(name.substr(0, dot), name.substr(dot + 1));
}

SettingFault CheckSettingField(const SettingField& field, const TFormatSettings& settings) {
  return CheckAt(field, &settings);
}

SettingFault CheckStyleMember(const SettingField& member, const TTextStyle& style) {
  return CheckAt(member, &style);
}

std::int32_t NumberValue(const SettingField& field, const TFormatSettings& settings) {
  return NumberAt(field, &settings);
}

std::string_view TextValue(const SettingField& field, const TFormatSettings& settings) {
  const char* bytes = BytesAt(field, &settings);
  // Bounded by width − 1, so even a record lacking a NUL yields at most 255 text bytes, or 7 for a
  // colour.
  return std::string_view(bytes, strnlen(bytes, field.width - 1));
}

std::string FormatSettingValue(const SettingField& field, const TFormatSettings& settings) {
  if (field.kind == SettingKind::kNumber) return std::to_string(NumberValue(field, settings));
  return std::string(TextValue(field, settings));
}

// One "Name=value" line per field in table order, such as "MainTitle.Size=3", the form
// ApplySettingAssignment takes.
std::vector<std::string> FormatSettingsAsLines(const TFormatSettings& settings) {
  std::vector<std::string> lines;
  lines.reserve(kFields.size());
  for (const SettingField& field : kFields) {
    lines.push_back(field.Name() + "=" + FormatSettingValue(field, settings));
  }
  return lines;
}

SettingProblem SetSettingValue(TFormatSettings& settings, const SettingField& field,
                               std::string_view value) {
  // Works on a copy, so a value that fails any check leaves settings untouched.
  TFormatSettings changed = settings;
  char* target = reinterpret_cast<char*>(&changed) + field.recordOffset;
  if (field.kind == SettingKind::kNumber) {
    std::int32_t number;
    if (!ParseNumber(value, number)) return {&field, SettingFault::kNotANumber};
    std::memcpy(target, &number, sizeof number);
  } else {
    // A NUL would end the stored C text early, so the value is refused rather than silently cut
    // short.
    if (value.find('\0') != std::string_view::npos) return {&field, SettingFault::kNulInText};
    // The value needs room for its NUL: up to 255 bytes fit a text and 7 a colour; a colour that
    // is too long is reported as a bad colour.
    if (value.size() >= field.width) {
      return {&field,
              field.kind == SettingKind::kColor ? SettingFault::kBadColor : SettingFault::kTooLong};
    }
    // Zeroes the whole field first, so no bytes of the old value remain after the new one's NUL;
    // the colour check's bytes[7] test depends on this.
    std::memset(target, 0, field.width);
    std::memcpy(target, value.data(), value.size());
  }
  // Range and file form are checked on the written copy, the same check a loaded record gets
  // through CheckSettingField.
  const SettingFault fault = CheckSettingField(field, changed);
  if (fault != SettingFault::kNone) return {&field, fault};
  settings = changed;
  return {&field, SettingFault::kNone};
}

SettingProblem ApplySettingAssignment(TFormatSettings& settings, std::string_view assignment) {
  // Splits at the first '=', so the value itself may contain '=': "MainTitle.Text=a=b" sets the
  // text "a=b".
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) return {nullptr, SettingFault::kNoEqualsSign};
  const SettingField* field = FindSettingField(assignment.substr(0, equals));
  if (field == nullptr) return {nullptr, SettingFault::kUnknownField};
  return SetSettingValue(settings, *field, assignment.substr(equals + 1));
}

std::string AllowedValues(const SettingField& field) {
  switch (field.kind) {
    case SettingKind::kNumber:
      // Numbers show their inclusive range, such as "1..7" for a style's Size.
      return std::to_string(field.minimum) + ".." + std::to_string(field.maximum);
    case SettingKind::kColor: return Tr("\"#\" and 6 more characters, as #RRGGBB");
    case SettingKind::kText: break;
  }
  switch (field.form) {
    case TextForm::kAfterwordFile: return Tr("empty or a .txt file name of at most 255 bytes");
    case TextForm::kImageFile:
      return Tr("empty or a .gif, .jpeg, .jpg or .png file name of at most 255 bytes");
    case TextForm::kAny: break;
  }
  return Tr("a text of at most 255 bytes");
}

std::string DescribeSettingProblem(const SettingProblem& problem, std::string_view assignment) {
  // Name and value are split from assignment the same way ApplySettingAssignment split them; with
  // no '=' the name is the whole text and the value is empty.
  const std::size_t equals = assignment.find('=');
  const std::string_view name = assignment.substr(0, equals);
  // The two faults found before any field is known carry a null field, so they are answered before
  // problem.field is used.
  switch (problem.fault) {
    case SettingFault::kNone: return {};
    case SettingFault::kNoEqualsSign: return Tr("expected FIELD=VALUE, got \"{}\"", {assignment});
    case SettingFault::kUnknownField: return Tr("unknown setting \"{}\"", {name});
    default: break;
  }
  const SettingField& field = *problem.field;
  const std::string fieldName = field.Name();
  const std::string allowed = AllowedValues(field);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : assignment.substr(equals + 1);
  switch (problem.fault) {
    case SettingFault::kNotANumber:
      return Tr("{}: not a decimal integer (allowed: {})", {fieldName, allowed});
    case SettingFault::kOutOfRange:
      return Tr("{}: {} is out of range (allowed: {})", {fieldName, value, allowed});
    case SettingFault::kTooLong:
      return Tr("{}: {} bytes is too long (allowed: {})",
                {fieldName, std::to_string(value.size()), allowed});
    case SettingFault::kNulInText:
      return Tr("{}: holds a NUL byte (allowed: {})", {fieldName, allowed});
    // Bad colours and file names that fail their extension check end up here.
    default: return Tr("{}: not allowed (allowed: {})", {fieldName, allowed});
  }
}

}  // namespace zelvane
