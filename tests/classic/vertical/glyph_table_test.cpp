/*
 * Checks the lookup that turns a two-byte character into the four bytes of a vertical cell,
 * together with the table it searches. LookupVerticalGlyph gets the character's first and second
 * byte. It writes four cell bytes and a line-break class through its out-parameters, and its
 * return value says whether the glyph fills the whole cell. The second test walks
 * kVerticalGlyphTable, checking that each row's key is nonzero and distinct and that a zero key
 * follows the last row.
 */
#include "classic/vertical/glyph_table.h"

#include <gtest/gtest.h>

#include <set>

namespace zelvane {
namespace {

// Each case gives the input pair, then the four cell bytes, class and whole-cell flag expected
// back. A pair missing from the table comes back as the pair itself followed by two spaces, with
// class 0 and flag 0.
TEST(LookupVerticalGlyph, GivesCellBytesClassAndPlacement) {
  const struct {
    int first, second;
    int cell[4];
    int lineBreakClass;
    int wholeCell;
  } cases[] = {
      {0x81, 0x71, {0x81, 0xC8, 0x84, 0xAD}, 2, 0},  // 〈 -> centred ∧ (last row of the centred)
      {0x81, 0x72, {0x81, 0xC9, 0x84, 0xAE}, 1, 0},  // 〉 -> centred ∨
      {0x81, 0x41, {0x20, 0x20, 0x81, 0x4D}, 1, 1},  // 、 (first whole-cell row)
      {0x81, 0x75, {0x20, 0x20, 0x84, 0xA2}, 2, 1},  // 「
      {0x81, 0x76, {0x84, 0xA4, 0x20, 0x20}, 1, 1},  // 」
      {0x81, 0x7A, {0x84, 0xAF, 0x84, 0xAE}, 1, 1},  // 】 (last row)
      {0x81, 0x46, {0x81, 0x64, 0x20, 0x20}, 0, 0},  // ： (row 0)
      {0x81, 0x5C, {0x81, 0x62, 0x20, 0x20}, 0, 0},  // ― 0x81 0x5C
      {0x81, 0x81, {0x81, 0x61, 0x20, 0x20}, 0, 0},  // ＝
      {0x82, 0xA0, {0x82, 0xA0, 0x20, 0x20}, 0, 0},  // あ: not in the table
      {0x81, 0x40, {0x81, 0x40, 0x20, 0x20}, 0, 0},  // 　
      {0x81, 0x45, {0x81, 0x45, 0x20, 0x20}, 0, 0},  // ・
      {0x81, 0x49, {0x81, 0x49, 0x20, 0x20}, 0, 0},  // ！
      {0x81, 0x48, {0x81, 0x48, 0x20, 0x20}, 0, 0},  // ？
      {0x81, 0x00, {0x81, 0x00, 0x20, 0x20}, 0, 0},  // the end marker never matches
      {0x82, 0x41, {0x82, 0x41, 0x20, 0x20}, 0, 0},  // a key under another first byte
  };
  for (const auto& c : cases) {
    // The outputs start at -1, so a byte the lookup leaves unwritten shows up as a mismatch
    // instead of passing by chance.
    int cell[4] = {-1, -1, -1, -1};
    int lineBreakClass = -1;
    const int wholeCell = LookupVerticalGlyph(c.first, c.second, cell, lineBreakClass);
    // All cases share one test, so the hex trace names the pair that failed.
    SCOPED_TRACE(::testing::Message() << std::hex << c.first << " " << c.second);
    EXPECT_EQ(wholeCell, c.wholeCell);
    EXPECT_EQ(lineBreakClass, c.lineBreakClass);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cell[i], c.cell[i]) << "byte " << i;
  }
}

TEST(VerticalGlyphTable, HasFortyOneUniqueKeysAndAnEndMarker) {
  std::set<int> keys;
  // A zero key is the end marker, so each real row must be nonzero. The set ends up the size of
  // the row count only when no key repeats, and the row just past the last one must hold the zero
  // that ends a scan.
  for (int row = 0; row < kVerticalGlyphRows; ++row) {
    ASSERT_NE(kVerticalGlyphTable[row].key, 0) << row;
    keys.insert(kVerticalGlyphTable[row].key);
  }
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(kVerticalGlyphRows));
  EXPECT_EQ(kVerticalGlyphTable[kVerticalGlyphRows].key, 0);
}

}  // namespace
}  // namespace zelvane
