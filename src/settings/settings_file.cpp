/*
 * Converts a TFormatSettings to and from the settings file's fixed record, and reports what goes
 * wrong. The field table from SettingFields drives the conversion: each field's record offset,
 * file offset, width and kind decide how its bytes move. Reading fills a fixed image from a
 * text-mode stream, decodes it into a copy of the caller's record and runs the reader's checks
 * through CheckLoadedRecord; only a copy that passes replaces the caller's record. Writing runs
 * the same checks on a copy, then scans the encoded image for bytes the text-mode stream would not
 * return, then replaces the target file atomically. The Describe and Show functions turn the
 * results into English text or the system's Shift-JIS messages.
 */
#include "settings/settings_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// Field offsets index straight into these structs and the record is moved as raw bytes, so a
// layout change fails the build here instead of misplacing fields.
static_assert(sizeof(TTextStyle) == 536);
static_assert(sizeof(TFormatSettings) == kSettingsRecordSize);

// 設定ファイルが書き込めません
constexpr std::string_view kSettingsCannotBeWritten =
    "\x90\xDD\x92\xE8\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC"
    "\x82\xB9\x82\xF1";
// 設定ファイルに保存できない値です：
constexpr std::string_view kSettingCannotBeStored =
    "\x90\xDD\x92\xE8\x83t\x83@\x83"
    "C\x83\x8B\x82\xC9\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xC8"
    "\x82\xA2\x92l\x82\xC5\x82\xB7\x81"
    "F";

constexpr std::string_view kDefaultSettingsName = "zelvane.ini";

// Pairs a style's group name with whether ValidateTextStyle applies the afterword's rules to it
// (Align 0..1 and a ".txt" Text).
struct StyleInFile {
  std::string_view group;
  bool afterword;
};
// The six style records in file order.
constexpr StyleInFile kStylesInFile[] = {
    {"MainTitle", false}, {"SubTitle", false}, {"SubTitle2", false},
    {"Link1", false},     {"Link2", false},    {"Afterword", true},
};

// The checks after the styles, in the reader's order: section 3 up to the colours, the
// background name, then the numbers of sections 3 and 4.
constexpr std::string_view kCheckOrder[] = {
    "RuleLength",    "RuleAlign",           "TextColor",       "BgColor",      "LinkColor",
    "ALinkColor",    "VLinkColor",          "BackgroundImage", "Link1Place",   "Link2Place",
    "LinkBreak",     "AfterwordRuleLength", "LinesPerPage",    "CharsPerLine", "BodyFont",
    "ColumnGap",     "SkipBlankLines",      "NoRubyPlain",     "FontSizeMode", "FontSizePx",
    "FontSizeNoCss", "PageBreak",           "PageNumbers",     "PageWindow",   "PageWindowImages",
    "WindowWidth",   "WindowHeight",
};

// Adds recordOffset to the record's address, so the field must come from SettingFields;
// TextStyleMembers' offsets are relative to a style, not to TFormatSettings.
char* FieldBytes(const SettingField& field, TFormatSettings& settings) {
  return reinterpret_cast<char*>(&settings) + field.recordOffset;
}

// group must name one of the six styles, because the lookup's result is dereferenced without a
// check.
TTextStyle& StyleNamed(std::string_view group, TFormatSettings& settings) {
  // The style's first member lies where the style does.
  return *reinterpret_cast<TTextStyle*>(FieldBytes(*FindSettingField(group, "Text"), settings));
}

// The page-split block is the file's tail from offset 4596 on, so a field lies in it exactly when
// its file offset is at least 4596.
bool InPageBlock(const SettingField& field) {
  return field.fileOffset >= kSettingsSizeWithoutPageBlock;
}

