/*
 * Checks how a composed page grid becomes HTML: the rows of one page, the header written before
 * them and the footer after. The fixture keeps one settings object and one heap-held PageGrid.
 * Shape must run before Put, because ResetPageGrid lays out the rows for the chosen lines per page
 * and characters per line. Emit captures EmitStandardPage for a page number and Header captures
 * WritePageHeader. The expected strings are built from kFullWidthSpace, kBlankCell and Cells, so
 * each row reads as a full-width space, the cells from the leftmost column to column 0, and a
 * closing full-width space.
 */
#include "classic/vertical/page_emission.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_support.h"
#include "classic/vertical/page_grid.h"

namespace zelvane {
namespace {

using testing::Cells;
using testing::kBlankCell;
using testing::kFullWidthSpace;
using testing::Repeat;

class PageEmission : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = DefaultFormatSettings();
    grid_ = std::make_unique<PageGrid>();
  }
  // Rows 0 to charsPerLine-1 hold characters and row charsPerLine is the hang row, which is why
  // Put(10, ...) on a 10-character shape lands below the last character.
  void Shape(int linesPerPage, int charsPerLine) {
    settings_.LinesPerPage = linesPerPage;
    settings_.CharsPerLine = charsPerLine;
    ResetPageGrid(settings_, *grid_);
  }
  // Column 0 is the rightmost cell.
  void Put(int row, int column, const std::string& cell) {
    testing::PutGridCell(settings_, *grid_, row, column, cell);
  }
  std::string Emit(int page) {
    return testing::CaptureOutput(
        [&](OutputStream& out) { EmitStandardPage(settings_, *grid_, out, page); });
  }
  std::string Header(int page, PageHeaderMode mode) {
    return testing::CaptureOutput(
        [&](OutputStream& out) { WritePageHeader(settings_, out, page, mode, nnLayerHead_); });
  }

  TFormatSettings settings_;
  std::unique_ptr<PageGrid> grid_;
  std::string nnLayerHead_;  // offered to every mode; only the NN header writes it
};

// With two lines of ten, column 1 is written left of column 0, so the " <b " cell comes before あ.
// Its '<' comes out as &lt;.
TEST_F(PageEmission, WritesEveryRowAndTheHangRowBetweenFullWidthSpacesEscaped) {
  Shape(2, 10);
  Put(0, 0, Cells("あ"));
  Put(0, 1, " <b ");
  Put(10, 0, "  \x81\x4B");  // 。 hanging below column 0
  // Page 1 without link texts opens with "<br>\n" and a blank line, then "<tt>\n" before the first
  // row.
  std::string expected = "<br>\n\n<center><pre><tt>\n";
  expected += kFullWidthSpace + " &lt;b " + Cells("あ") + kFullWidthSpace + "\n";
  for (int row = 1; row < 10; ++row)
    expected += kFullWidthSpace + kBlankCell + kBlankCell + kFullWidthSpace + "\n";
  // The hang row holds the mark in column 0 and a blank cell in column 1. It has no line feed, so
  // </tt> follows it directly.
  expected += kFullWidthSpace + kBlankCell + "  \x81\x4B" + kFullWidthSpace;
  expected += "</tt></pre></center>\n";
  EXPECT_EQ(Emit(1), expected);

  // The grid is reset for the next page.
  for (int row = 0; row <= 10; ++row) {
    EXPECT_EQ(std::string(grid_->rows[row]), kBlankCell + kBlankCell + "\n") << row;
  }
}

// With both link texts set, page 3 opens with a right-aligned link to its own anchor #P3, then the
// anchor itself. The footer links to #P2 with the previous-page text.
TEST_F(PageEmission, LinkedPageHasHeaderLinkAnchorNoLeadingLineFeedAndBackLink) {
  Shape(1, 10);
  settings_.NextLinkText.Assign("next");
  settings_.PrevPageLinkText.Assign("prev");
  settings_.ColumnGap = 1;
  std::string expected =
      "<div align=\"right\"><font size=2><a href=\"#P3\">next</a></font></div>\n"
      "<br>\n"
      "<a name=\"P3\"></a>\n"
      "<center><pre><tt>";
  // When a link anchor is written, the first row follows "<tt>" with no line feed, unlike the
  // unlinked page above.
  for (int row = 0; row < 10; ++row)
    expected += kFullWidthSpace + kBlankCell + kFullWidthSpace + "\n";
  expected += kFullWidthSpace + kBlankCell + kFullWidthSpace + "</tt></pre></center>\n";
  expected += "<div align=\"right\"><font size=2><a href=\"#P2\">prev</a></font></div>\n";
  EXPECT_EQ(Emit(3), expected);
}

