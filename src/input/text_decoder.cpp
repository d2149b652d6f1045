#include "input/text_decoder.h"

#include <algorithm>

namespace zelvane {
namespace {

constexpr bool IsShiftJisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsShiftJisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

unsigned char ByteAt(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

}  // namespace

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
    case TextEncoding::kUtf8:
      return DecodeUtf8(bytes, more, sink);
    case TextEncoding::kUtf16LittleEndian:
    case TextEncoding::kUtf16BigEndian:
      return DecodeUtf16(bytes, more, sink);
    case TextEncoding::kShiftJis:
      break;
  }
  return DecodeShiftJis(bytes, more, sink);
}

std::size_t TextDecoder::DecodeUtf8(std::string_view bytes, bool more, DecodedTextSink& sink) {
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  while (pos < size) {
    const unsigned char lead = ByteAt(bytes, pos);
    if (lead < 0x80) {
      sink.Character(lead, bytes.substr(pos, 1));
      ++pos;
      continue;
    }
    // Continuation bytes needed, and the range the first of them must fall in (which rules out
    // overlong forms, surrogates and code points beyond U+10FFFF).
    std::size_t need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      codePoint = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      codePoint = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      sink.BadBytes(bytes.substr(pos, 1));
      ++pos;
      continue;
    }
    std::size_t good = 1;  // bytes of a valid start so far
    while (good <= need) {
      if (pos + good >= size) break;
      const unsigned char next = ByteAt(bytes, pos + good);
      if (next < low || next > high) break;
      codePoint = (codePoint << 6) | (next & 0x3F);
      low = 0x80;
      high = 0xBF;
      ++good;
    }
    if (good == need + 1) {
      sink.Character(codePoint, bytes.substr(pos, good));
    } else if (pos + good >= size && more) {
      return pos;  // cut by the end of the block
    } else {
      sink.BadBytes(bytes.substr(pos, good));
    }
    pos += good;
  }
  return pos;
}

std::size_t TextDecoder::DecodeUtf16(std::string_view bytes, bool more, DecodedTextSink& sink) {
  const bool little = encoding_ == TextEncoding::kUtf16LittleEndian;
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const unsigned char first = ByteAt(bytes, i);
    const unsigned char second = ByteAt(bytes, i + 1);
    return little ? (second << 8 | first) : (first << 8 | second);
  };
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  while (pos < size) {
    if (pos + 2 > size) {
      if (more) return pos;
      sink.BadBytes(bytes.substr(pos));
      return size;
    }
    const char32_t unit = unitAt(pos);
    if (unit < 0xD800 || unit > 0xDFFF) {
      sink.Character(unit, bytes.substr(pos, 2));
      pos += 2;
      continue;
    }
    if (unit >= 0xDC00) {  // a low surrogate with no high one before it
      sink.BadBytes(bytes.substr(pos, 2));
      pos += 2;
      continue;
    }
    if (pos + 4 > size) {
      if (more) return pos;
      sink.BadBytes(bytes.substr(pos, 2));
      pos += 2;
      continue;
    }
    const char32_t low = unitAt(pos + 2);
    if (low < 0xDC00 || low > 0xDFFF) {
      sink.BadBytes(bytes.substr(pos, 2));
      pos += 2;
      continue;
    }
    sink.Character(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), bytes.substr(pos, 4));
    pos += 4;
  }
  return pos;
}

// iconv converts each run up to a byte it refuses; the characters of the run are found again by
// their lead bytes, one code point each.
std::size_t TextDecoder::DecodeShiftJis(std::string_view bytes, bool more,
                                        DecodedTextSink& sink) {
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
      const char32_t codePoint = unit[0] | unit[1] << 8 | unit[2] << 16 |
                                 static_cast<char32_t>(unit[3]) << 24;
      const std::size_t length = IsShiftJisLead(ByteAt(bytes, pos)) && pos + 1 < end ? 2 : 1;
      sink.Character(codePoint, bytes.substr(pos, length));
      pos += length;
    }
    pos = end;
    switch (step.stop) {
      case TranscodeStop::kDone:
      case TranscodeStop::kOutputFull:
        break;
      case TranscodeStop::kIncomplete:
        if (pos + 1 < size) break;  // cut by the run, not by the bytes: the next run holds it
        if (more) return pos;
        sink.BadBytes(bytes.substr(pos, 1));
        ++pos;
        break;
      case TranscodeStop::kInvalid: {
        // A lead byte with a byte of the trail range is one character code page 932 leaves
        // empty; with any other byte it stands alone.
        const std::size_t length = IsShiftJisLead(ByteAt(bytes, pos)) && pos + 1 < size &&
                                           IsShiftJisTrail(ByteAt(bytes, pos + 1))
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
