/*
 * Tests the browser page writers on a page built by hand, without running the composer. The
 * fixture's Shape call sizes and resets the grid, the ruby rows and the prepared texts, so every
 * test calls it first. Put and Notation place cells and ruby directly, and IEBody and NNBody
 * capture one page body for a byte-exact comparison. Column 0 is the rightmost cell of every row,
 * so ruby for column c sits 8 × (LinesPerPage − c) bytes from the left. The tests cover the
 * four-line IE rows, the NN ruby layer, cut rows, skipped blank columns, page links, clearing
 * after emit and escaping.
 */
#include "classic/browser/browser_emission.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classic/browser/browser_composer.h"
#include "classic/browser/ruby_layout.h"
#include "test_support.h"
#include "classic/vertical/page_grid.h"

namespace zelvane {
namespace {

using testing::Cells;
using testing::kBlankCell;
using testing::kFullWidthSpace;
using testing::Repeat;
using testing::Sjis;

const std::string kTx16 = "<div class=\"tx16\">";

class BrowserEmission : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = DefaultFormatSettings();
    job_ = testing::EmptyJob();
    job_->WantIEFile = 1;
    job_->WantNNFile = 1;
    page_ = std::make_unique<BrowserPage>();
  }
  // The grid, the ruby rows and the browser texts all depend on the page shape, so they are
  // rebuilt together.
  void Shape(int linesPerPage, int charsPerLine) {
    settings_.LinesPerPage = linesPerPage;
    settings_.CharsPerLine = charsPerLine;
    ResetPageGrid(settings_, page_->grid);
    ResetRubyRows(settings_, page_->ruby);
    PrepareBrowserTexts(settings_, *job_, page_->texts);
  }
  // Places the notation written after its "(" (as the composer would) at row, column.
  void Notation(int row, int column, std::string_view utf8) {
    const std::string bytes = Sjis(utf8);
    InputStream in;
    in.OpenMemory(bytes, StreamMode::kText);
    ClearRubyNotation(page_->ruby);
    // The counters start at zero for each notation, and ReadRubyNotation fills the base and
    // reading counts.
    int baseCount = 0, rubyCount = 0, basePlaced = 0, rubyPlaced = 0;
    ReadRubyNotation(in, page_->ruby, baseCount, rubyCount);
    ASSERT_EQ(PlaceRubyNotation(settings_, page_->grid, page_->ruby, column, row, rubyPlaced,
                                basePlaced, rubyCount, baseCount),
              0);
  }
  void Put(int row, int column, const std::string& cell) {
    testing::PutGridCell(settings_, page_->grid, row, column, cell);
  }
  std::string IEBody() {
    return testing::CaptureOutput([&](OutputStream& out) { WriteIEPageBody(settings_, *page_, out); });
  }
  std::string NNBody() {
    return testing::CaptureOutput([&](OutputStream& out) { WriteNNPageBody(settings_, *page_, out); });
  }

  TFormatSettings settings_;
  std::unique_ptr<TConversionJob> job_;
  std::unique_ptr<BrowserPage> page_;
};

// With 2 columns, each row is a blank cell followed by column 0, so あ stands at the right. The 11
// rows come from CharsPerLine + 1.
TEST_F(BrowserEmission, PageWithoutRuby) {
  Shape(2, 10);
  Put(0, 0, Cells("あ"));
  std::string ie = "<center><pre><tt><div class=\"rub0\">\n";
  ie += kTx16 + kBlankCell + Cells("あ") + "\n";
  for (int row = 1; row <= 10; ++row) ie += kTx16 + kBlankCell + kBlankCell + "\n";
  ie += "</tt></pre></center>\n";
  EXPECT_EQ(IEBody(), ie);

  // In the NN body every row is framed by full-width spaces. A page without ruby gets rub16 and
  // bs16 layers of 11 breaks each.
  std::string nn = kFullWidthSpace + kBlankCell + Cells("あ") + kFullWidthSpace + "\n";
  for (int row = 1; row <= 10; ++row)
    nn += kFullWidthSpace + kBlankCell + kBlankCell + kFullWidthSpace + "\n";
  const std::string breaks = Repeat("<br>", 11) + "\n";
  nn += "</center></pre></div>\n</td></tr></table></layer>\n";
  nn += "<ilayer Z-INDEX=\"2\"><table width=\"100%\"><tr><td valign=\"middle\" align=\"center\">\n"
        "<div class=\"rub16\"><center>\n" + breaks + "</center></div>\n</td></tr></table></ilayer>\n";
  nn += "<ilayer Z-INDEX=\"3\"><table width=\"100%\"><tr><td valign=\"middle\" align=\"center\">\n"
        "<div class=\"bs16\"><center>\n" + breaks + "</center></div>\n</td></tr></table></ilayer>\n";
  nn += "</center>\n";
  EXPECT_EQ(NNBody(), nn);
}

