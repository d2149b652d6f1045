#pragma once
// A deterministic Japanese text for benchmarks: kanji, kana, punctuation, brackets, ruby
// notations, ASCII, long and short lines, in Shift-JIS.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/encoding.h"

namespace zelvane::bench {

inline std::string GenerateJapaneseText(std::size_t bytes) {
  static const char* const kPieces[] = {
      "港の北の岬に、古い灯台が立っている。",
      "「今夜も海は静かですね」",
      "(灯台守:とうだいもり)は小さくうなずいた。",
      "白い(壁:かべ)は潮風に(削:けず)られ、",
      "（括弧の中）と『二重鉤括弧』、〈山括弧〉。",
      "――一九六三年十月三日、晴れ……",
      "Zelvane 1.0 converts ASCII too: a<b & c>d. ",
      "ｶﾀｶﾅ",
      "\t字下げ",
      "→↑←↓＝－～",
      "(承:うけたまわ)る",
  };
  std::vector<std::string> pieces;
  for (const char* piece : kPieces) pieces.push_back(*Utf8ToSjis(piece));
  std::string text;
  text.reserve(bytes + 256);
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 16;
  };
  while (text.size() < bytes) {
    const unsigned line_pieces = next() % 12;  // 0 gives a blank line, 11 a long one
    for (unsigned i = 0; i < line_pieces; ++i) text += pieces[next() % pieces.size()];
    text += "\r\n";
    if (next() % 200 == 0) text += "\f";
  }
  return text;
}

}  // namespace zelvane::bench
