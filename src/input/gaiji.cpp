#include "input/gaiji.h"

#include <vector>

namespace zelvane {
namespace {

// A digit 0..9 in either width, or -1.
int DigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= U'０' && c <= U'９') return static_cast<int>(c - U'０');
  return -1;
}

int HexValue(char32_t c) {
  if (const int digit = DigitValue(c); digit >= 0) return digit;
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= U'Ａ' && c <= U'Ｆ') return static_cast<int>(c - U'Ａ' + 10);
  if (c >= U'ａ' && c <= U'ｆ') return static_cast<int>(c - U'ａ' + 10);
  return -1;
}

bool IsHyphen(char32_t c) {
  return c == '-' || c == U'－' || c == U'‐' || c == U'−';
}

// Reads a number of 1..maxDigits digits at text[at]; -1 when there is none.
int ReadNumber(std::u32string_view text, std::size_t& at, std::size_t maxDigits) {
  int value = 0;
  std::size_t digits = 0;
  while (at < text.size() && digits < maxDigits && DigitValue(text[at]) >= 0) {
    value = value * 10 + DigitValue(text[at]);
    ++at;
    ++digits;
  }
  return digits == 0 ? -1 : value;
}

struct PlaneRowCell {
  int plane = 0;
  int row = 0;
  int cell = 0;
};

// "1-84-77", after an optional 第3水準 / 第4水準.
std::optional<PlaneRowCell> ReadPlaneRowCell(std::u32string_view part) {
  constexpr std::u32string_view kLevelEnd = U"水準";
  if (!part.empty() && part.front() == U'第') {
    const std::size_t end = part.find(kLevelEnd);
    if (end == std::u32string_view::npos) return std::nullopt;
    part.remove_prefix(end + kLevelEnd.size());
  }
  std::size_t at = 0;
  PlaneRowCell code;
  code.plane = ReadNumber(part, at, 1);
  if (code.plane < 1 || code.plane > 2 || at >= part.size() || !IsHyphen(part[at++])) {
    return std::nullopt;
  }
  code.row = ReadNumber(part, at, 2);
  if (code.row < 1 || code.row > 94 || at >= part.size() || !IsHyphen(part[at++])) {
    return std::nullopt;
  }
  code.cell = ReadNumber(part, at, 2);
  if (code.cell < 1 || code.cell > 94 || at != part.size()) return std::nullopt;
  return code;
}

// "U+5466".
std::optional<char32_t> ReadCodePoint(std::u32string_view part) {
  if (part.size() < 3 || (part[0] != 'U' && part[0] != 'u' && part[0] != U'Ｕ') ||
      (part[1] != '+' && part[1] != U'＋')) {
    return std::nullopt;
  }
  if (part.size() > 2 + 6) return std::nullopt;
  char32_t value = 0;
  for (std::size_t i = 2; i < part.size(); ++i) {
    const int digit = HexValue(part[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  if (part.size() < 2 + 4 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ||
      value < 0x20) {  // a control character is no character a note stands for
    return std::nullopt;
  }
  return value;
}

// The parts of a note between its "、", not counting those inside 「」.
void SplitParts(std::u32string_view note, std::vector<std::u32string_view>& parts) {
  parts.clear();
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < note.size(); ++i) {
    if (note[i] == U'「') ++depth;
    if (note[i] == U'」' && depth > 0) --depth;
    if (note[i] == U'、' && depth == 0) {
      parts.push_back(note.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(note.substr(start));
}

}  // namespace

GaijiReader::GaijiReader() : fromJisX0213_("EUC-JISX0213", "UTF-32LE") {}

GaijiCharacter GaijiReader::Read(std::u32string_view note) {
  GaijiCharacter gaiji;
  Read(note, gaiji);
  return gaiji;
}

void GaijiReader::Read(std::u32string_view note, GaijiCharacter& gaiji) {
  SplitParts(note, parts_);
  gaiji.description = parts_.front();
  gaiji.character.clear();
  for (std::size_t i = 1; i < parts_.size() && gaiji.character.empty(); ++i) {
    if (const auto code = ReadPlaneRowCell(parts_[i])) {
      if (auto character = JisX0213Character(code->plane, code->row, code->cell)) {
        gaiji.character = std::move(*character);
      }
    } else if (const auto codePoint = ReadCodePoint(parts_[i])) {
      gaiji.character.assign(1, *codePoint);
    }
  }
}

std::optional<std::u32string> GaijiReader::JisX0213Character(int plane, int row, int cell) {
  if (plane < 1 || plane > 2 || row < 1 || row > 94 || cell < 1 || cell > 94) return std::nullopt;
  std::string euc;
  if (plane == 2) euc += '\x8F';
  euc += static_cast<char>(0xA0 + row);
  euc += static_cast<char>(0xA0 + cell);
  char out[32];
  TranscodeStep step = fromJisX0213_.Convert(euc, out, sizeof out);
  std::size_t written = step.written;
  const bool whole = step.stop == TranscodeStop::kDone && step.read == euc.size();
  const TranscodeStep held = fromJisX0213_.Finish(out + written, sizeof out - written);
  written += held.written;
  if (!whole || held.stop != TranscodeStop::kDone || written == 0) return std::nullopt;
  std::u32string character;
  for (std::size_t i = 0; i + 4 <= written; i += 4) {
    const auto* unit = reinterpret_cast<const unsigned char*>(out + i);
    character += static_cast<char32_t>(unit[0] | unit[1] << 8 | unit[2] << 16 |
                                       static_cast<char32_t>(unit[3]) << 24);
  }
  return character;
}

}  // namespace zelvane
