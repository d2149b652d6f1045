#pragma once
// Zelvane's own furigana notation, (base:reading), as the composers lay it out, found in Unicode
// text: to tell a text in it from one in Aozora Bunko notation. (ZelvaneNotationReader reads the
// notation as typed, for the editions that show every character.)
#include <string_view>

namespace zelvane {

// True when line holds a notation as the composers lay one out and the importer writes it: "("
// then a base of 1 to 10 cells without "(", ":", ")", then ":", a reading without "(" and ")",
// and ")" on the same line.
//   HoldsZelvaneNotation(U"(漢字:かんじ)") == true; HoldsZelvaneNotation(U"(注) 本文") == false
bool HoldsZelvaneNotation(std::u32string_view line);

// The cells of Unicode text as the composers count its Shift-JIS form (see notation_cells.h).
int NotationCellsOf(std::u32string_view text);

}  // namespace zelvane
