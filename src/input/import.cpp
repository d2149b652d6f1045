#include "input/import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "input/aozora_evidence.h"
#include "input/aozora_reader.h"
#include "input/shift_jis_encoder.h"
#include "input/shift_jis_notation_writer.h"
#include "input/web_novel_reader.h"
#include "input/zelvane_notation.h"
#include "input/zelvane_notation_reader.h"
#include "platform/encoding.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Japanese text in UTF-16 is mostly ASCII (high byte 00), kana and punctuation (30) and
// full-width forms (FF): the byte order that puts those in the high byte wins.
TextEncoding GuessUtf16ByteOrder(std::string_view start) {
  const auto looksHigh = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x00 || byte == 0x30 || byte == 0xFF;
  };
  std::size_t little = 0;
  std::size_t big = 0;
  for (std::size_t i = 0; i + 1 < start.size(); i += 2) {
    if (looksHigh(start[i + 1])) ++little;
    if (looksHigh(start[i])) ++big;
  }
  return big > little ? TextEncoding::kUtf16BigEndian : TextEncoding::kUtf16LittleEndian;
}

void DetectEncoding(std::string_view start, EncodingChoice choice, InputDetection& detected) {
  const bool utf8Mark = StartsWith(start, kUtf8Mark);
  const bool littleMark = StartsWith(start, kUtf16LittleEndianMark);
  const bool bigMark = StartsWith(start, kUtf16BigEndianMark);
  switch (choice) {
    case EncodingChoice::kShiftJis: detected.encoding = TextEncoding::kShiftJis; return;
    case EncodingChoice::kUtf8:
      detected.encoding = TextEncoding::kUtf8;
      detected.byteOrderMark = utf8Mark;
      return;
    case EncodingChoice::kUtf16:
      detected.byteOrderMark = littleMark || bigMark;
      detected.encoding = littleMark ? TextEncoding::kUtf16LittleEndian
                          : bigMark  ? TextEncoding::kUtf16BigEndian
                                     : GuessUtf16ByteOrder(start);
      return;
    case EncodingChoice::kAuto: break;
  }
  detected.byteOrderMark = utf8Mark || littleMark || bigMark;
  if (utf8Mark) {
    detected.encoding = TextEncoding::kUtf8;
  } else if (littleMark) {
    detected.encoding = TextEncoding::kUtf16LittleEndian;
  } else if (bigMark) {
    detected.encoding = TextEncoding::kUtf16BigEndian;
  } else {
    detected.encoding = LooksLikeUtf8(start) ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
  }
}

std::size_t MarkLength(const InputDetection& detected) {
  if (!detected.byteOrderMark) return 0;
  return detected.encoding == TextEncoding::kUtf8 ? kUtf8Mark.size() : 2;
}

// pixiv's tags: [newpage], [chapter:…], [[rb:…]], [[jumpuri:…]].
bool HoldsPixivTag(std::u32string_view line) {
  if (line.find(U"[newpage]") != std::u32string_view::npos) return true;
  for (const std::u32string_view tag : {U"[chapter:", U"[[rb:", U"[[jumpuri:"}) {
    const std::size_t at = line.find(tag);
    if (at != std::u32string_view::npos && line.find(U']', at + tag.size()) != line.npos) {
      return true;
    }
  }
  return false;
}

// Kakuyomu's emphasis: 《《text》》.
bool HoldsDoubleAngleEmphasis(std::u32string_view line) {
  const std::size_t open = line.find(U"《《");
  return open != std::u32string_view::npos && line.find(U"》》", open + 3) != line.npos;
}

