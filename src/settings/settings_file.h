#pragma once
// The settings file: one TFormatSettings as a fixed 4876-byte record in four sections (the six
// text styles, five texts, a 100-byte block of numbers and colours, the 280-byte page-split
// block), all integers 32-bit little-endian, stored through a text-mode stream (0x0A written as
// CR LF; on reading CR is dropped and 0x1A ends the data).
//
//   TFormatSettings settings = DefaultFormatSettings();
//   if (!ReadSettingsFile(DefaultSettingsPath().view(), settings).ok()) { /* defaults stay */ }
//   SettingsWriteResult saved = WriteSettingsFile(path, settings);
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/format_settings.h"
#include "platform/fixed_text.h"
#include "platform/messages.h"
#include "platform/streams.h"
#include "settings/settings_fields.h"

namespace zelvane {

inline constexpr std::size_t kSettingsRecordSize = 4876;
// A file that ends before the page-split block still loads, with the page-split defaults.
inline constexpr std::size_t kSettingsSizeWithoutPageBlock = 4596;

using SettingsImage = std::array<char, kSettingsRecordSize>;

// The record as it is stored, before the text-mode stream: every field at its offset, zeros
// after each text's NUL. A text without a NUL in its buffer is cut at 255 bytes, as a reader
// would cut it.
SettingsImage MakeSettingsImage(const TFormatSettings& settings);

// Sets byte 255 of Text and Font to NUL, then checks Size 1..7, Align 0..2 (afterword: 0..1 and
// a non-empty Text ending in ".txt"), Bold and Italic 0..1, and Color. Returns the first failed
// member (of TextStyleMembers(afterword)); ok() when the style is valid.
SettingProblem ValidateTextStyle(TTextStyle& style, bool afterword);

struct SettingsCheck {
  SettingProblem first;  // the first failed check, in the reader's order, with the full field
  int failedChecks = 0;  // a text style counts once, however many of its members fail
  bool ok() const { return failedChecks == 0; }
};
// Every check a settings file's reader applies, in its order, on a record that is not changed:
// the six styles, RuleLength, RuleAlign, the colours of section 3, BackgroundImage, then the
// numbers in file order. A text without a NUL inside its buffer fails as kTooLong.
SettingsCheck ValidateSettings(const TFormatSettings& settings);

enum class SettingsReadStatus {
  kOk,
  kCannotOpen,
  kCutShort,      // the data ended before the page-split block
  kInvalidValue,  // a check failed
};

struct SettingsReadResult {
  SettingsReadStatus status = SettingsReadStatus::kOk;
  // kCutShort: record bytes read before the data ended, and the file offset where it ended
  // (the file's size or the offset of a 0x1A byte).
  std::size_t bytesRead = 0;
  std::uint64_t fileOffset = 0;
  // kInvalidValue: the first failed check, the value read when it is a number, and how many
  // checks failed. field->fileOffset is where the field lies in the record.
  SettingsCheck check;
  std::int32_t number = 0;
  // The file ended before the page-split block (or inside it): its values came from
  // ResetPageDefaults.
  bool withoutPageBlock = false;
  // kCannotOpen: the system's error code.
  int error = 0;

  bool ok() const { return status == SettingsReadStatus::kOk; }
};

// Reads a settings file into settings. On success every field has been replaced (texts with zeros
// after their NUL) and NormalizePageOptions applied. On any failure settings is exactly as it
// was, the page-split group included.
SettingsReadResult ReadSettingsFile(std::string_view sjisPath, TFormatSettings& settings);
// The same from an open text-mode stream (files, or memory in tests and fuzzing).
SettingsReadResult ReadSettingsStream(InputStream& input, TFormatSettings& settings);

// "LinesPerPage is 31 at record offset 4560 (allowed: 1..30)" and the like, in English.
std::string DescribeSettingsReadResult(const SettingsReadResult& result);

enum class SettingsWriteStatus {
  kOk,
  kInvalidValue,     // a value the reader would refuse
  kUnstorableValue,  // a value whose stored bytes hold 0x0D or 0x1A, which cannot be read back
  kCannotOpen,       // the temporary file beside the target cannot be created
  kWriteFailed,      // writing it failed (disk full...); the target is untouched
  kCannotReplace,    // renaming it over the target failed; the target is untouched
};

struct SettingsWriteResult {
  SettingsWriteStatus status = SettingsWriteStatus::kOk;
  // kInvalidValue and kUnstorableValue: the field, and its value when it is a number.
  SettingProblem problem;
  std::int32_t number = 0;
  std::size_t recordOffset = 0;  // kUnstorableValue: offset of the first such byte in the record
  // kCannotOpen, kWriteFailed and kCannotReplace: the system's error code of the step that failed.
  int error = 0;

  bool ok() const { return status == SettingsWriteStatus::kOk; }
};

// What WriteSettingsFile refuses before it touches the disk: a value the reader would refuse,
// or one whose bytes hold 0x0D (dropped on reading) or 0x1A (ends the data on reading). Such
// numbers: LinesPerPage, CharsPerLine, RuleLength, AfterwordRuleLength 13 and 26; FontSizePx 13;
// WindowWidth 269, 282, 525, 538, 781, 794, 1037, 1050, 1293, 1306; WindowHeight 269, 282, 525,
// 538, 781, 794; and any text or colour holding one of the two bytes.
SettingsWriteResult CheckSettingsStorable(const TFormatSettings& settings);

// Writes the record to a stream opened in text mode (after CheckSettingsStorable).
void WriteSettingsImage(OutputStream& output, const SettingsImage& image);

// Saves settings: checks them (CheckSettingsStorable), writes a temporary file in the target's
// folder and renames it over the target only when every byte was written, so a failed save
// leaves an existing file as it was and no temporary behind. Shows no message.
SettingsWriteResult WriteSettingsFile(std::string_view sjisPath, const TFormatSettings& settings);

// "LinesPerPage=13 cannot be stored in a settings file (byte 0x0D)" and the like, in English.
std::string DescribeSettingsWriteResult(const SettingsWriteResult& result);

// The system's messages for a failed save (Shift-JIS): a refused value gets
// "設定ファイルに保存できない値です：" and "FIELD" or "FIELD=NUMBER"; any other failure
// "設定ファイルが書き込めません". Nothing is shown for a success.
void ShowSettingsWriteFailure(MessageSink& messages, const SettingsWriteResult& result);

// "zelvane.ini" made a full path against the working directory (Shift-JIS, ending in "/").
// Empty when the full path would not fit in 255 bytes.
FixedText<256> DefaultSettingsPath(std::string_view workingDirectory);
// The same against the process's working directory; empty when Shift-JIS cannot hold it.
FixedText<256> DefaultSettingsPath();

}  // namespace zelvane
