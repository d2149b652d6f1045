#include "input/text_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "input/shift_jis_encoder.h"
#include "input/utf8_bytes.h"
#include "platform/shift_jis_bytes.h"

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

}  // namespace

void DecodedTextSink::Characters(std::string_view utf8, std::size_t) {
  while (!utf8.empty()) {
    const std::size_t length = Utf8LengthAt(utf8, 0);
    Character(CodePointAt(utf8, 0, length), utf8.substr(0, length));
    utf8.remove_prefix(length);
  }
}

TextDecoder::TextDecoder(TextEncoding encoding)
    : encoding_(encoding), fromShiftJis_("CP932", "UTF-32LE") {}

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

// iconv converts each run up to a byte it refuses; the characters of the run are found again by
// their lead bytes, one code point each.
std::size_t TextDecoder::DecodeShiftJis(std::string_view bytes, bool more, DecodedTextSink& sink) {
  constexpr std::size_t kRun = 1 << 14;  // bytes converted at once: at most 64 KiB of code points
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  while (pos < size) {
    const std::size_t run = std::min(size - pos, kRun);
    const std::size_t capacity = 4 * run;
    if (codePoints_.size() < capacity) codePoints_.resize(capacity);
    const TranscodeStep step =
        fromShiftJis_.Convert(bytes.substr(pos, run), codePoints_.data(), capacity);
    const std::size_t end = pos + step.read;
    for (std::size_t i = 0; i + 4 <= step.written && pos < end; i += 4) {
      const auto* unit = reinterpret_cast<const unsigned char*>(codePoints_.data() + i);
      const char32_t codePoint =
          unit[0] | unit[1] << 8 | unit[2] << 16 | static_cast<char32_t>(unit[3]) << 24;
      const std::size_t length = IsShiftJisLeadByte(ByteAt(bytes, pos)) && pos + 1 < end ? 2 : 1;
      sink.Character(codePoint, bytes.substr(pos, length));
      pos += length;
    }
    pos = end;
    switch (step.stop) {
      case TranscodeStop::kDone:
      case TranscodeStop::kOutputFull: break;
      case TranscodeStop::kIncomplete:
        if (pos + 1 < size) break;  // cut by the run, not by the bytes: the next run holds it
        if (more) return pos;
        sink.BadBytes(bytes.substr(pos, 1));
        ++pos;
        break;
      case TranscodeStop::kInvalid: {
        // A lead byte with a byte of the trail range is one character code page 932 leaves
        // empty; with any other byte it stands alone.
        const std::size_t length = IsShiftJisLeadByte(ByteAt(bytes, pos)) && pos + 1 < size &&
                                           IsShiftJisTrailByte(ByteAt(bytes, pos + 1))
                                       ? 2
                                       : 1;
        sink.BadBytes(bytes.substr(pos, length));
        pos += length;
        break;
      }
    }
  }
  return pos;
}

}  // namespace zelvane