// The gap rows show how ColumnGap turns into breaks. On page 1, gap 9 gives "<br>\n" and then four
// "<br>", while on page 2 it gives nine "<br>". The anchor appears as soon as either text is set.
// The next-link div appears only with a next text. Only the NN header adds "<center>",
// nnLayerHead_ and "<pre><center>", and it does so only when it writes an anchor.
TEST_F(PageEmission, HeaderByPageGapLinkTextsAndMode) {
  Shape(1, 10);
  nnLayerHead_ = "<layer>";
  const std::string nextLink =
      "<div align=\"right\"><font size=2><a href=\"#P2\">N</a></font></div>\n";
  const struct {
    int page, gap;
    const char* next;
    const char* prev;
    PageHeaderMode mode;
    std::string expected;
  } cases[] = {
      {1, 0, "", "", kStandardPageHeader, "<br>\n\n"},
      {1, 9, "", "", kStandardPageHeader, "<br>\n<br><br><br><br>\n"},
      {2, 0, "", "", kStandardPageHeader, "\n"},
      {2, 9, "", "", kStandardPageHeader, Repeat("<br>", 9) + "\n"},
      {1, 2, "", "P", kStandardPageHeader, "<br>\n<br>\n<a name=\"P1\"></a>\n"},
      {2, 1, "N", "", kStandardPageHeader, nextLink + "<br>\n<a name=\"P2\"></a>\n"},
      {2, 1, "N", "", kIEPageHeader, nextLink + "<br>\n<a name=\"P2\"></a>\n"},
      {2, 1, "", "P", kStandardPageHeader, "<br>\n<a name=\"P2\"></a>\n"},
      {1, 3, "N", "", kNNPageHeader, "<br>\n<br>\n<br>\n<center>\n<layer><a name=\"P1\"></a>\n<pre><center>\n"},
      {2, 1, "N", "", kNNPageHeader,
       nextLink + "<br>\n<br>\n<center>\n<layer><a name=\"P2\"></a>\n<pre><center>\n"},
      {2, 1, "", "P", kNNPageHeader, "<br><br>\n<br>\n<center>\n<layer><a name=\"P2\"></a>\n<pre><center>\n"},
      {2, 0, "", "", kNNPageHeader, "<br><br>\n\n"},
      {1, 0, "", "", kNNPageHeader, "<br>\n\n"},
  };
  for (const auto& c : cases) {
    // The fixture's settings persist from case to case, so every field a case depends on is set
    // again here.
    settings_.ColumnGap = c.gap;
    settings_.NextLinkText.Assign(c.next);
    settings_.PrevPageLinkText.Assign(c.prev);
    EXPECT_EQ(Header(c.page, c.mode), c.expected)
        << "page " << c.page << " gap " << c.gap << " next '" << c.next << "' prev '" << c.prev
        << "' mode " << c.mode;
  }
}

// A page argument of 0 writes nothing even with a text, and an empty text writes nothing. A page
// argument of 1 with a text links back to #P1.
TEST_F(PageEmission, FooterLinksBackOnlyFromPageTwoOnWithAText) {
  const struct {
    int page;
    const char* prev;
    std::string expected;
  } cases[] = {
      {0, "P", ""},
      {1, "", ""},
      {1, "P", "<div align=\"right\"><font size=2><a href=\"#P1\">P</a></font></div>\n"},
  };
  for (const auto& c : cases) {
    settings_.PrevPageLinkText.Assign(c.prev);
    EXPECT_EQ(
        testing::CaptureOutput([&](OutputStream& out) { WritePageFooter(settings_, out, c.page); }),
        c.expected)
        << c.page;
  }
}