// Only the row that carries ruby becomes four IE lines. The rows around it stay single tx16 lines.
TEST_F(BrowserEmission, RubyBesideOneRowMakesItFourLines) {
  Shape(2, 10);
  Notation(2, 1, "字:じ)");  // column 1, row 2: slot 7, the middle place
  const std::string ie = IEBody();
  // The rub8 lines that hold one space are that row's unused upper and lower slots.
  const std::string row2 = "<div class=\"rub8\"> \n"
                           "<div class=\"rub0\">      " + Cells("じ") + "       \n"
                           "<div class=\"tx00\">" + Cells("字") + kBlankCell + "\n"
                           "<div class=\"rub8\"> \n";
  const std::string plain = kTx16 + kBlankCell + kBlankCell + "\n";
  EXPECT_EQ(ie, "<center><pre><tt><div class=\"rub0\">\n" + plain + plain + row2 +
                    Repeat(plain, 8) + "</tt></pre></center>\n");

  // The NN ruby layer: one line per slot, 33 of them.
  const std::string nn = NNBody();
  std::string layer = "<ilayer Z-INDEX=\"2\"><table width=\"100%\"><tr><td valign=\"middle\" "
                      "align=\"center\">\n<div class=\"rub6\"><pre><center>\n\n\n";
  layer += Repeat("\n", 7) + kFullWidthSpace + " " + "     " + Cells("じ") + "       " +
           kFullWidthSpace + "\n" + Repeat("\n", 25) +
           "</center></pre></div>\n</td></tr></table></ilayer>\n";
  EXPECT_NE(nn.find(layer), std::string::npos) << nn;
  // A page with ruby gets the rub6 ruby layer instead of the rub16 spacer layer.
  EXPECT_EQ(nn.find("rub16"), std::string::npos);
}

TEST_F(BrowserEmission, RubyBesideColumnZeroHasNoLineFeed) {
  Shape(3, 10);
  Notation(0, 0, "字:じ)");  // slot 1
  // With 3 columns, column 0 starts at byte 8 × 3 − 3 = 21, after the row's leading space, so 22
  // spaces come before じ. Nothing is left for a line feed, and tx00 follows directly.
  const std::string ie = IEBody();
  EXPECT_NE(
      ie.find("<div class=\"rub0\">" + std::string(22, ' ') + Cells("じ") + "<div class=\"tx00\">"),
      std::string::npos)
      << ie;
  // NN: cut at byte 8 x LinesPerPage, so the cell's last byte is left out.
  EXPECT_NE(NNBody().find("\n" + kFullWidthSpace + " " + std::string(21, ' ') + " " + Sjis("じ") +
                          kFullWidthSpace + "\n"),
            std::string::npos);
}

TEST_F(BrowserEmission, SkippedBlankColumnsAreLeftOutOfRubyRowsToo) {
  Shape(15, 10);
  settings_.SkipBlankLines = 1;
  // A notation in column 2 makes 3 columns used: columns 0 to 2.
  Notation(0, 2, "字:じ)");  // the last page uses 3 of 15 columns
  Put(0, 0, Cells("あ"));
  const std::string ie = IEBody();
  // Rows from cell 12, ruby rows from byte 96: 24 bytes and the line feed.
  EXPECT_NE(
      ie.find("<div class=\"rub0\"> " + std::string(5, ' ') + Cells("じ") + std::string(15, ' ') +
              "\n<div class=\"tx00\">" + Cells("字") + kBlankCell + Cells("あ") + "\n"),
      std::string::npos)
      << ie;
  // An unused slot beside a ruby row is still written, as one space.
  EXPECT_NE(ie.find("<div class=\"rub8\"> \n"), std::string::npos);
  // NN: "　" and a half-width space before every used ruby row, as 3 < 24.
  EXPECT_NE(NNBody().find("\n" + kFullWidthSpace + " " + std::string(5, ' ') + Cells("じ") +
                          std::string(15, ' ') + kFullWidthSpace + "\n"),
            std::string::npos);
}

