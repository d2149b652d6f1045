/*
 * Checks the ruby layout in three stages: the offset table that spreads k reading cells over the 3
 * times n slots beside n base cells, ReadRubyNotation, which fills base and reading cells from the
 * bytes after a "(", and PlaceRubyNotation, which writes those cells into a PageGrid and into one
 * ruby row per slot. The fixture shows the call order the code needs. First ResetPageGrid and
 * ResetRubyRows shape the page, then a notation is cleared and read, then it is placed with
 * counters that live between calls. A notation cut by the end of a page returns 1. A second Place
 * after both resets finishes it from the counters and slotCarry left by the first.
 */
#include "classic/browser/ruby_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "classic/vertical/page_grid.h"

namespace zelvane {
namespace {

using testing::Cells;
using testing::Sjis;

// The slots of an entry, added up from its first slot and rises.
std::vector<int> Slots(int rubyCount, int baseCount) {
  // The first element of RubyOffsetRow is an absolute slot and each later element is the step from
  // the previous one. For example, 2 base cells with 3 readings rise through slots 0, 2, 4, so the
  // row holds 0, 2, 2.
  const int* row = RubyOffsetRow(rubyCount, baseCount);
  std::vector<int> slots;
  int slot = 0;
  for (int m = 0; m < rubyCount; ++m) {
    slot = m == 0 ? row[0] : slot + row[m];
    slots.push_back(slot);
  }
  return slots;
}

TEST(RubyOffsetTable, EveryEntryRisesWithinItsBase) {
  int entries = 0;
  for (int n = 1; n <= 10; ++n) {
    // k runs up to 3 times n because each base cell offers three slots. Slots must stay inside 0
    // to 3n-1 and rise strictly, so no two readings ever share a slot.
    for (int k = 1; k <= 3 * n; ++k) {
      const std::vector<int> slots = Slots(k, n);
      ASSERT_GE(slots.front(), 0) << "n " << n << " k " << k;
      ASSERT_LE(slots.back(), 3 * n - 1) << "n " << n << " k " << k;
      for (int m = 1; m < k; ++m) ASSERT_LT(slots[m - 1], slots[m]) << "n " << n << " k " << k;
      ++entries;
    }
  }
  // The entry count is the sum of 3n for n = 1 to 10, that is 3 times 55 = 165, which shows the
  // loops visited every pair.
  EXPECT_EQ(entries, 165);
}

TEST(RubyOffsetTable, ListedRowsAreExact) {
  const struct {
    int n, k;
    std::vector<int> slots;
  } rows[] = {
      {1, 1, {1}}, {1, 2, {0, 2}}, {1, 3, {0, 1, 2}},
      {2, 1, {2}}, {2, 2, {1, 4}}, {2, 3, {0, 2, 4}}, {2, 4, {0, 2, 3, 5}},
      {2, 5, {0, 1, 2, 3, 4}}, {2, 6, {0, 1, 2, 3, 4, 5}},
      {3, 1, {4}}, {3, 2, {2, 6}}, {3, 3, {1, 4, 7}}, {3, 4, {1, 3, 5, 7}},
      {3, 5, {0, 2, 4, 6, 8}}, {3, 6, {0, 2, 3, 5, 6, 8}}, {3, 7, {0, 1, 2, 3, 5, 6, 8}},
      {3, 8, {0, 1, 2, 3, 4, 5, 6, 7}}, {3, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {4, 2, {3, 8}}, {5, 2, {4, 10}}, {6, 2, {4, 13}}, {7, 2, {5, 15}},
      {8, 2, {5, 18}}, {9, 2, {6, 20}}, {10, 2, {7, 22}},
  };
  for (const auto& row : rows) EXPECT_EQ(Slots(row.k, row.n), row.slots) << row.n << " " << row.k;
  // A single reading sits at or just below the middle of the span. For n = 2 the six slots 0 to 5
  // give 2; for n = 3 the nine slots 0 to 8 give 4.
  const int kOne[] = {1, 2, 4, 5, 7, 8, 10, 11, 13, 14};
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(Slots(1, n), std::vector<int>{kOne[n - 1]}) << n;
    // With 3n readings every slot is filled, so the slots run 0 to 3n-1 in order.
    std::vector<int> every(3 * n);
    for (int s = 0; s < 3 * n; ++s) every[s] = s;
    EXPECT_EQ(Slots(3 * n, n), every) << n;
  }
  // An entry the layout leaves open: the centre of each of k parts, half a slot up.
  EXPECT_EQ(Slots(8, 4), (std::vector<int>{0, 2, 3, 5, 6, 8, 9, 11}));
}

// Holds what one ReadRubyNotation call leaves behind, including the next input byte, so a case can
// see where reading stopped.
struct Notation {
  int outcome;
  int baseCount = 0;
  int rubyCount = 0;
  std::string base, ruby;  // the filled cells
  int nextByte;            // what the input reads next
};

Notation Read(std::string_view bytes) {
  // A fresh, cleared layout on each call keeps cells from an earlier case out of the copied bytes.
  const auto ruby = std::make_unique<RubyLayout>();
  ClearRubyNotation(*ruby);
  InputStream in;
  in.OpenMemory(bytes, StreamMode::kText);
  Notation n;
  n.outcome = ReadRubyNotation(in, *ruby, n.baseCount, n.rubyCount);
  // The cells are copied as one run of count times kCellBytes bytes from the first cell, which
  // relies on the cell arrays being contiguous.
  n.base.assign(&ruby->baseCells[0][0], n.baseCount * kCellBytes);
  n.ruby.assign(&ruby->textCells[0][0], n.rubyCount * kCellBytes);
  // One more read shows how much input the call consumed; kEndOfInput means it read to the end.
  n.nextByte = in.Read();
  return n;
}

// The cases set out the reader's rules. Line feeds vanish, half-width bytes pair into one cell
// padded with spaces, a "(" inside counts as base text, and only the first ":" switches to the
// reading. The reader stops with kRubyNotationTooLong at an eleventh base cell or at a reading
// cell beyond three per base cell, so a reading with no base fails at its first cell.
TEST(ReadRubyNotation, ReadsTheNotationWhole) {
  const struct {
    const char* name;
    std::string input;  // what follows the "("
    int outcome;
    std::string base, ruby;
    int nextByte;
  } cases[] = {
      {"base and reading", Sjis("漢字:かんじ)x"), kRubyNotationClosed, Cells("漢字"), Cells("かんじ"), 'x'},
      {"line feeds are dropped", Sjis("漢\r\n字:かん\nじ)"), kRubyNotationClosed, Cells("漢字"),
       Cells("かんじ"), kEndOfInput},
      {"no colon: base only", "abc)", kRubyNotationClosed, " ab  c  ", "", kEndOfInput},
      {"a parenthesis is a base character", Sjis("あ(い:う)"), kRubyNotationClosed,
       Cells("あ") + " (  " + Cells("い"), Cells("う"), kEndOfInput},
      {"a second colon is dropped", Sjis("字:じ:ゃ)"), kRubyNotationClosed, Cells("字"),
       Cells("じゃ"), kEndOfInput},
      {"whole-cell glyphs keep four bytes", Sjis("字:、。)"), kRubyNotationClosed, Cells("字"),
       "  \x81\x4D  \x81\x4B", kEndOfInput},
      {"stray bytes are blank cells", "\xFD\x80:ab)", kRubyNotationClosed,
       " \x81\x40  \x81\x40 ", " ab ", kEndOfInput},
      {"the eleventh base cell is too long", Sjis("あいうえおかきくけこさ:x)"),
       kRubyNotationTooLong, Cells("あいうえおかきくけこ"), "", ':'},
      {"the fourth reading cell of one base cell is too long", Sjis("字:ふりがなです)"),
       kRubyNotationTooLong, Cells("字"), Cells("ふりが"), 0x82},
      {"no base cannot carry a reading", "ab:a)", kRubyNotationClosed, " ab ", " a  ", kEndOfInput},
      {"a reading without base", ":a)", kRubyNotationTooLong, "", "", ')'},
      {"end of input", Sjis("漢:か"), kRubyNotationEndOfInput, Cells("漢"), Cells("か"), kEndOfInput},
      {"a lead byte at the end adds no cell", Sjis("漢:か") + "\x82", kRubyNotationEndOfInput,
       Cells("漢"), Cells("か"), kEndOfInput},
  };
  // Each case reads its own input through Read, so the outcome, both cell runs and the next byte
  // all come from one call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Notation n = Read(c.input);
    EXPECT_EQ(n.outcome, c.outcome);
    EXPECT_EQ(testing::Utf8(n.base), testing::Utf8(c.base));
    EXPECT_EQ(testing::Utf8(n.ruby), testing::Utf8(c.ruby));
    EXPECT_EQ(n.nextByte, c.nextByte);
  }
}

// Keeps one page grid, one ruby layout and the four counters that PlaceRubyNotation advances, so a
// notation cut by a page end can be resumed by a later Place on the same state.
class PlaceRubyNotationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_ = std::make_unique<PageGrid>();
    ruby_ = std::make_unique<RubyLayout>();
    settings_ = DefaultFormatSettings();
  }
  // Both resets take the new shape, so Shape must run before Load and Place. ResetRubyRows also
  // turns every row back into a bare line feed, as the last case checks.
  void Shape(int linesPerPage, int charsPerLine) {
    settings_.LinesPerPage = linesPerPage;
    settings_.CharsPerLine = charsPerLine;
    ResetPageGrid(settings_, *grid_);
    ResetRubyRows(settings_, *ruby_);
  }
  // Reads the notation after its "(" into the buffers.
  void Load(std::string_view utf8) {
    const std::string bytes = Sjis(utf8);
    InputStream in;
    in.OpenMemory(bytes, StreamMode::kText);
    ClearRubyNotation(*ruby_);
    // The placed counters restart at zero because Place resumes from them; old values would skip
    // cells of the new notation.
    baseCount_ = rubyCount_ = basePlaced_ = rubyPlaced_ = 0;
    ASSERT_EQ(ReadRubyNotation(in, *ruby_, baseCount_, rubyCount_), kRubyNotationClosed);
  }
  // Returns 0 when the notation was placed whole and 1 when the page ended first. Column and row
  // move past the written base cells.
  int Place(int& column, int& row) {
    return PlaceRubyNotation(settings_, *grid_, *ruby_, column, row, rubyPlaced_, basePlaced_,
                             rubyCount_, baseCount_);
  }
  std::string GridCell(int row, int column) const {
    return testing::GridCell(settings_, *grid_, row, column);
  }
  // The ruby cell beside column in slot, or "" when the row is not in use.
  std::string RubyCell(int slot, int column) const {
    if (!ruby_->rowUsed[slot]) return "";
    // Each column takes 8 bytes counted back from the end of the row, so column 0 lies rightmost.
    // The 4-byte cell starts 3 bytes before 8 times (LinesPerPage - column); for 15 lines and
    // column 3 that is 8 times 12 minus 3 = 93.
    return std::string(ruby_->rows[slot] + 8 * (settings_.LinesPerPage - column) - 3, 4);
  }
  // The slots in use, in order.
  std::vector<int> UsedSlots() const {
    std::vector<int> slots;
    // kRubySlots bounds the scan over every row the layout holds.
    for (int s = 0; s < kRubySlots; ++s) {
      if (ruby_->rowUsed[s]) slots.push_back(s);
    }
    return slots;
  }

  TFormatSettings settings_;
  std::unique_ptr<PageGrid> grid_;
  std::unique_ptr<RubyLayout> ruby_;
  int baseCount_ = 0, rubyCount_ = 0, basePlaced_ = 0, rubyPlaced_ = 0;
};

