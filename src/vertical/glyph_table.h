#pragma once
// The vertical glyph table: horizontal marks (first byte 0x81) and the cell bytes that look right
// in a vertical column, with the line-break class the composers apply.
#include <array>

namespace zelvane {

enum LineBreakClass : int {
  kNoBreakClass = 0,
  kClosingMark = 1,  // may hang below a full column
  kOpeningMark = 2,  // never stands in the last row of a column
};

struct VerticalGlyphRow {
  int key;       // second byte of the character; its first byte is always 0x81
  int bytes[4];  // replacement cell bytes
  int lineBreakClass;
};

// Rows from this one on replace the whole cell; rows before it only its middle two bytes.
constexpr int kFirstWholeCellRow = 18;
constexpr int kVerticalGlyphRows = 41;

// 41 rows and the end marker (key 0). The row order decides the placement.
extern const std::array<VerticalGlyphRow, kVerticalGlyphRows + 1> kVerticalGlyphTable;

// Fills cell with the four cell bytes and lineBreakClass with the class of the character
// (first, second); returns 1 for a whole-cell glyph, 0 for a centred one. A character not in the
// table comes back as (first, second, 0x20, 0x20), class 0, centred.
// LookupVerticalGlyph(0x81, 0x41, cell, c) == 1, cell {0x20, 0x20, 0x81, 0x4D}, c == kClosingMark
int LookupVerticalGlyph(int first, int second, int cell[4], int& lineBreakClass);

}  // namespace zelvane
