#pragma once
// The classes of characters that make the base text of a reading written without ｜: the run of
// kanji right before 《, or else the run of the class of the character right before it.
#include <cstdint>

namespace zelvane {

// Kanji as a base takes them: CJK ideographs of every block (the extensions and the
// compatibility ideographs too), 々, 〆, ヶ and 〇.
bool IsBaseKanji(char32_t c);

// The other classes a base may run over, as bits: ー belongs to both kana classes.
enum BaseClass : std::uint8_t {
  kNoBaseClass = 0,
  kHiraganaClass = 1 << 0,
  kKatakanaClass = 1 << 1,
  kFullWidthAlphanumericClass = 1 << 2,  // Ａ-Ｚ ａ-ｚ ０-９, ’
  kHalfWidthAlphanumericClass = 1 << 3,  // A-Z a-z 0-9, - ' ’
  kGreekClass = 1 << 4,
  kCyrillicClass = 1 << 5,
};
// A class is asked of one character at a time, so a hyphen or an apostrophe joins the run
// wherever it stands in it, at its ends too.
// BaseClassesOf(U'あ') == kHiraganaClass; BaseClassesOf(U'、') == kNoBaseClass
std::uint8_t BaseClassesOf(char32_t c);

}  // namespace zelvane
