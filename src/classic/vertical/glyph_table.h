#pragma once
// The vertical glyph table: horizontal marks (first byte 0x81) and the cell bytes that look right
// in a vertical column, with the line-break class the composers apply.
#include <array>
#include <cstddef>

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
// Key, replacement bytes, class. Beside each row: the character and what the cell shows.
inline constexpr std::array<VerticalGlyphRow, kVerticalGlyphRows + 1> kVerticalGlyphTable = {{
    // Centred glyphs: only the first two replacement bytes are used.
    {0x46, {0x81, 0x64, 0x20, 0x20}, 0},  // 0  ： -> ‥
    {0x5B, {0x81, 0x62, 0x20, 0x20}, 0},  // 1  ー -> ｜
    {0x5C, {0x81, 0x62, 0x20, 0x20}, 0},  // 2  ― -> ｜
    {0x5D, {0x82, 0x8C, 0x20, 0x20}, 0},  // 3  ‐ -> ｌ
    {0x60, {0x81, 0x62, 0x20, 0x20}, 0},  // 4  ～ -> ｜
    {0x63, {0x81, 0x46, 0x20, 0x20}, 0},  // 5  … -> ：
    {0x64, {0x81, 0x46, 0x20, 0x20}, 0},  // 6  ‥ -> ：
    {0x7C, {0x81, 0x62, 0x20, 0x20}, 0},  // 7  － -> ｜
    {0x83, {0x81, 0xC8, 0x20, 0x20}, 0},  // 8  ＜ -> ∧
    {0x84, {0x81, 0xC9, 0x20, 0x20}, 0},  // 9  ＞ -> ∨
    {0x81, {0x81, 0x61, 0x20, 0x20}, 0},  // 10 ＝ -> ∥
    {0xA8, {0x81, 0xAB, 0x20, 0x20}, 0},  // 11 → -> ↓
    {0xA9, {0x81, 0xAA, 0x20, 0x20}, 0},  // 12 ← -> ↑
    {0xAA, {0x81, 0xA8, 0x20, 0x20}, 0},  // 13 ↑ -> →
    {0xAB, {0x81, 0xA9, 0x20, 0x20}, 0},  // 14 ↓ -> ←
    {0x44, {0x81, 0x45, 0x20, 0x20}, 0},  // 15 ． -> ・
    {0x71, {0x81, 0xC8, 0x84, 0xAD}, 2},  // 16 〈 -> ∧ (┓ never read)
    {0x72, {0x81, 0xC9, 0x84, 0xAE}, 1},  // 17 〉 -> ∨ (┛ never read)
    // Whole-cell glyphs: all four replacement bytes are used.
    {0x41, {0x20, 0x20, 0x81, 0x4D}, 1},  // 18 、 -> "  ｀"
    {0x42, {0x20, 0x20, 0x81, 0x4B}, 1},  // 19 。 -> "  ゜"
    {0x43, {0x20, 0x20, 0x81, 0x66}, 1},  // 20 ， -> "  ’"
    {0x65, {0x20, 0x20, 0x81, 0x43}, 2},  // 21 ‘ -> "  ，"
    {0x66, {0x81, 0x65, 0x20, 0x20}, 1},  // 22 ’ -> "‘  "
    {0x67, {0x20, 0x20, 0x81, 0x56}, 2},  // 23 “ -> "  〃"
    {0x68, {0x81, 0x56, 0x20, 0x20}, 1},  // 24 ” -> "〃  "
    {0x69, {0x84, 0xA1, 0x84, 0xA2}, 2},  // 25 （ -> ┌┐
    {0x6A, {0x84, 0xA4, 0x84, 0xA3}, 1},  // 26 ） -> └┘
    {0x6B, {0x84, 0xAC, 0x84, 0xAD}, 2},  // 27 〔 -> ┏┓
    {0x6C, {0x84, 0xAF, 0x84, 0xAE}, 1},  // 28 〕 -> ┗┛
    {0x6D, {0x84, 0xAC, 0x84, 0xAD}, 2},  // 29 ［ -> ┏┓
    {0x6E, {0x84, 0xAF, 0x84, 0xAE}, 1},  // 30 ］ -> ┗┛
    {0x6F, {0x84, 0xAC, 0x84, 0xAD}, 2},  // 31 ｛ -> ┏┓
    {0x70, {0x84, 0xAF, 0x84, 0xAE}, 1},  // 32 ｝ -> ┗┛
    {0x73, {0x84, 0xAC, 0x84, 0xAD}, 2},  // 33 《 -> ┏┓
    {0x74, {0x84, 0xAF, 0x84, 0xAE}, 1},  // 34 》 -> ┗┛
    {0x75, {0x20, 0x20, 0x84, 0xA2}, 2},  // 35 「 -> "  ┐"
    {0x76, {0x84, 0xA4, 0x20, 0x20}, 1},  // 36 」 -> "└  "
    {0x77, {0x20, 0x20, 0x84, 0xAD}, 2},  // 37 『 -> "  ┓"
    {0x78, {0x84, 0xAF, 0x20, 0x20}, 1},  // 38 』 -> "┗  "
    {0x79, {0x84, 0xAC, 0x84, 0xAD}, 2},  // 39 【 -> ┏┓
    {0x7A, {0x84, 0xAF, 0x84, 0xAE}, 1},  // 40 】 -> ┗┛
    {0, {0, 0, 0, 0}, 0},                 // end marker
}};