// Gathers the lines of the detection sample.
class SampleLines final : public DecodedTextSink {
 public:
  void Character(char32_t codePoint, std::string_view) override {
    const bool afterCarriageReturn = afterCarriageReturn_;
    afterCarriageReturn_ = codePoint == '\r';
    if (codePoint == '\n' && afterCarriageReturn) return;  // CR LF ends one line, not two
    if (codePoint == '\n' || codePoint == '\r') {
      EndLine();
    } else {
      Add(codePoint);
    }
  }
  void BadBytes(std::string_view) override {
    afterCarriageReturn_ = false;
    Add(U'〓');
  }
  void EndLine() {
    if (HoldsZelvaneNotation(line_)) zelvane_ = true;
    if (HoldsPixivTag(line_)) pixiv_ = true;
    if (HoldsDoubleAngleEmphasis(line_)) kakuyomu_ = true;
    line_.clear();
    evidence_.EndLine();
  }
  // Zelvane's own notation first; then a note or the legend of Aozora Bunko's; then the novel
  // sites' unmistakable marks; then readings after kanji, which Aozora Bunko and the sites share.
  TextNotation notation() const {
    if (zelvane_) return TextNotation::kZelvane;
    if (aozoraNote_) return TextNotation::kAozora;
    if (pixiv_) return TextNotation::kPixiv;
    if (kakuyomu_) return TextNotation::kKakuyomu;
    return aozora_ ? TextNotation::kAozora : TextNotation::kZelvane;
  }

 private:
  void Add(char32_t c) {
    line_ += c;
    const AozoraEvidence::Found found = evidence_.Add(c);
    if (found != AozoraEvidence::Found::kNothing) aozora_ = true;
    if (found == AozoraEvidence::Found::kNote || found == AozoraEvidence::Found::kLegend) {
      aozoraNote_ = true;
    }
  }

  std::u32string line_;
  AozoraEvidence evidence_;
  bool afterCarriageReturn_ = false;
  bool zelvane_ = false;
  bool aozora_ = false;
  bool aozoraNote_ = false;
  bool pixiv_ = false;
  bool kakuyomu_ = false;
};

std::string DescribeBadBytes(std::string_view bytes, TextEncoding encoding) {
  std::string hexes;
  for (const char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, hexes.empty() ? "0x%02X" : " 0x%02X",
                  static_cast<unsigned char>(c));
    hexes += hex;
  }
  std::string_view name = "UTF-16";
  if (encoding == TextEncoding::kShiftJis) name = "Shift-JIS";
  if (encoding == TextEncoding::kUtf8) name = "UTF-8";
  if (bytes.size() == 1) return Tr("byte {} is not valid {}; written as 〓", {hexes, name});
  return Tr("bytes {} are not valid {}; written as 〓", {hexes, name});
}

// The bytes of the first count characters of valid UTF-8.
std::size_t BytesOfCharacters(std::string_view utf8, std::size_t count) {
  std::size_t bytes = 0;
  for (; bytes < utf8.size(); ++bytes) {
    if ((static_cast<unsigned char>(utf8[bytes]) & 0xC0) != 0x80 && count-- == 0) break;
  }
  return bytes;
}

constexpr std::string_view kGetaUtf8 = "\xE3\x80\x93";  // 〓

// The reader of a notation read a line at a time; nothing for Zelvane's own.
std::unique_ptr<NotationLineReader> LineReaderFor(TextNotation notation, TextEventSink& sink,
                                                  ImportWarnings& warnings) {
  switch (notation) {
    case TextNotation::kZelvane: break;
    case TextNotation::kAozora: return std::make_unique<AozoraReader>(sink, warnings);
    case TextNotation::kKakuyomu:
      return std::make_unique<WebNovelReader>(sink, warnings, WebNotation::kKakuyomu);
    case TextNotation::kNarou:
      return std::make_unique<WebNovelReader>(sink, warnings, WebNotation::kNarou);
    case TextNotation::kPixiv:
      return std::make_unique<WebNovelReader>(sink, warnings, WebNotation::kPixiv);
  }
  return nullptr;
}

// Cuts the decoded characters into lines and hands each to the notation's reader.
class Importer final : public DecodedTextSink {
 public:
  // asRead: the Shift-JIS text goes to out as it was read, not here.
  Importer(OutputStream& out, bool asRead, const InputDetection& detected, ImportWarnings& warnings,
           TextEventSink* structure)
      : out_(out),
        detected_(detected),
        warnings_(warnings),
        structure_(structure),
        asRead_(asRead),
        copyBytes_(!asRead && detected.encoding == TextEncoding::kShiftJis &&
                   detected.notation == TextNotation::kZelvane),
        writer_(out, warnings) {
    if (detected.notation != TextNotation::kZelvane) {
      TextEventSink* sink = &writer_;
      if (structure_ != nullptr) {
        both_.Add(writer_);
        both_.Add(*structure_);
        sink = &both_;
      }
      reader_ = LineReaderFor(detected.notation, *sink, warnings_);
    } else if (structure_ != nullptr) {
      // The structure sink is for editions that show every character: the notation as typed.
      asTyped_ = std::make_unique<ZelvaneNotationReader>(*structure_);
    }
  }

