#pragma once
// Reading a text as people have it (Shift-JIS, UTF-8 or UTF-16; Zelvane's notation or Aozora
// Bunko's) once, into the document events and the Shift-JIS text in Zelvane's notation that the
// classic composers read (ReadText); the import writes the latter to a file.
//
//   InputStream raw;   raw.Open(name, StreamMode::kRaw);
//   OutputStream sjis; sjis.Open(imported, StreamMode::kText);  // line feeds become CR LF
//   const ImportResult result = ImportText(raw, sjis, {});
//   for (const ImportWarning& w : result.warnings.kept()) { /* "warning: in.txt:2:5: " + ... */ }
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "input/import_warnings.h"
#include "input/text_decoder.h"
#include "input/text_events.h"
#include "platform/streams.h"

namespace zelvane {

enum class EncodingChoice : std::uint8_t { kAuto, kShiftJis, kUtf8, kUtf16 };
enum class NotationChoice : std::uint8_t { kAuto, kZelvane, kAozora, kKakuyomu, kNarou, kPixiv };
enum class TextNotation : std::uint8_t { kZelvane, kAozora, kKakuyomu, kNarou, kPixiv };

struct ImportOptions {
  EncodingChoice encoding = EncodingChoice::kAuto;
  NotationChoice notation = NotationChoice::kAuto;
};

// What a text was read as.
struct InputDetection {
  TextEncoding encoding = TextEncoding::kShiftJis;
  bool byteOrderMark = false;  // it starts with one, which is not part of the text
  TextNotation notation = TextNotation::kZelvane;
  friend bool operator==(const InputDetection&, const InputDetection&) = default;
};

// How much of the start of a text decides its encoding and notation.
inline constexpr std::size_t kDetectionSample = 1 << 16;

// Encoding, unless chosen: a UTF-8 or UTF-16 byte-order mark; else UTF-8 when the start is valid
// UTF-8 holding at least one multi-byte sequence; else Shift-JIS. UTF-16 chosen without a mark
// takes the byte order whose high bytes look like Japanese text.
// Notation, unless chosen: Aozora Bunko when the start holds evidence of it (aozora_evidence.h:
// a ［＃…］ note, ｜…《…》, 漢字《かな》 or the legend's heading) and no (base:reading) notation;
// 《…》 used as brackets keeps a text as it is written.
//   DetectInput("\xEF\xBB\xBF" "猫《ねこ》" in UTF-8, {}) -> {kUtf8, true, kAozora}
//   DetectInput("彼は《魔王》" in Shift-JIS, {}) -> {kShiftJis, false, kZelvane}
InputDetection DetectInput(std::string_view start, const ImportOptions& options);
// Reads up to kDetectionSample bytes of raw (a raw stream) and leaves it there.
InputDetection DetectInput(InputStream& raw, const ImportOptions& options);

struct ImportResult {
  InputDetection detected;
  ImportWarnings warnings;
};

// Who one reading of a text feeds.
struct TextReaders {
  // The Shift-JIS text in Zelvane's notation that the classic editions compose; may be null.
  OutputStream* classic = nullptr;
  // A Shift-JIS text in Zelvane's notation goes to classic byte for byte as the design's editions
  // read it (bad bytes and CR bytes included), not as its import; no warning of bad bytes then.
  bool classicAsRead = false;
  // The document events, in Unicode; may be null.
  TextEventSink* events = nullptr;
  // A Shift-JIS text ends at a 0x1A byte, as a text stream reads it (the import keeps every byte).
  bool endsAt1A = true;
  // Every warning is kept, not only the first ones.
  bool allWarnings = false;
  // Every raw byte of the input, as read, before anything else sees it.
  std::function<void(std::string_view)> rawBytes;
};

// Reads the whole of raw (a raw stream at its start) once, in the encoding and notation detected
// says, and hands what it reads to readers: a line ends with a line feed wherever the source
// ended one with CR LF, LF or CR, and a page break is a form feed. Memory stays flat whatever the
// size of the text: a line is held at most kLongestLine characters at a time.
//   A Shift-JIS text in Zelvane's notation comes out byte for byte (line ends apart); bytes that
//   are no character of the encoding, and characters Shift-JIS cannot hold, become 〓 with a
//   warning. Aozora Bunko notation is rewritten (see aozora_reader.h).
// The notation itself is not checked here: see CheckNotation (notation_check.h).
ImportResult ReadText(InputStream& raw, const InputDetection& detected, const TextReaders& readers);

// The import: DetectInput, then ReadText into sjis (and structure, when given).
ImportResult ImportText(InputStream& raw, OutputStream& sjis, const ImportOptions& options,
                        TextEventSink* structure = nullptr);

inline constexpr std::size_t kLongestLine = 1 << 16;

// Opens the text file sjisName to read (raw), finds its encoding and notation (options may name
// them) and leaves it at its start: opened false when it cannot be opened, empty when it holds
// no byte.
struct OpenedText {
  bool opened = false;
  bool empty = false;
  InputDetection detected;
};
OpenedText OpenTextToRead(std::string_view sjisName, const ImportOptions& options,
                          InputStream& raw);

// Opens a Shift-JIS text without notation (an afterword) to read (raw), at its start: false when
// it cannot be opened or ends before its first byte (0x1A ends it).
bool OpenPlainShiftJisText(std::string_view sjisName, InputStream& raw);

// A Shift-JIS text without notation (an afterword), to its end or a 0x1A byte, into events:
// every "(" is text, bad bytes are 〓.
void ReadPlainShiftJisText(InputStream& raw, TextEventSink& events);

// The choices as the command line spells them: "auto", "shift-jis", "utf-8", "utf-16";
// "auto", "zelvane", "aozora". Anything else gives std::nullopt.
std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name);
std::optional<NotationChoice> ParseNotationChoice(std::string_view name);
// "Shift-JIS", "UTF-8", "UTF-16LE", "UTF-16BE"; "Zelvane", "Aozora Bunko".
std::string_view EncodingName(TextEncoding encoding);
std::string_view NotationName(TextNotation notation);

}  // namespace zelvane
