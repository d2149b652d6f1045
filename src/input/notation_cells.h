#pragma once
// Counting the cells of a furigana notation's base or reading exactly as the composers lay them
// out: a double-byte character takes a cell, two single-byte characters in a row share one
// (unless the second is "(", ":" or ")"), a byte that is no character (0x80, 0xFD..0xFF) is a
// blank cell, and control bytes take none. A notation holds at most kLongestRubyBase cells of
// base, and at most kRubyCellsPerBaseCell reading cells for each base cell.
#include <string_view>

#include "platform/shift_jis_bytes.h"

namespace zelvane {

inline constexpr int kLongestRubyBase = 10;
inline constexpr int kRubyCellsPerBaseCell = 3;

//   NotationCellCounter count;
//   for (char c : std::string_view("ab\x8A\xBF")) count.Add(c);  // "ab漢": count.cells() == 2
class NotationCellCounter {
 public:
  void Add(char byte) {
    const auto c = static_cast<unsigned char>(byte);
    if (trailNext_) {  // whatever it is, it ends the double-byte character
      trailNext_ = false;
      return;
    }
    if (partnerNext_) {
      partnerNext_ = false;
      if (IsSingleByteCharacter(c) && c != '(' && c != ':' && c != ')') return;
    }
    if (c < 0x20) return;
    ++cells_;
    if (IsSingleByteCharacter(c)) {
      partnerNext_ = true;
    } else if (IsShiftJisLeadByte(c)) {
      trailNext_ = true;
    }
  }
  int cells() const { return cells_; }

 private:
  int cells_ = 0;
  bool partnerNext_ = false;  // a single-byte character may take the next byte as its partner
  bool trailNext_ = false;
};

// The cells of Shift-JIS bytes: NotationCells("ab\x8A\xBF") == 2.
inline int NotationCells(std::string_view sjis) {
  NotationCellCounter count;
  for (const char c : sjis) count.Add(c);
  return count.cells();
}

}  // namespace zelvane