  void Characters(std::string_view utf8, std::size_t count) override {
    afterCarriageReturn_ = false;
    while (lineCharacters_ + count >= kLongestLine) {
      const std::size_t taken = kLongestLine - lineCharacters_;
      const std::size_t bytes = BytesOfCharacters(utf8, taken);
      Add(utf8.substr(0, bytes), taken);
      EndLine(false);
      utf8.remove_prefix(bytes);
      count -= taken;
    }
    if (count > 0) Add(utf8, count);
  }

  void ShiftJisCharacters(std::string_view utf8, std::size_t count,
                          std::string_view sjis) override {
    // Only the import writes the Shift-JIS bytes again, and it goes a character at a time.
    if (copyBytes_) {
      DecodedTextSink::ShiftJisCharacters(utf8, count, sjis);
    } else {
      Characters(utf8, count);
    }
  }

  void Character(char32_t codePoint, std::string_view bytes) override {
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (codePoint == '\n') return;  // CR LF: the line ended at the CR
    }
    if (codePoint == '\r' || codePoint == '\n') {
      afterCarriageReturn_ = codePoint == '\r';
      EndLine(true);
      return;
    }
    AppendUtf8(codePoint, line_);
    ++lineCharacters_;
    if (copyBytes_) lineBytes_ += bytes;
    if (lineCharacters_ >= kLongestLine) EndLine(false);
  }

  void BadBytes(std::string_view bytes) override {
    afterCarriageReturn_ = false;
    // Read as it is, the text's bad bytes are the classic editions' blank cells: the check of
    // the Shift-JIS bytes speaks of them, not this.
    if (!asRead_) {
      warnings_.Add({lineNumber_, firstColumn_ + lineCharacters_},
                    [&] { return DescribeBadBytes(bytes, detected_.encoding); });
    }
    line_ += kGetaUtf8;
    ++lineCharacters_;
    if (copyBytes_) lineBytes_ += kGetaMark;
    if (lineCharacters_ >= kLongestLine) EndLine(false);
  }

  void Finish() {
    if (lineCharacters_ > 0) EndLine(false);
    if (reader_) reader_->Finish();
    writer_.Flush();
    if (asTyped_) asTyped_->Finish();
  }

 private:
  void Add(std::string_view utf8, std::size_t count) {
    line_ += utf8;
    lineCharacters_ += count;
    if (copyBytes_) lineBytes_ += utf8;
  }

  // lineEnds false: the line is cut here (too long, or the text ends without a line end).
  void EndLine(bool lineEnds) {
    const SourcePosition start{lineNumber_, firstColumn_};
    if (reader_) {
      reader_->ReadLine(std::string_view(line_), start.line, start.column, lineEnds);
    } else {
      WriteZelvaneLine(start, lineEnds);
    }
    if (lineEnds) {
      ++lineNumber_;
      firstColumn_ = 1;
    } else {
      firstColumn_ += lineCharacters_;
    }
    line_.clear();
    lineCharacters_ = 0;
    lineBytes_.clear();
  }

  void WriteZelvaneLine(SourcePosition start, bool lineEnds) {
    if (asRead_) {
      // The classic text is the input's own bytes.
    } else if (copyBytes_) {
      out_.Write(lineBytes_);
    } else {
      unmappable_.clear();
      const std::string_view sjis = encoder_.Encoded(line_, unmappable_);
      for (const UnmappableCharacter& missing : unmappable_) {
        warnings_.Add({start.line, start.column + missing.index}, [&] {
          return Tr("{} has no Shift-JIS form; written as {}",
                    {NameCharacter(missing.codePoint), missing.writtenAs});
        });
      }
      out_.Write(sjis);
    }
    if (lineEnds && !asRead_) out_.WriteByte('\n');
    if (asTyped_) {
      lineUtf8_ = line_;
      if (lineEnds) lineUtf8_.push_back('\n');
      asTyped_->Feed(lineUtf8_);
    }
  }

  OutputStream& out_;
  const InputDetection& detected_;
  ImportWarnings& warnings_;
  TextEventSink* structure_;
  const bool asRead_;
  const bool copyBytes_;  // imported Shift-JIS in Zelvane's notation: the bytes are the output
  ShiftJisNotationWriter writer_;
  EventsToEach both_;  // the Shift-JIS writer and the caller's sink
  std::unique_ptr<NotationLineReader> reader_;
  std::unique_ptr<ZelvaneNotationReader> asTyped_;
  std::string lineUtf8_;
  ShiftJisEncoder encoder_;

  std::string line_;  // UTF-8
  std::size_t lineCharacters_ = 0;
  std::string lineBytes_;
  std::uint64_t lineNumber_ = 1;
  std::uint64_t firstColumn_ = 1;
  bool afterCarriageReturn_ = false;
  std::vector<UnmappableCharacter> unmappable_;
};

}  // namespace