// The reader's step 5 on a record it owns: ends every text at byte 255, then counts the failed
// checks in order.
SettingsCheck CheckLoadedRecord(TFormatSettings& record) {
  // A text field's width is 256, so this forces a NUL at byte 255 before any check; colour fields
  // are not touched here.
  for (const SettingField& field : SettingFields()) {
    if (field.kind == SettingKind::kText) FieldBytes(field, record)[field.width - 1] = '\0';
  }
  // count keeps the first failed problem and counts every failure; any failure after the first
  // only raises failedChecks.
  SettingsCheck check;
  auto count = [&check](const SettingProblem& problem) {
    if (problem.ok()) return;
    if (check.failedChecks++ == 0) check.first = problem;
  };
  // ValidateTextStyle returns one failed member with a style-relative field, so it is swapped for
  // the group's full field (member Size of MainTitle becomes MainTitle.Size) to give the right
  // Name and fileOffset.
  for (const StyleInFile& style : kStylesInFile) {
    SettingProblem problem = ValidateTextStyle(StyleNamed(style.group, record), style.afterword);
    if (!problem.ok()) problem.field = FindSettingField(style.group, problem.field->member);
    count(problem);
  }
  // Every name in kCheckOrder must be a field, because the lookup is dereferenced without a check.
  for (const std::string_view name : kCheckOrder) {
    const SettingField& field = *FindSettingField(name);
    count({&field, CheckSettingField(field, record)});
  }
  return check;
}

// Walks from bytes[3] down to bytes[0], shifting earlier bytes up, so the result is the same on
// any host: 0x10 0 0 0 gives 16, and 0 0x01 0 0 gives 256.
std::uint32_t LittleEndianAt(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// Fills the record from the image; texts and colours are copied whole, as read.
void DecodeImage(const SettingsImage& image, bool withPageBlock, TFormatSettings& record) {
  // Skipped page fields keep the record's old values, and the caller replaces them with
  // ResetPageDefaults.
  for (const SettingField& field : SettingFields()) {
    if (!withPageBlock && InPageBlock(field)) continue;
    char* target = FieldBytes(field, record);
    if (field.kind == SettingKind::kNumber) {
      const auto value = static_cast<std::int32_t>(LittleEndianAt(&image[field.fileOffset]));
      std::memcpy(target, &value, sizeof value);
    } else {
      // Texts and colours are copied at full width, stray bytes after the NUL included;
      // ClearAfterTerminators zeros those only after the checks pass.
      std::memcpy(target, &image[field.fileOffset], field.width);
    }
  }
}

// Zeros after each text's NUL, so that a loaded record depends only on the file.
void ClearAfterTerminators(TFormatSettings& record) {
  for (const SettingField& field : SettingFields()) {
    if (field.kind == SettingKind::kNumber) continue;
    char* bytes = FieldBytes(field, record);
    // A text "abc" has length 3, so bytes 3 to 255 become zero. A buffer without a NUL has length
    // == width and is left as it is.
    const std::size_t length = strnlen(bytes, field.width);
    if (length < field.width) std::memset(bytes + length, 0, field.width - length);
  }
}

// Returns how many bytes were copied before the input ended, so a short count tells the caller
// where the data stopped.
std::size_t ReadInto(InputStream& input, char* target, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const int c = input.Read();
    if (c == kEndOfInput) return i;
    target[i] = static_cast<char>(c);
  }
  return count;
}

// Returns nullptr when no field covers the offset.
const SettingField* FieldAtFileOffset(std::size_t offset) {
  for (const SettingField& field : SettingFields()) {
    if (offset >= field.fileOffset && offset < field.fileOffset + field.width) return &field;
  }
  return nullptr;
}

// What is wrong with the field, as a sentence for Tr with the field's name and what it allows.
const char* FaultSentence(SettingFault fault) {
  switch (fault) {
    case SettingFault::kOutOfRange: return N_("{} is out of range (allowed: {})");
    case SettingFault::kTooLong: return N_("{} has no NUL inside its 256 bytes (allowed: {})");
    case SettingFault::kBadColor: return N_("{} is not a colour (allowed: {})");
    case SettingFault::kBadAfterwordFile: return N_("{} is not a .txt file name (allowed: {})");
    case SettingFault::kBadImageFile: return N_("{} is not an image file name (allowed: {})");
    default: return N_("{} is not allowed (allowed: {})");
  }
}

