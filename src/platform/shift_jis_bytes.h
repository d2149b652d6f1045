#pragma once
// What a byte of Shift-JIS (code page 932) text is, in one place. Two sets of rules live here and
// they differ on purpose:
// - Validity, as code page 932 has it: a lead byte 81..9F or E0..FC followed by a trail byte
//   40..FC but 7F, or a single byte 00..7F or A1..DF. Checks and decoders go by these.
// - Cells, as the composers lay the text out: any byte after a lead byte is its trail, DEL (7F)
//   and A0 count as single-byte characters, and 80 and FD..FF are no character at all. The pages
//   written so far were made by these rules, so they must not drift towards validity.
// Only the title escape keeps a third, looser lead-byte rule (IsLooseLeadByte).
//
//   IsShiftJisLeadByte(0x82) && IsShiftJisTrailByte(0xA0)   // "あ" is 82 A0
//   !IsShiftJisTrailByte(0x7F) && IsSingleByteCharacter(0x7F)

namespace zelvane {

// ---- Validity ----

constexpr bool IsShiftJisLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsShiftJisTrailByte(unsigned char c) {
  return c >= 0x40 && c <= 0xFC && c != 0x7F;
}
constexpr bool IsHalfWidthKatakana(unsigned char c) {
  return c >= 0xA1 && c <= 0xDF;
}
// A character of one byte: ASCII, control bytes included, or half-width katakana.
constexpr bool IsShiftJisSingleByte(unsigned char c) {
  return c < 0x80 || IsHalfWidthKatakana(c);
}

// ---- Cells ----

// A character of one byte, which may share its cell with the next one: 20..7F and A0..DF.
constexpr bool IsSingleByteCharacter(unsigned char c) {
  return (c >= 0x20 && c <= 0x7F) || (c >= 0xA0 && c <= 0xDF);
}
// Neither control byte nor character nor lead byte: a blank cell, or nothing in the text files.
constexpr bool IsNoCharacterByte(unsigned char c) {
  return c == 0x80 || c >= 0xFD;
}

// ---- Titles ----

// A byte the title escape copies together with the next one: 80..9F and E0..FF, so 80 and
// FD..FF keep their follower unescaped as well. Titles have always been escaped so.
constexpr bool IsLooseLeadByte(unsigned char c) {
  return (c >= 0x80 && c <= 0x9F) || c >= 0xE0;
}

}  // namespace zelvane