InputDetection DetectInput(std::string_view start, const ImportOptions& options) {
  InputDetection detected;
  start = start.substr(0, kDetectionSample);
  DetectEncoding(start, options.encoding, detected);
  switch (options.notation) {
    case NotationChoice::kZelvane: detected.notation = TextNotation::kZelvane; return detected;
    case NotationChoice::kAozora: detected.notation = TextNotation::kAozora; return detected;
    case NotationChoice::kKakuyomu: detected.notation = TextNotation::kKakuyomu; return detected;
    case NotationChoice::kNarou: detected.notation = TextNotation::kNarou; return detected;
    case NotationChoice::kPixiv: detected.notation = TextNotation::kPixiv; return detected;
    case NotationChoice::kAuto: break;
  }
  SampleLines lines;
  TextDecoder decoder(detected.encoding);
  decoder.Feed(start.substr(MarkLength(detected)), lines);
  lines.EndLine();  // the sample's last line, whole or cut
  detected.notation = lines.notation();
  return detected;
}

InputDetection DetectInput(InputStream& raw, const ImportOptions& options) {
  std::string start(kDetectionSample, '\0');
  start.resize(raw.ReadBlock(start.data(), start.size()));
  return DetectInput(start, options);
}

ImportResult ReadText(InputStream& raw, const InputDetection& detected,
                      const TextReaders& readers) {
  ImportResult result{detected, ImportWarnings(readers.allWarnings)};
  const bool shiftJis = detected.encoding == TextEncoding::kShiftJis;
  const bool asRead =
      readers.classicAsRead && shiftJis && detected.notation == TextNotation::kZelvane;
  // The design's own text read only for the classic editions: nothing to decode.
  const bool decode = !asRead || readers.events != nullptr;
  class Nowhere final : public ByteSink {
    void Take(std::string_view) override {}
  } nowhere;
  OutputStream discarded;
  if (readers.classic == nullptr) discarded.OpenSink(nowhere, StreamMode::kRaw);
  OutputStream& classic = readers.classic != nullptr ? *readers.classic : discarded;

  Importer importer(classic, asRead, detected, result.warnings, readers.events);
  TextDecoder decoder(detected.encoding);
  std::string block(kDetectionSample, '\0');
  std::size_t skip = MarkLength(detected);
  bool ended = false;
  std::size_t got;
  while (!ended && (got = raw.ReadBlock(block.data(), block.size())) > 0) {
    std::string_view bytes(block.data(), got);
    if (readers.rawBytes) readers.rawBytes(bytes);
    if (asRead) classic.Write(bytes);
    bytes.remove_prefix(std::min(skip, bytes.size()));
    skip -= std::min(skip, got);
    if (shiftJis && readers.endsAt1A) {
      if (const void* end = std::memchr(bytes.data(), 0x1A, bytes.size())) {
        bytes =
            bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data()));
        ended = true;
      }
    }
    if (decode) decoder.Feed(bytes, importer);
  }
  if (decode) {
    decoder.Finish(importer);
    importer.Finish();
  }
  result.warnings.SortByPlace();
  return result;
}

