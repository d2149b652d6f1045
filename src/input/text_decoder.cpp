#include "input/text_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "input/shift_jis_encoder.h"
#include "input/utf8_bytes.h"
#include "platform/shift_jis_bytes.h"
#include "platform/transcoder.h"

namespace zelvane {
namespace {

unsigned char ByteAt(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// True when 8 bytes are ASCII characters and none is CR or LF.
bool AreEightPlainAsciiCharacters(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, 8);
  return (word & (kEveryByte * 0x80)) == 0 && !HasZeroByte(word ^ (kEveryByte * '\r')) &&
         !HasZeroByte(word ^ (kEveryByte * '\n'));
}

// Out of line, so that the loop over the common characters keeps its registers.
[[gnu::noinline]] int UncommonSequenceLength(const unsigned char* bytes, std::size_t available,
                                             bool more) {
  return Utf8SequenceLength(bytes, available, more);
}

// A character as UTF-8 (at most three bytes, as code page 932 has nothing beyond the BMP) and
// how many bytes of it there are: 0 for none. Four bytes, copied at once.
struct Utf8Character {
  char bytes[3];
  std::uint8_t length;
};

// Code page 932 as iconv reads it, a character at a time: iconv is asked once for every
// character the table holds, then never again.
class ShiftJisTable {
 public:
  static const ShiftJisTable& Get() {
    static const ShiftJisTable table;
    return table;
  }
  // The character of a byte that is no lead byte; length 0 for one code page 932 leaves empty.
  const Utf8Character& Single(unsigned char byte) const { return single_[byte]; }
  // The character of a lead byte and the byte after it; length 0 for a pair it leaves empty.
  const Utf8Character& Pair(unsigned char lead, unsigned char trail) const {
    return pairs_[static_cast<std::size_t>(rows_[lead]) << 8 | trail];
  }

 private:
  ShiftJisTable() {
    Transcoder iconv("CP932", "UTF-32LE");
    std::string singles;
    for (int byte = 0; byte < 256; ++byte) {
      if (!IsShiftJisLeadByte(static_cast<unsigned char>(byte))) singles += static_cast<char>(byte);
    }
    Convert(iconv, singles, 1, [&](std::size_t i, char32_t c) {
      Set(single_[static_cast<unsigned char>(singles[i])], c);
    });
    std::string pairs;
    for (int lead = 0x80; lead < 256; ++lead) {
      if (!IsShiftJisLeadByte(static_cast<unsigned char>(lead))) continue;
      rows_[static_cast<std::size_t>(lead)] = static_cast<std::uint8_t>(pairs.size() / 512 + 1);
      for (int trail = 0; trail < 256; ++trail) {
        pairs += static_cast<char>(lead);
        pairs += static_cast<char>(trail);
      }
    }
    // Row 0 stays empty, for the bytes that are no lead byte.
    Convert(iconv, pairs, 2, [&](std::size_t i, char32_t c) { Set(pairs_[i + 256], c); });
  }

  static void Set(Utf8Character& character, char32_t c) {
    std::string utf8;
    AppendUtf8(c, utf8);
    if (utf8.size() > sizeof character.bytes) return;
    std::memcpy(character.bytes, utf8.data(), utf8.size());
    character.length = static_cast<std::uint8_t>(utf8.size());
  }

  // Converts units of size bytes each, handing store each unit that is one character.
  template <typename Store>
  static void Convert(Transcoder& iconv, std::string_view units, std::size_t size, Store store) {
    std::vector<char> out(units.size() * 4);
    const auto codePoint = [&](std::size_t at) {
      const auto* b = reinterpret_cast<const unsigned char*>(out.data() + at);
      return b[0] | b[1] << 8 | b[2] << 16 | static_cast<char32_t>(b[3]) << 24;
    };
    std::size_t unit = 0;
    const std::size_t count = units.size() / size;
    while (unit < count) {
      TranscodeStep step = iconv.Convert(units.substr(unit * size), out.data(), out.size());
      if (step.read == step.written / 4 * size) {
        for (std::size_t at = 0; at < step.written; at += 4) store(unit++, codePoint(at));
        if (step.stop != TranscodeStop::kDone) ++unit;  // the unit refused
        continue;
      }
      // Some unit was no single character: this one alone, then the rest again.
      step = iconv.Convert(units.substr(unit * size, size), out.data(), out.size());
      if (step.read == size && step.written == 4) store(unit, codePoint(0));
      ++unit;
    }
  }