// What LookupVerticalGlyph gives for the first byte 0x81 and each second byte, found in the
// table once at compile time: the composers look a glyph up for every mark.
struct VerticalGlyph {
  unsigned char bytes[4];
  unsigned char cell[4];  // the cell as it reads: a centred glyph between two spaces
  unsigned char lineBreakClass;
  unsigned char wholeCell;
  unsigned char listed;  // 0: not in the table, the character stays as it is
};

inline constexpr std::array<VerticalGlyph, 256> kVerticalGlyphOfSecondByte = [] {
  std::array<VerticalGlyph, 256> glyphs{};
  for (int row = kVerticalGlyphRows - 1; row >= 0; --row) {  // the first row of a key wins
    const VerticalGlyphRow& entry = kVerticalGlyphTable[row];
    VerticalGlyph& glyph = glyphs[entry.key];
    for (int i = 0; i < 4; ++i) glyph.bytes[i] = static_cast<unsigned char>(entry.bytes[i]);
    glyph.lineBreakClass = static_cast<unsigned char>(entry.lineBreakClass);
    glyph.wholeCell = row >= kFirstWholeCellRow ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
      glyph.cell[i] = glyph.wholeCell    ? glyph.bytes[i]
                      : i == 1 || i == 2 ? glyph.bytes[i - 1]
                                         : static_cast<unsigned char>(' ');
    }
    glyph.listed = 1;
  }
  return glyphs;
}();

// Fills cell with the four cell bytes and lineBreakClass with the class of the character
// (first, second); returns 1 for a whole-cell glyph, 0 for a centred one. A character not in the
// table comes back as (first, second, 0x20, 0x20), class 0, centred.
// LookupVerticalGlyph(0x81, 0x41, cell, c) == 1, cell {0x20, 0x20, 0x81, 0x4D}, c == kClosingMark
inline int LookupVerticalGlyph(int first, int second, int cell[4], int& lineBreakClass) {
  if (first == 0x81 && second >= 0 && second < 256) {
    const VerticalGlyph& glyph = kVerticalGlyphOfSecondByte[static_cast<std::size_t>(second)];
    if (glyph.listed) {
      for (int i = 0; i < 4; ++i) cell[i] = glyph.bytes[i];
      lineBreakClass = glyph.lineBreakClass;
      return glyph.wholeCell;
    }
  }
  cell[0] = first;
  cell[1] = second;
  cell[2] = 0x20;
  cell[3] = 0x20;
  lineBreakClass = kNoBreakClass;
  return 0;
}

}  // namespace zelvane