// A number is quoted with the value the caller kept, for example "LinesPerPage is 31 (allowed:
// 1..30)". A text or colour gets a sentence chosen by its fault, and its bytes are not quoted.
std::string DescribeProblem(const SettingProblem& problem, std::int32_t number) {
  const SettingField& field = *problem.field;
  if (field.kind == SettingKind::kNumber) {
    return Tr("{} is {} (allowed: {})",
              {field.Name(), std::to_string(number), AllowedValues(field)});
  }
  return Tr(FaultSentence(problem.fault), {field.Name(), AllowedValues(field)});
}

}  // namespace

// image{} starts as all zeros, so bytes after each text's NUL and any bytes outside fields are
// stored as zero.
SettingsImage MakeSettingsImage(const TFormatSettings& settings) {
  SettingsImage image{};
  const char* record = reinterpret_cast<const char*>(&settings);
  for (const SettingField& field : SettingFields()) {
    const char* source = record + field.recordOffset;
    char* target = &image[field.fileOffset];
    if (field.kind == SettingKind::kNumber) {
      std::uint32_t value;
      std::memcpy(&value, source, sizeof value);
      // Writes the low byte first on any host. LinesPerPage 13 becomes 0x0D 0 0 0, which
      // CheckSettingsStorable refuses.
      for (int i = 0; i < 4; ++i) target[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    } else {
      // Copies at most width - 1 bytes, so the last byte stays zero; a 256-byte text without a NUL
      // is stored as its first 255 bytes, as the reader would cut it.
      std::memcpy(target, source, strnlen(source, field.width - 1));
    }
  }
  return image;
}

// Writing the two NULs is part of the check, so the style must belong to a record the caller may
// change; CheckLoadedRecord passes its own copy.
SettingProblem ValidateTextStyle(TTextStyle& style, bool afterword) {
  style.Text.bytes[255] = '\0';
  style.Font.bytes[255] = '\0';
  // The afterword's file name is checked with its Align, as one rule.
  static constexpr std::string_view kOrder[] = {"Size", "Align", "Text", "Bold", "Italic", "Color"};
  const auto members = TextStyleMembers(afterword);
  // The outer loop over kOrder sets the check order, not the table's order. A name with no member
  // is passed over, and the first failure returns, so later members go unchecked.
  for (const std::string_view name : kOrder) {
    for (const SettingField& member : members) {
      if (member.member != name) continue;
      const SettingFault fault = CheckStyleMember(member, style);
      if (fault != SettingFault::kNone) return {&member, fault};
    }
  }
  return {};
}

// CheckLoadedRecord cuts every text at byte 255 first and so can never see kTooLong. A text
// without a NUL is therefore caught here and reported alone, with a count of 1.
SettingsCheck ValidateSettings(const TFormatSettings& settings) {
  for (const SettingField& field : SettingFields()) {
    if (field.kind != SettingKind::kText) continue;
    const SettingFault fault = CheckSettingField(field, settings);
    if (fault == SettingFault::kTooLong) return {{&field, fault}, 1};
  }
  // The checks write NULs, so they run on a copy and settings is left untouched.
  TFormatSettings copy = settings;
  return CheckLoadedRecord(copy);
}

SettingsReadResult ReadSettingsStream(InputStream& input, TFormatSettings& settings) {
  SettingsReadResult result;
  SettingsImage image{};
  // The first 4596 bytes are required. Fewer is kCutShort, reported with the count read and the
  // stream position where the data ended.
  const std::size_t head = ReadInto(input, image.data(), kSettingsSizeWithoutPageBlock);
  if (head < kSettingsSizeWithoutPageBlock) {
    result.status = SettingsReadStatus::kCutShort;
    result.bytesRead = head;
    result.fileOffset = input.Tell();
    return result;
  }
  const std::size_t pageBlock = kSettingsRecordSize - kSettingsSizeWithoutPageBlock;
  // A page block that is cut anywhere counts as absent: none of its bytes are decoded, and the
  // defaults are used instead.
  result.withoutPageBlock =
      ReadInto(input, image.data() + kSettingsSizeWithoutPageBlock, pageBlock) < pageBlock;

  // Loaded into a copy: a failed read leaves the caller's record, page-split group included,
  // as it was.
  TFormatSettings loaded = settings;
  DecodeImage(image, !result.withoutPageBlock, loaded);
  if (result.withoutPageBlock) ResetPageDefaults(loaded);
  result.check = CheckLoadedRecord(loaded);
  // The failing number is taken from loaded, because settings is left unchanged and loaded is
  // dropped on return.
  if (!result.check.ok()) {
    result.status = SettingsReadStatus::kInvalidValue;
    const SettingField& field = *result.check.first.field;
    if (field.kind == SettingKind::kNumber) result.number = NumberValue(field, loaded);
    return result;
  }
  // Only a record that passed is cleaned and normalized, and only then copied over the caller's
  // settings.
  ClearAfterTerminators(loaded);
  NormalizePageOptions(loaded);
  settings = loaded;
  return result;
}

// Opens the file in text mode so the stream drops CR and stops at 0x1A, as the record format
// expects; an open failure keeps the system's error code.
SettingsReadResult ReadSettingsFile(std::string_view sjisPath, TFormatSettings& settings) {
  InputStream input;
  if (!input.Open(sjisPath, StreamMode::kText)) {
    SettingsReadResult result;
    result.status = SettingsReadStatus::kCannotOpen;
    result.error = input.LastError();
    return result;
  }
  return ReadSettingsStream(input, settings);
}

// kInvalidValue falls out of the switch. LinesPerPage 31 with three failed checks gives
// "LinesPerPage is 31 (allowed: 1..30) at record offset 4560; 2 more check(s) failed".
std::string DescribeSettingsReadResult(const SettingsReadResult& result) {
  switch (result.status) {
    case SettingsReadStatus::kOk: return {};
    case SettingsReadStatus::kCannotOpen: return Tr("cannot open the settings file");
    case SettingsReadStatus::kCutShort:
      return Tr("the settings data ends after {} of at least {} record bytes (file offset {})",
                {std::to_string(result.bytesRead), std::to_string(kSettingsSizeWithoutPageBlock),
                 std::to_string(result.fileOffset)});
    case SettingsReadStatus::kInvalidValue: break;
  }
  const SettingProblem& first = result.check.first;
  const std::string problem = DescribeProblem(first, result.number);
  const std::string offset = std::to_string(first.field->fileOffset);
  if (result.check.failedChecks > 1) {
    return Tr("{} at record offset {}; {} more check(s) failed",
              {problem, offset, std::to_string(result.check.failedChecks - 1)});
  }
  return Tr("{} at record offset {}", {problem, offset});
}

// Runs the reader's checks first, then scans the encoded image byte by byte. The first 0x0D or
// 0x1A is reported with the field that covers it and its offset; LinesPerPage 26 encodes as 0x1A 0
// 0 0 and is refused.
SettingsWriteResult CheckSettingsStorable(const TFormatSettings& settings) {
  SettingsWriteResult result;
  const SettingsCheck check = ValidateSettings(settings);
  if (!check.ok()) {
    result.status = SettingsWriteStatus::kInvalidValue;
    result.problem = check.first;
  } else {
    const SettingsImage image = MakeSettingsImage(settings);
    for (std::size_t offset = 0; offset < image.size(); ++offset) {
      if (image[offset] != '\x0D' && image[offset] != '\x1A') continue;
      result.status = SettingsWriteStatus::kUnstorableValue;
      result.problem = {FieldAtFileOffset(offset), SettingFault::kNone};
      result.recordOffset = offset;
      break;
    }
    if (result.ok()) return result;
  }
  // Reached only on failure. The scan can only hit bytes inside a field, because MakeSettingsImage
  // leaves every other byte zero, so problem.field is set.
  if (result.problem.field->kind == SettingKind::kNumber) {
    result.number = NumberValue(*result.problem.field, settings);
  }
  return result;
}

void WriteSettingsImage(OutputStream& output, const SettingsImage& image) {
  output.Write(std::string_view(image.data(), image.size()));
}

SettingsWriteResult WriteSettingsFile(std::string_view sjisPath, const TFormatSettings& settings) {
  SettingsWriteResult result = CheckSettingsStorable(settings);
  if (!result.ok()) return result;
  if (sjisPath.empty()) {
    result.status = SettingsWriteStatus::kCannotOpen;
    result.error = ENOENT;  // what the system says of an empty name
    return result;
  }
  // The image is built again after the check, and the lambda writes it whole.
  // ReplaceFileAtomically's result then maps one-to-one onto the write statuses.
  const SettingsImage image = MakeSettingsImage(settings);
  switch (ReplaceFileAtomically(
      sjisPath, StreamMode::kText, [&](OutputStream& output) { WriteSettingsImage(output, image); },
      &result.error)) {
    case ReplaceResult::kReplaced: break;
    case ReplaceResult::kCannotCreate: result.status = SettingsWriteStatus::kCannotOpen; break;
    case ReplaceResult::kWriteFailed: result.status = SettingsWriteStatus::kWriteFailed; break;
    case ReplaceResult::kCannotReplace: result.status = SettingsWriteStatus::kCannotReplace; break;
  }
  return result;
}

std::string DescribeSettingsWriteResult(const SettingsWriteResult& result) {
  switch (result.status) {
    case SettingsWriteStatus::kOk: return {};
    case SettingsWriteStatus::kInvalidValue: return DescribeProblem(result.problem, result.number);
    // A number adds its value, for example "LinesPerPage=13 ... record offset 4560"; a text or
    // colour is named only by its field.
    case SettingsWriteStatus::kUnstorableValue: {
      const SettingField& field = *result.problem.field;
      std::string text = field.Name();
      if (field.kind == SettingKind::kNumber) text += "=" + std::to_string(result.number);
      return Tr(
          "{} cannot be stored in a settings file: record offset {} would hold 0x0D or 0x1A, "
          "which do not read back",
          {text, std::to_string(result.recordOffset)});
    }
    case SettingsWriteStatus::kCannotOpen: return Tr("cannot create the settings file");
    case SettingsWriteStatus::kWriteFailed:
      return Tr("writing the settings file failed; the previous file is unchanged");
    case SettingsWriteStatus::kCannotReplace:
      return Tr("cannot replace the settings file; the previous file is unchanged");
  }
  return {};
}

// Both refused kinds share one message naming the field, plus "=NUMBER" for numbers; every other
// failure gets the general message.
void ShowSettingsWriteFailure(MessageSink& messages, const SettingsWriteResult& result) {
  switch (result.status) {
    case SettingsWriteStatus::kOk: return;
    case SettingsWriteStatus::kInvalidValue:
    case SettingsWriteStatus::kUnstorableValue: {
      const SettingField& field = *result.problem.field;
      std::string text(kSettingCannotBeStored);
      text += field.Name();
      if (field.kind == SettingKind::kNumber) text += "=" + std::to_string(result.number);
      messages.ShowMessage(text, MessageKind::kFailure);
      return;
    }
    default: messages.ShowMessage(kSettingsCannotBeWritten, MessageKind::kFailure); return;
  }
}

// The buffer is cleared before Assign, so it starts empty whatever the expansion gives.
FixedText<256> DefaultSettingsPath(std::string_view workingDirectory) {
  FixedText<256> path;
  path.Clear();
  path.Assign(ExpandFileName(kDefaultSettingsName, workingDirectory));
  return path;
}

// Without a working directory the path is empty, which WriteSettingsFile refuses as kCannotOpen
// with ENOENT.
FixedText<256> DefaultSettingsPath() {
  const auto workingDirectory = CurrentDirectory();
  if (!workingDirectory) {
    FixedText<256> empty;
    empty.Clear();
    return empty;
  }
  return DefaultSettingsPath(*workingDirectory);
}

}  // namespace zelvane