  std::array<Utf8Character, 256> single_{};
  std::array<std::uint8_t, 256> rows_{};  // the row in pairs_ of a lead byte; 0 for no lead
  // A row for each of the 60 lead bytes, after row 0.
  std::array<Utf8Character, 61 * 256> pairs_{};
};

}  // namespace

void DecodedTextSink::ShiftJisCharacters(std::string_view utf8, std::size_t,
                                         std::string_view sjis) {
  while (!utf8.empty()) {
    const std::size_t length = Utf8LengthAt(utf8, 0);
    const std::size_t bytes = IsShiftJisLeadByte(static_cast<unsigned char>(sjis[0])) ? 2 : 1;
    Character(CodePointAt(utf8, 0, length), sjis.substr(0, bytes));
    utf8.remove_prefix(length);
    sjis.remove_prefix(bytes);
  }
}

void DecodedTextSink::Characters(std::string_view utf8, std::size_t) {
  while (!utf8.empty()) {
    const std::size_t length = Utf8LengthAt(utf8, 0);
    Character(CodePointAt(utf8, 0, length), utf8.substr(0, length));
    utf8.remove_prefix(length);
  }
}

TextDecoder::TextDecoder(TextEncoding encoding) : encoding_(encoding) {}

void TextDecoder::Feed(std::string_view block, DecodedTextSink& sink) {
  if (block.empty()) return;
  if (!carry_.empty()) {
    // A character is at most four bytes: four more either end the cut one or show it bad.
    const std::size_t taken = std::min<std::size_t>(block.size(), 4);
    const std::string joined = carry_ + std::string(block.substr(0, taken));
    const std::size_t used = Decode(joined, /*more=*/true, sink);
    if (used < carry_.size()) {  // still cut: the block was shorter than four bytes
      carry_ = joined.substr(used);
      return;
    }
    block.remove_prefix(used - carry_.size());
    carry_.clear();
  }
  const std::size_t used = Decode(block, /*more=*/true, sink);
  carry_.assign(block.substr(used));
}

void TextDecoder::Finish(DecodedTextSink& sink) {
  if (!carry_.empty()) Decode(carry_, /*more=*/false, sink);
  carry_.clear();
}

std::size_t TextDecoder::Decode(std::string_view bytes, bool more, DecodedTextSink& sink) {
  switch (encoding_) {
    case TextEncoding::kUtf8: return DecodeUtf8(bytes, more, sink);
    case TextEncoding::kUtf16LittleEndian:
    case TextEncoding::kUtf16BigEndian: return DecodeUtf16(bytes, more, sink);
    case TextEncoding::kShiftJis: break;
  }
  return DecodeShiftJis(bytes, more, sink);
}

std::size_t TextDecoder::DecodeUtf8(std::string_view bytes, bool more, DecodedTextSink& sink) {
  const auto* const first = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = first + bytes.size();
  const unsigned char* p = first;
  const unsigned char* run = p;  // the characters since run go to the sink at once
  std::size_t count = 0;
  const auto offset = [&](const unsigned char* at) { return static_cast<std::size_t>(at - first); };
  const auto endRun = [&] {
    if (p > run) sink.Characters(bytes.substr(offset(run), offset(p) - offset(run)), count);
    count = 0;
  };
  // Characters to read one at a time before the block checks are tried again: where one has
  // just failed (mixed text), the next is likely to fail too.
  int single = 0;
  while (p < end) {
    if (single > 0) {
      --single;
    } else if (end - p >= 24 && AreEightThreeByteCharacters(p)) {
      p += 24;
      count += 8;
      continue;
    } else if (end - p >= 8 && AreEightPlainAsciiCharacters(p)) {
      p += 8;
      count += 8;
      continue;
    } else {
      single = 4;
    }
    const unsigned char lead = *p;
    if (lead < 0x80) {
      if (lead == '\r' || lead == '\n') {
        endRun();
        sink.Character(lead, bytes.substr(offset(p), 1));
        run = ++p;
        continue;
      }
      ++p;
      ++count;
      continue;
    }
    if (end - p >= 3 && IsPlainThreeByteCharacter(p)) {
      p += 3;
      ++count;
      continue;
    }
    const int length = UncommonSequenceLength(p, static_cast<std::size_t>(end - p), more);
    if (length > 0) {
      p += length;
      ++count;
      continue;
    }
    endRun();
    if (length == 0) return offset(p);  // cut by the end of the block
    const auto bad = static_cast<std::size_t>(-length);
    sink.BadBytes(bytes.substr(offset(p), bad));
    p += bad;
    run = p;
  }
  endRun();
  return offset(p);
}

std::size_t TextDecoder::DecodeUtf16(std::string_view bytes, bool more, DecodedTextSink& sink) {
  const bool little = encoding_ == TextEncoding::kUtf16LittleEndian;
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const unsigned char first = ByteAt(bytes, i);
    const unsigned char second = ByteAt(bytes, i + 1);
    return little ? (second << 8 | first) : (first << 8 | second);
  };
  // Written in place: two bytes of UTF-16 are at most three of UTF-8.
  if (run_.size() < bytes.size() / 2 * 3 + 4) run_.resize(bytes.size() / 2 * 3 + 4);
  char* const start = run_.data();
  char* to = start;
  std::size_t count = 0;
  const auto endRun = [&] {
    if (count > 0)
      sink.Characters(std::string_view(start, static_cast<std::size_t>(to - start)), count);
    to = start;
    count = 0;
  };
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  while (pos < size) {
    if (pos + 2 > size) {
      endRun();
      if (more) return pos;
      sink.BadBytes(bytes.substr(pos));
      return size;
    }
    const char32_t unit = unitAt(pos);
    if (unit < 0xD800 || unit > 0xDFFF) {
      if (unit == '\r' || unit == '\n') {
        endRun();
        sink.Character(unit, bytes.substr(pos, 2));
      } else if (unit < 0x80) {
        *to++ = static_cast<char>(unit);
        ++count;
      } else if (unit < 0x800) {
        to[0] = static_cast<char>(0xC0 | unit >> 6);
        to[1] = static_cast<char>(0x80 | (unit & 0x3F));
        to += 2;
        ++count;
      } else {
        to[0] = static_cast<char>(0xE0 | unit >> 12);
        to[1] = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
        to[2] = static_cast<char>(0x80 | (unit & 0x3F));
        to += 3;
        ++count;
      }
      pos += 2;
      continue;
    }
    if (unit >= 0xDC00) {  // a low surrogate with no high one before it
      endRun();
      sink.BadBytes(bytes.substr(pos, 2));
      pos += 2;
      continue;
    }
    if (pos + 4 > size) {
      endRun();
      if (more) return pos;
      sink.BadBytes(bytes.substr(pos, 2));
      pos += 2;
      continue;
    }
    const char32_t low = unitAt(pos + 2);
    if (low < 0xDC00 || low > 0xDFFF) {
      endRun();
      sink.BadBytes(bytes.substr(pos, 2));
      pos += 2;
      continue;
    }
    const char32_t codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    to[0] = static_cast<char>(0xF0 | codePoint >> 18);
    to[1] = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    to[2] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    to[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    to += 4;
    ++count;
    pos += 4;
  }
  endRun();
  return pos;
}

// The characters between line ends and bad bytes go on as one run, in UTF-8 and as they were.
std::size_t TextDecoder::DecodeShiftJis(std::string_view bytes, bool more, DecodedTextSink& sink) {
  const ShiftJisTable& table = ShiftJisTable::Get();
  // A byte of Shift-JIS is at most three of UTF-8 (half-width katakana).
  if (run_.size() < bytes.size() * 3 + 8) run_.resize(bytes.size() * 3 + 8);
  char* const start = run_.data();
  const auto* const first = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = first + bytes.size();
  const auto offset = [&](const unsigned char* at) { return static_cast<std::size_t>(at - first); };
  const unsigned char* p = first;
  while (p < end) {
    // The characters up to the next line end, bad byte or the end, with no call in between.
    const unsigned char* const run = p;
    char* to = start;
    std::size_t count = 0;
    while (p < end) {
      const unsigned char lead = *p;
      const Utf8Character* c;
      if (IsShiftJisLeadByte(lead)) {
        if (end - p < 2 || (c = &table.Pair(lead, p[1]))->length == 0) break;
        p += 2;
      } else if (lead < 0x80) {
        if (lead == '\r' || lead == '\n') break;
        if (end - p >= 8 && AreEightPlainAsciiCharacters(p)) {
          std::memcpy(to, p, 8);
          to += 8;
          p += 8;
          count += 8;
          continue;
        }
        *to++ = static_cast<char>(lead);
        ++p;
        ++count;
        continue;
      } else if ((c = &table.Single(lead))->length == 0) {
        break;
      } else {
        ++p;
      }
      // The run has room for all four bytes.
      std::memcpy(to, c, sizeof *c);
      to += c->length;
      ++count;
    }
    if (count > 0) {
      sink.ShiftJisCharacters(std::string_view(start, static_cast<std::size_t>(to - start)), count,
                              bytes.substr(offset(run), offset(p) - offset(run)));
    }
    if (p == end) break;
    const unsigned char lead = *p;
    if (lead == '\r' || lead == '\n') {
      sink.Character(lead, bytes.substr(offset(p), 1));
      ++p;
      continue;
    }
    std::size_t length = 1;
    if (IsShiftJisLeadByte(lead)) {
      if (end - p < 2 && more) return offset(p);  // cut by the end of the block
      // A lead byte with a byte of the trail range is one character code page 932 leaves
      // empty; with any other byte it stands alone.
      if (end - p >= 2 && IsShiftJisTrailByte(p[1])) length = 2;
    }
    sink.BadBytes(bytes.substr(offset(p), length));
    p += length;
  }
  return offset(p);
}

}  // namespace zelvane