TEST_F(PlaceRubyNotationTest, NotationAtTheTopOfAColumn) {
  Shape(15, 15);
  Load("漢字:かんじ)");
  int column = 3, row = 0;
  EXPECT_EQ(Place(column, row), 0);
  EXPECT_EQ(column, 3);
  // The row ends just past the two base cells, at the place the next character would go.
  EXPECT_EQ(row, 2);
  EXPECT_EQ(GridCell(0, 3), Cells("漢"));
  EXPECT_EQ(GridCell(1, 3), Cells("字"));
  // A slot is 3 times the base row plus the offset from the table, and at row 0 that is just the
  // table's 0, 2, 4.
  EXPECT_EQ(UsedSlots(), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(RubyCell(0, 3), Cells("か"));
  EXPECT_EQ(RubyCell(2, 3), Cells("ん"));
  EXPECT_EQ(RubyCell(4, 3), Cells("じ"));
  EXPECT_EQ(ruby_->pageHasRuby, 1);
  // The row reads as 8 x LinesPerPage bytes and its line feed.
  EXPECT_EQ(std::strlen(ruby_->rows[0]), 121u);
  EXPECT_EQ(ruby_->rows[0][120], '\n');
}

TEST_F(PlaceRubyNotationTest, ReadingBesideColumnZeroReplacesTheLineFeed) {
  Shape(15, 15);
  Load("字:じ)");
  // One reading beside row 5 lands in slot 3 times 5 + 1 = 16.
  int column = 0, row = 5;
  EXPECT_EQ(Place(column, row), 0);
  EXPECT_EQ(UsedSlots(), std::vector<int>{16});  // the middle place beside row 5
  // Beside column 0 the cell covers the row's last byte, where the line feed stood, and the row's
  // string ends one byte later.
  EXPECT_EQ(std::string(ruby_->rows[16] + 117, 5), Cells("じ") + std::string(1, '\0'));
}

TEST_F(PlaceRubyNotationTest, BaseStartingInTheLastRowContinuesInTheNextColumn) {
  Shape(15, 10);
  Load("東京:とうきょう)");  // slots 0..4 from row 9: 27, 28, 29, then 0 and 1 of the next column
  // With 10 characters per line a column has 30 slots. Slots 30 and 31 therefore wrap to 0 and 1
  // of the next column, and the second base cell goes to row 0 there.
  int column = 2, row = 9;
  EXPECT_EQ(Place(column, row), 0);
  EXPECT_EQ(GridCell(9, 2), Cells("東"));
  EXPECT_EQ(GridCell(0, 3), Cells("京"));
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(UsedSlots(), (std::vector<int>{0, 1, 27, 28, 29}));
  EXPECT_EQ(RubyCell(27, 2) + RubyCell(28, 2) + RubyCell(29, 2), Cells("とうき"));
  EXPECT_EQ(RubyCell(0, 3) + RubyCell(1, 3), Cells("ょう"));
}

TEST_F(PlaceRubyNotationTest, NotationNeverStartsInTheHangRow) {
  Shape(15, 10);
  Load("字:じ)");
  // Row 10 is one past the last of 10 rows, so placing first moves to row 0 of the next column and
  // the reading takes slot 1 there.
  int column = 0, row = 10;
  EXPECT_EQ(Place(column, row), 0);
  EXPECT_EQ(GridCell(0, 1), Cells("字"));
  EXPECT_EQ(RubyCell(1, 1), Cells("じ"));
}

TEST_F(PlaceRubyNotationTest, NotationCutByTheEndOfThePageGoesOnAtTheTopOfTheNext) {
  Shape(4, 10);
  Load("名古屋:なごや)");  // slots 1, 4, 7 from row 9: 28, then 1 and 4 of the next column
  int column = 3, row = 9;
  // With 4 lines, column 3 is the last column, so only the first base cell and its reading fit.
  // Place returns 1 and both counters stop at 1.
  EXPECT_EQ(Place(column, row), 1);
  EXPECT_EQ(GridCell(9, 3), Cells("名"));
  EXPECT_EQ(basePlaced_, 1);
  EXPECT_EQ(rubyPlaced_, 1);
  // The remaining slots 31 and 34, less the 30 slots of a column, are the 1 and 4 used on the next
  // page.
  EXPECT_EQ(ruby_->slotCarry, 1);
  EXPECT_EQ(UsedSlots(), std::vector<int>{28});
  EXPECT_EQ(RubyCell(28, 3), Cells("な"));

  // The next page.
  ResetPageGrid(settings_, *grid_);
  ResetRubyRows(settings_, *ruby_);
  // The resets above start a new page but leave the counters alone, so this Place resumes with the
  // second base cell.
  column = 0;
  row = 0;
  EXPECT_EQ(Place(column, row), 0);
  EXPECT_EQ(GridCell(0, 0) + GridCell(1, 0), Cells("古屋"));
  // Only the two remaining base cells are written, so row 2 stays blank.
  EXPECT_EQ(GridCell(2, 0), testing::kBlankCell);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(UsedSlots(), (std::vector<int>{1, 4}));
  EXPECT_EQ(RubyCell(1, 0) + RubyCell(4, 0), Cells("ごや"));
  // Both counters now reach the totals of 3 base cells and 3 reading cells.
  EXPECT_EQ(basePlaced_, 3);
  EXPECT_EQ(rubyPlaced_, 3);
}

TEST_F(PlaceRubyNotationTest, ResetMarksEveryRowOfThePageUnused) {
  // With 30 characters per line the layout clears rows 0 to 92, that is 3 times (30 + 1). This
  // takes in the three rows beyond the 90 slots of the 30 base rows.
  Shape(15, 30);
  Load("字:じ)");
  int column = 0, row = 29;
  Place(column, row);
  ResetRubyRows(settings_, *ruby_);
  EXPECT_EQ(ruby_->pageHasRuby, 0);
  EXPECT_TRUE(UsedSlots().empty());
  // After the reset every row is a string holding only its line feed.
  for (int s = 0; s <= 92; ++s) EXPECT_EQ(std::string(ruby_->rows[s]), "\n") << s;
}

}  // namespace
}  // namespace zelvane