// 24 columns is not below 24, so no half-width space comes before the NN ruby rows.
TEST_F(BrowserEmission, WidePagesGetNoHalfWidthSpaceBeforeNNRubyRows) {
  Shape(24, 10);
  Notation(0, 23, "字:じ)");
  EXPECT_NE(NNBody().find("\n" + kFullWidthSpace + "     " + Cells("じ")), std::string::npos);
  // With a blank column left out, 23 columns are narrow again.
  ResetPageGrid(settings_, page_->grid);
  ResetRubyRows(settings_, page_->ruby);
  settings_.SkipBlankLines = 1;
  Notation(0, 22, "字:じ)");
  EXPECT_NE(NNBody().find("\n" + kFullWidthSpace + " " + "     " + Cells("じ")), std::string::npos);
}

TEST_F(BrowserEmission, PageLinksDecideWhoOpensTheNNTextLayer) {
  Shape(2, 10);
  const std::string opening = "<center>\n" + std::string(page_->texts.nnTextLayerOpening.view());
  // Each call passes column 1 and row 1 and captures only the NN output; the IE stream is null.
  const auto emit = [&](int page) {
    return testing::CaptureOutput([&](OutputStream& out) {
      int column = 1, row = 1;
      EmitBrowserPage(settings_, *job_, *page_, column, row, page, nullptr, &out);
    });
  };
  // Without page links the page opens the layer itself, and the spacer has no extra break.
  std::string nn = emit(2);
  // The page starts with "<br><br>" and a blank line, then opens the text layer with the prepared
  // opening.
  EXPECT_EQ(nn.rfind("<br><br>\n\n" + opening, 0), 0u) << nn;
  EXPECT_NE(nn.find("<div class=\"rub16\"><center>\n<br><br><br><br><br><br><br><br><br><br><br>\n"),
            std::string::npos);
  // With one, the page header opens it around the anchor, and the spacer starts with "<br>".
  settings_.PrevPageLinkText.Assign("back");
  nn = emit(2);
  // With a previous-page link, the header writes the layer head and the P2 anchor before
  // "<pre><center>". The prepared opening then appears nowhere.
  EXPECT_EQ(nn.rfind("<br><br>\n\n<center>\n" + std::string(page_->texts.nnLayerHead.view()) +
                         "<a name=\"P2\"></a>\n<pre><center>\n",
                     0),
            0u)
      << nn;
  EXPECT_EQ(nn.find(opening), std::string::npos);
  EXPECT_NE(nn.find("<div class=\"rub16\"><center>\n<br><br><br><br><br><br><br><br><br><br><br><br>\n"),
            std::string::npos);
  // The back link on page 2 points to the anchor P1.
  EXPECT_NE(nn.find("</center>\n<div align=\"right\"><font size=2><a href=\"#P1\">back</a>"),
            std::string::npos);
}

// Even though an NN stream is given, WantNNFile = 0 keeps it empty.
TEST_F(BrowserEmission, EmitClearsThePageAndWritesOnlyWantedFiles) {
  Shape(2, 10);
  job_->WantNNFile = 0;
  Notation(0, 0, "字:じ)");
  OutputStream ie, nn;
  ie.OpenMemory(StreamMode::kRaw);
  nn.OpenMemory(StreamMode::kRaw);
  int column = 1, row = 3;
  EmitBrowserPage(settings_, *job_, *page_, column, row, 1, &ie, &nn);
  ie.Close();
  nn.Close();
  EXPECT_EQ(nn.Captured(), "");
  EXPECT_NE(ie.Captured().find(Sjis("じ")), std::string::npos);
  // Emitting resets the caller's column and row to 0. It also clears the ruby state, and each grid
  // row goes back to blank cells and a line feed.
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(page_->ruby.pageHasRuby, 0);
  EXPECT_EQ(page_->ruby.rowUsed[1], 0);
  EXPECT_EQ(std::string(page_->ruby.rows[1]), "\n");
  EXPECT_EQ(std::string(page_->grid.rows[0]), kBlankCell + kBlankCell + "\n");
}

TEST_F(BrowserEmission, MarkupInRowsAndRubyIsEscaped) {
  Shape(2, 10);
  // The base is "a<" and the reading is "&>". Both go through escaping: in the tx00 row, in the IE
  // ruby row and in the NN ruby layer.
  Notation(0, 0, "a<:&>)");
  const std::string ie = IEBody();
  EXPECT_NE(ie.find("<div class=\"tx00\">" + kBlankCell + " a&lt; \n"), std::string::npos) << ie;
  EXPECT_NE(ie.find(" &amp;&gt; "), std::string::npos) << ie;
  EXPECT_NE(NNBody().find(" &amp;&gt;"), std::string::npos);
}

}  // namespace
}  // namespace zelvane