// The test uses 15 lines of 10 characters. Only the blank columns past the last filled one count.
// With columns 0 to 2 filled, columns 3 to 14 make 12. A gap inside does not count, and an empty
// page still keeps one column, giving 14. A whole-cell glyph or a byte pair at column 5 gives 15 −
// 6 = 9. A hang-row mark at column 7 leaves columns 8 to 14, which is 7.
TEST_F(PageEmission, CountBlankColumnsCountsOnlyTheEmptyEndOfThePage) {
  const struct {
    const char* name;
    int filledColumns[4];  // -1 ends the list
    int hangColumn;        // column with a mark in the hang row only, or -1
    std::string cell;
    int expected;
  } cases[] = {
      {"short last page", {0, 1, 2, -1}, -1, Cells("あ"), 12},
      {"gap between filled columns", {0, 2, -1}, -1, Cells("あ"), 12},
      {"full page", {14, -1}, -1, Cells("あ"), 0},
      {"empty page keeps one column", {-1}, -1, Cells("あ"), 14},
      {"tabs look blank", {0, 5, -1}, -1, kBlankCell, 14},
      {"whole-cell glyph is not blank", {0, 5, -1}, -1, "  \x81\x4D", 9},
      {"single-byte pair is not blank", {0, 5, -1}, -1, " ab ", 9},
      {"hang row counts", {0, -1}, 7, Cells("あ"), 7},
  };
  for (const auto& c : cases) {
    // Reshaping resets the grid, so no cell from an earlier case is left behind.
    Shape(15, 10);
    // Each listed column gets the case's cell in row 3, and -1 ends the list.
    for (int i = 0; c.filledColumns[i] >= 0; ++i) Put(3, c.filledColumns[i], c.cell);
    if (c.hangColumn >= 0) Put(10, c.hangColumn, "  \x81\x4B");
    EXPECT_EQ(CountBlankColumns(settings_, *grid_), c.expected) << c.name;
  }
}

// With SkipBlankLines, a page with three filled columns is written three cells wide and a full
// page fifteen wide. A page with nothing on it keeps one blank cell per line.
TEST_F(PageEmission, SkipBlankLinesLeavesOutTheEmptyEndOfThePage) {
  settings_.SkipBlankLines = 1;
  Shape(15, 10);
  for (int column = 0; column < 3; ++column) Put(0, column, Cells("あ"));
  const std::string shortPage = Emit(1);
  EXPECT_NE(shortPage.find(kFullWidthSpace + Repeat(Cells("あ"), 3) + kFullWidthSpace + "\n"),
            std::string::npos);
  EXPECT_NE(shortPage.find(kFullWidthSpace + Repeat(kBlankCell, 3) + kFullWidthSpace + "</tt>"),
            std::string::npos);

  // Emitting page 1 reset the grid, so page 2 holds only the い cells.
  for (int column = 0; column < 15; ++column) Put(0, column, Cells("い"));
  EXPECT_NE(Emit(2).find(kFullWidthSpace + Repeat(Cells("い"), 15) + kFullWidthSpace + "\n"),
            std::string::npos);

  const std::string emptyPage = Emit(3);  // nothing at all: one blank cell per line
  EXPECT_NE(emptyPage.find("<tt>\n" + kFullWidthSpace + kBlankCell + kFullWidthSpace + "\n"),
            std::string::npos);
  EXPECT_NE(emptyPage.find(kFullWidthSpace + kBlankCell + kFullWidthSpace + "</tt>"),
            std::string::npos);
}

TEST_F(PageEmission, GridLinesAreTheGridLinesOneByOne) {
  // Every row written at once, as page files and NN pages take them, with and without the line
  // feed after the hang row, in text and raw mode.
  Shape(7, 12);
  Put(0, 0, " a< ");
  Put(3, 6, Cells("あ"));
  Put(12, 2, "  \x81\x4B");
  // A lead byte followed by '&' makes a pair whose second byte must not be escaped. The lines
  // written at once have to keep it whole just as the single lines do.
  Put(5, 1, " \x81& ");
  for (const bool lineFeedAfterHangRow : {false, true}) {
    for (const StreamMode mode : {StreamMode::kText, StreamMode::kRaw}) {
      for (int skip = 0; skip < 3; ++skip) {
        OutputStream expected;
        expected.OpenMemory(mode);
        // This is the reference: each row from 0 through the hang row, written with WriteGridLine,
        // followed by a line feed. The hang row gets its line feed only when lineFeedAfterHangRow
        // is set.
        for (int row = 0; row <= settings_.CharsPerLine; ++row) {
          WriteGridLine(settings_, *grid_, expected, row, skip);
          if (row < settings_.CharsPerLine || lineFeedAfterHangRow) expected.Write("\n");
        }
        expected.Close();
        OutputStream lines;
        lines.OpenMemory(mode);
        WriteGridLines(settings_, *grid_, lines, skip, lineFeedAfterHangRow);
        lines.Close();
        EXPECT_EQ(lines.Captured(), expected.Captured()) << skip;
      }
    }
  }
}

}  // namespace
}  // namespace zelvane