ImportResult ImportText(InputStream& raw, OutputStream& sjis, const ImportOptions& options,
                        TextEventSink* structure) {
  const InputDetection detected = DetectInput(raw, options);
  raw.Seek(0);
  TextReaders readers;
  readers.classic = &sjis;
  readers.events = structure;
  readers.endsAt1A = false;
  return ReadText(raw, detected, readers);
}

OpenedText OpenTextToRead(std::string_view sjisName, const ImportOptions& options,
                          InputStream& raw) {
  OpenedText text;
  if (!raw.Open(sjisName, StreamMode::kRaw)) return text;
  text.opened = true;
  const int first = raw.Read();
  text.empty = first == kEndOfInput;
  raw.PushBack(first);
  if (text.empty) return text;
  text.detected = DetectInput(raw, options);
  raw.Seek(0);
  return text;
}

bool OpenPlainShiftJisText(std::string_view sjisName, InputStream& raw) {
  if (!raw.Open(sjisName, StreamMode::kRaw)) return false;
  const int first = raw.Read();
  if (first == kEndOfInput || first == 0x1A) return false;
  raw.PushBack(first);
  return true;
}

void ReadPlainShiftJisText(InputStream& raw, TextEventSink& events) {
  // The characters as UTF-8, bad bytes as 〓, a block at a time.
  class Gathered final : public DecodedTextSink {
   public:
    void Character(char32_t codePoint, std::string_view) override { AppendUtf8(codePoint, utf8); }
    void BadBytes(std::string_view) override { utf8 += kGetaUtf8; }
    std::string utf8;
  } gathered;
  ZelvaneNotationReader reader(events, /*furigana=*/false);
  TextDecoder decoder(TextEncoding::kShiftJis);
  std::string block(kDetectionSample, '\0');
  for (std::size_t got; (got = raw.ReadBlock(block.data(), block.size())) > 0;) {
    std::string_view bytes(block.data(), got);
    const void* end = std::memchr(bytes.data(), 0x1A, bytes.size());
    if (end != nullptr) {
      bytes =
          bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data()));
    }
    decoder.Feed(bytes, gathered);
    reader.Feed(gathered.utf8);
    gathered.utf8.clear();
    if (end != nullptr) break;
  }
  decoder.Finish(gathered);
  reader.Feed(gathered.utf8);
  reader.Finish();
}

std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name) {
  if (name == "auto") return EncodingChoice::kAuto;
  if (name == "shift-jis") return EncodingChoice::kShiftJis;
  if (name == "utf-8") return EncodingChoice::kUtf8;
  if (name == "utf-16") return EncodingChoice::kUtf16;
  return std::nullopt;
}

std::optional<NotationChoice> ParseNotationChoice(std::string_view name) {
  if (name == "auto") return NotationChoice::kAuto;
  if (name == "zelvane") return NotationChoice::kZelvane;
  if (name == "aozora") return NotationChoice::kAozora;
  if (name == "kakuyomu") return NotationChoice::kKakuyomu;
  if (name == "narou") return NotationChoice::kNarou;
  if (name == "pixiv") return NotationChoice::kPixiv;
  return std::nullopt;
}

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kShiftJis: return "Shift-JIS";
    case TextEncoding::kUtf8: return "UTF-8";
    case TextEncoding::kUtf16LittleEndian: return "UTF-16LE";
    case TextEncoding::kUtf16BigEndian: return "UTF-16BE";
  }
  return "Shift-JIS";
}

std::string_view NotationName(TextNotation notation) {
  switch (notation) {
    case TextNotation::kZelvane: break;
    // Marked: a note names them in the user's language.
    case TextNotation::kAozora: return N_("Aozora Bunko");
    case TextNotation::kKakuyomu: return N_("Kakuyomu");
    case TextNotation::kNarou: return N_("Narou");
    case TextNotation::kPixiv: return "pixiv";
  }
  return "Zelvane";
}

}  // namespace zelvane
