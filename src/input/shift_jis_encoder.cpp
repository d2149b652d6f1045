#include "input/shift_jis_encoder.h"

#include <cstdio>

namespace zelvane {
namespace {

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

char32_t DecodeUtf8At(std::string_view utf8, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  char32_t codePoint = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length && at + k < utf8.size(); ++k) {
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
  }
  return codePoint;
}

}  // namespace

ShiftJisEncoder::ShiftJisEncoder() : toShiftJis_("UTF-8", "CP932") {}

void ShiftJisEncoder::Encode(std::string_view utf8, std::string& out,
                             std::vector<UnmappableCharacter>& unmappable) {
  std::size_t pos = 0;
  std::size_t counted = 0;  // bytes of utf8 whose characters are in index
  std::size_t index = 0;
  while (pos < utf8.size()) {
    // Shift-JIS never takes more bytes than UTF-8 for the same characters.
    const std::size_t start = out.size();
    const std::size_t room = utf8.size() - pos + 2;
    out.resize(start + room);
    const TranscodeStep step = toShiftJis_.Convert(utf8.substr(pos), out.data() + start, room);
    out.resize(start + step.written);
    pos += step.read;
    if (step.stop == TranscodeStop::kDone) break;
    if (step.stop == TranscodeStop::kOutputFull) continue;
    // Refused (or cut, which valid UTF-8 never is): one 〓 for the character.
    for (; counted < pos; ++counted) {
      if ((static_cast<unsigned char>(utf8[counted]) & 0xC0) != 0x80) ++index;
    }
    const std::size_t length = Utf8Length(static_cast<unsigned char>(utf8[pos]));
    unmappable.push_back({index, DecodeUtf8At(utf8, pos, length)});
    out += kGetaMark;
    pos += length;
  }
}

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | codePoint >> 6);
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | codePoint >> 12);
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | codePoint >> 18);
    out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string Utf8Of(char32_t codePoint) {
  std::string text;
  AppendUtf8(codePoint, text);
  return text;
}

std::string NameCharacter(char32_t codePoint) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  // A control character is named by its code alone: shown raw it would garble the message.
  if (codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0)) return code;
  return std::string(code) + " " + Utf8Of(codePoint);
}

}  // namespace zelvane
