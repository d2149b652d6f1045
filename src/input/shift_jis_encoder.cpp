#include "input/shift_jis_encoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zelvane {

std::string_view UnaccentedLetters(char32_t codePoint) {
  // U+00C0 to U+00FF, × and ÷ (which Shift-JIS holds) as nothing.
  static constexpr std::string_view kLatin1[64] = {
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
      "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
      "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};
  if (codePoint >= 0xC0 && codePoint <= 0xFF) return kLatin1[codePoint - 0xC0];
  switch (codePoint) {
    case 0xA1: return "!";  // ¡
    case 0xBF: return "?";  // ¿
    case 0x100: return "A";
    case 0x101: return "a";
    case 0x112: return "E";
    case 0x113: return "e";
    case 0x12A: return "I";
    case 0x12B: return "i";
    case 0x14C: return "O";
    case 0x14D: return "o";
    case 0x152: return "OE";
    case 0x153: return "oe";
    case 0x16A: return "U";
    case 0x16B: return "u";
    default: return {};
  }
}
ShiftJisEncoder::ShiftJisEncoder()
    : toShiftJis_("UTF-8", "CP932"), forms_(std::make_unique<std::uint16_t[]>(kKept)) {}

ShiftJisEncoder::~ShiftJisEncoder() = default;

std::size_t ShiftJisEncoder::Convert(char32_t codePoint, char* sjis) {
  std::string utf8;
  AppendUtf8(codePoint, utf8);
  const TranscodeStep step = toShiftJis_.Convert(utf8, sjis, 16);
  if (step.stop != TranscodeStop::kDone || step.read != utf8.size()) return 0;
  return step.written;
}

std::uint16_t ShiftJisEncoder::Ask(char32_t codePoint) {
  char sjis[16];
  const std::size_t length = Convert(codePoint, sjis);
  std::uint16_t form = kRefused;
  if (length > 0) {
    form = CodeOf(std::string_view(sjis, length));
    // What the kept codes cannot tell apart is asked for again each time.
    if (form == 0 || (length == 2 && (form < 0x0200 || form >= kAskEachTime))) form = kAskEachTime;
  }
  if (codePoint < kKept) forms_[codePoint] = form;
  return form;
}

void ShiftJisEncoder::Grow(std::size_t size, std::size_t kept) {
  if (size <= roomSize_) return;
  const std::size_t grown = std::max(size, 2 * roomSize_);
  auto room = std::unique_ptr<char[]>(new char[grown]);
  if (kept > 0) std::memcpy(room.get(), room_.get(), kept);
  room_ = std::move(room);
  roomSize_ = grown;
}

// Returns the length of the form written at room_.
std::size_t ShiftJisEncoder::EncodeInto(std::string_view utf8,
                                        std::vector<UnmappableCharacter>& unmappable,
                                        const EncodeRules& rules) {
  // Held here: the bytes written through `to` could be anything as far as the compiler knows.
  const std::uint64_t fullWidth[2] = {rules.fullWidth_[0], rules.fullWidth_[1]};
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  // A character takes at most two bytes here, so twice its UTF-8 bytes and one more; what iconv
  // gives beyond that is asked room for on its own.
  Grow(2 * utf8.size() + 1, 0);
  char* to = room_.get();
  std::uint16_t* const forms = forms_.get();
  std::size_t index = 0;
  for (; p < end; ++index) {
    // Runs of three-byte characters of two-byte forms, most of a Japanese text, go round here.
    while (end - p >= 3 && (*p & 0xF0) == 0xE0) {
      const char32_t codePoint = (*p & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      const std::uint16_t form = forms[codePoint];
      if (form < 0x0200 || form >= kAskEachTime) break;
      to[0] = static_cast<char>(form >> 8);
      to[1] = static_cast<char>(form & 0xFF);
      to += 2;
      p += 3;
      ++index;
    }
    if (p == end) break;
    const unsigned char lead = *p;
    char32_t codePoint;
    if (lead >= 0xE0 && lead < 0xF0 && end - p >= 3) {
      codePoint = (lead & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      p += 3;
    } else if (lead < 0x80) {
      codePoint = lead;
      ++p;
      if ((fullWidth[lead / 64] >> (lead % 64) & 1) != 0) codePoint = lead - 0x20 + 0xFF00;
    } else {
      std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (length > static_cast<std::size_t>(end - p)) length = static_cast<std::size_t>(end - p);
      codePoint = lead & (0x3F >> (length - 1));
      for (std::size_t k = 1; k < length; ++k) codePoint = codePoint << 6 | (p[k] & 0x3F);
      p += length;
    }

    std::uint16_t form = codePoint < kKept ? forms[codePoint] : 0;
    if (form == 0) form = Ask(codePoint);
    if (form < 0x0200) {
      *to++ = static_cast<char>(form & 0xFF);
      continue;
    }
    if (form < kAskEachTime) {
      to[0] = static_cast<char>(form >> 8);
      to[1] = static_cast<char>(form & 0xFF);
      to += 2;
      continue;
    }
    char sjis[16];
    std::size_t length = form == kRefused ? 0 : Convert(codePoint, sjis);
    if (const std::string_view letters = UnaccentedLetters(codePoint);
        length == 0 && !letters.empty()) {
      unmappable.push_back({index, codePoint, letters});
      letters.copy(sjis, letters.size());
      length = letters.size();
    } else if (length == 0) {
      unmappable.push_back({index, codePoint});
      std::memcpy(sjis, kGetaMark.data(), kGetaMark.size());
      length = kGetaMark.size();
    }
    const std::size_t written = static_cast<std::size_t>(to - room_.get());
    Grow(written + length + 2 * static_cast<std::size_t>(end - p) + 1, written);
    to = room_.get() + written;
    std::memcpy(to, sjis, length);
    to += length;
  }
  return static_cast<std::size_t>(to - room_.get());
}

std::string_view ShiftJisEncoder::Encoded(std::string_view utf8,
                                          std::vector<UnmappableCharacter>& unmappable,
                                          const EncodeRules& rules) {
  const std::size_t length = EncodeInto(utf8, unmappable, rules);
  return std::string_view(room_.get(), length);
}

void ShiftJisEncoder::Encode(std::string_view utf8, std::string& out,
                             std::vector<UnmappableCharacter>& unmappable,
                             const EncodeRules& rules) {
  out += Encoded(utf8, unmappable, rules);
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
