#include "input/character_classes.h"

namespace zelvane {

bool IsBaseKanji(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
         (c >= 0x3400 && c <= 0x4DBF) ||    // extension A
         (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
         (c >= 0x20000 && c <= 0x3FFFF) ||  // planes 2 and 3: extensions B on, compatibility
         c == U'々' || c == U'〆' || c == U'ヶ' || c == U'〇';
}

std::uint8_t BaseClassesOf(char32_t c) {
  if (c == U'ー') return kHiraganaClass | kKatakanaClass;
  if ((c >= 0x3041 && c <= 0x3096) || (c >= 0x309D && c <= 0x309F)) return kHiraganaClass;
  if ((c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FD && c <= 0x30FF) ||
      (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) {
    return kKatakanaClass;
  }
  if ((c >= U'０' && c <= U'９') || (c >= U'Ａ' && c <= U'Ｚ') || (c >= U'ａ' && c <= U'ｚ')) {
    return kFullWidthAlphanumericClass;
  }
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    return kHalfWidthAlphanumericClass;
  }
  // Hyphens and apostrophes hold a Latin word together (butter-cup, don't): its reading is the
  // whole word's, not that of the piece after the last of them.
  if (c == '-' || c == '\'') return kHalfWidthAlphanumericClass;
  if (c == U'’') return kHalfWidthAlphanumericClass | kFullWidthAlphanumericClass;
  if (c >= 0x0370 && c <= 0x03FF) return kGreekClass;
  if (c >= 0x0400 && c <= 0x04FF) return kCyrillicClass;
  return kNoBaseClass;
}

}  // namespace zelvane
