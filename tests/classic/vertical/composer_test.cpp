/*
 * Checks how the classic vertical composer lays Shift JIS text into page blocks of right-to-left
 * columns, and what it reports when it reads and writes files. Most tests go through
 * ComposeStandardText, parse its output back with Pages into rows of four-byte cells, and compare
 * whole columns through ExpectLayout, each case naming its page size and NoRubyPlain setting. The
 * cases cover single cells, line breaking and hanging marks, page breaks, ruby notation and its
 * limits, escaping, corrupted input at every offset, and the file-level results of
 * ComposeStandard.
 */
#include "classic/vertical/composer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/messages_text.h"
#include "test_support.h"

namespace zelvane {
namespace {

using namespace std::string_literals;
using testing::Cells;
using testing::ColumnCells;
using testing::ComposeStandardText;
using testing::kBlankCell;
using testing::kFullWidthSpace;
using testing::PageSettings;
using testing::Pair;
using testing::Repeat;
using testing::Sjis;
using testing::StandardComposed;

// The markers around every page block; Pages and CorruptEveryPosition find the blocks by them, and
// no newline separates the last row from kBlockEnd.
constexpr std::string_view kBlockStart = "<center><pre><tt>";
constexpr std::string_view kBlockEnd = "</tt></pre></center>\n";

// Each is four bytes, the width of one cell, so it can be joined with Cells and Pair results in an
// expected column.
const std::string kFullStop = "  \x81\x4B";   // 。 whole cell
const std::string kComma = "  \x81\x4D";      // 、 whole cell
const std::string kCornerOpen = "  \x84\xA2";  // 「 whole cell

// Each page block as its lines, without the full-width spaces around them.
using Page = std::vector<std::string>;
// Splits every block into its rows: one leading newline is dropped, then each line loses the two
// border bytes at each end. A row lists the cells of all columns left to right, so the first
// column of the text sits at the end of each row; ColumnCells reads one column back out of these
// rows.
std::vector<Page> Pages(const std::string& output) {
  std::vector<Page> pages;
  std::size_t at = 0;
  while ((at = output.find(kBlockStart, at)) != std::string::npos) {
    at += kBlockStart.size();
    const std::size_t end = output.find(kBlockEnd, at);
    std::string block = output.substr(at, end - at);
    if (!block.empty() && block[0] == '\n') block.erase(0, 1);
    Page page;
    std::size_t from = 0;
    for (;;) {
      const std::size_t lineEnd = block.find('\n', from);
      const std::string line = block.substr(from, lineEnd - from);
      page.push_back(line.substr(2, line.size() - 4));
      if (lineEnd == std::string::npos) break;
      from = lineEnd + 1;
    }
    pages.push_back(page);
    // Searching resumes at the block end, so the next kBlockStart found belongs to the next page.
    at = end;
  }
  return pages;
}

// Each page is given as its columns, rightmost first, each a string of cells from the top; columns
// not listed are expected to be empty.
struct LayoutCase {
  const char* name;
  int linesPerPage, charsPerLine, noRubyPlain;
  std::string input;
  std::vector<std::vector<std::string>> pages;  // columns of each page, right to left
};

// Both the parsed block count and the reported pageCount must match the case, and every page has
// CharsPerLine + 1 rows, the extra one being the row a closing mark can hang into. Columns are
// compared as UTF-8 so failures print readable text.
void ExpectLayout(const LayoutCase& c) {
  SCOPED_TRACE(c.name);
  const TFormatSettings settings = PageSettings(c.linesPerPage, c.charsPerLine, c.noRubyPlain);
  const StandardComposed composed = ComposeStandardText(settings, c.input);
  const std::vector<Page> pages = Pages(composed.output);
  ASSERT_EQ(pages.size(), c.pages.size());
  EXPECT_EQ(composed.pageCount, static_cast<int>(c.pages.size()));
  for (std::size_t p = 0; p < pages.size(); ++p) {
    ASSERT_EQ(pages[p].size(), static_cast<std::size_t>(c.charsPerLine + 1)) << "page " << p + 1;
    for (int column = 0; column < c.linesPerPage; ++column) {
      const std::string expected =
          column < static_cast<int>(c.pages[p].size()) ? c.pages[p][column] : "";
      EXPECT_EQ(testing::Utf8(ColumnCells(pages[p], column)), testing::Utf8(expected))
          << "page " << p + 1 << " column " << column;
    }
  }
}

// With three columns and ten characters per line, "あい" runs down the rightmost column and "う"
// starts the next one, so row 0 reads blank, う, あ from left to right and rows 2 to 10 are all
// blank.
TEST(ComposeStandard, LinesRunDownColumnsFromTheRight) {
  const StandardComposed composed = ComposeStandardText(PageSettings(3, 10), Sjis("あい\nう"));
  const std::vector<Page> pages = Pages(composed.output);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 11u);
  EXPECT_EQ(pages[0][0], kBlankCell + Cells("うあ"));
  EXPECT_EQ(pages[0][1], kBlankCell + kBlankCell + Cells("い"));
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(pages[0][row], Repeat(kBlankCell, 3)) << row;
}

// Single-byte characters share a cell two at a time: "AB" fills one Pair, three half-width
// katakana bytes give a full Pair and a half one, and a lone byte before a line feed or a
// double-byte character takes a cell alone. Tabs and the bytes 0x80 and 0xFD..0xFF each make a
// blank cell, while other control bytes make none.
TEST(ComposeStandard, CharacterCells) {
  const LayoutCase cases[] = {
      {"pair", 3, 10, 0, "AB", {{Pair("AB")}}},
      {"lone single byte before a line feed", 3, 10, 0, "A\nB", {{Pair("A"), Pair("B")}}},
      {"half-width katakana pairs", 3, 10, 0, "\xB1\xB2\xB3", {{Pair("\xB1\xB2") + Pair("\xB3")}}},
      {"single byte before a double-byte character", 3, 10, 0, Sjis("aあ"),
       {{Pair("a") + Cells("あ")}}},
      {"tab is a blank-looking cell", 3, 10, 0, Sjis("\tあ"), {{kBlankCell + Cells("あ")}}},
      {"glyph substitutes", 3, 10, 0, Sjis("ー、〈"), {{Cells("｜") + kComma + Cells("∧")}}},
      {"carriage return before a line feed", 3, 10, 0, Sjis("あ\r\nい"),
       {{Cells("あ"), Cells("い")}}},
      {"other control bytes are ignored", 3, 10, 0, Sjis("あ\x01\x1Bい"), {{Cells("あい")}}},
      {"0x80 and 0xFD..0xFF are blank cells", 3, 10, 0, Sjis("あ") + "\x80\xFD\xFE\xFF" + Sjis("い"),
       {{Cells("あ") + Repeat(kBlankCell, 4) + Cells("い")}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// With CharsPerLine 10 the eleventh row takes at most one closing mark hanging below a full
// column, even in the last column of a page; an ordinary character or a second mark goes to the
// next column, or with LinesPerPage 1 to the next page. An opening mark that would fall on row ten
// or on the hang row starts the next column instead.
TEST(ComposeStandard, LineBreakRules) {
  const std::string tenA = Repeat(Cells("あ"), 10);
  const LayoutCase cases[] = {
      {"closing mark hangs below a full column", 3, 10, 0, Sjis("ああああああああああ。"),
       {{tenA + kFullStop}}},
      {"only one mark hangs", 3, 10, 0, Sjis("ああああああああああ。、"),
       {{tenA + kFullStop, kComma}}},
      {"a closing mark hangs also at the end of a page", 1, 10, 0, Sjis("ああああああああああ。"),
       {{tenA + kFullStop}}},
      {"full column then an ordinary character", 3, 10, 0, Sjis("ああああああああああい"),
       {{tenA, Cells("い")}}},
      {"opening mark never takes the last row", 3, 10, 0, Sjis("ああああああああああ「い"),
       {{tenA, kCornerOpen + Cells("い")}}},
      {"opening mark on the last row moves on", 3, 10, 0, Sjis("あああああああああ「い"),
       {{Repeat(Cells("あ"), 9), kCornerOpen + Cells("い")}}},
      {"the eleventh character starts a new page", 1, 10, 0, Sjis("あああああああああああ"),
       {{tenA}, {Cells("あ")}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// A form feed closes the current page, so two in a row leave an empty page between; a form feed at
// the very end adds no page, but one right after a line feed that already filled a one-column page
// yields an empty last page. A line feed that fills the last page opens another page only when
// text follows it.
TEST(ComposeStandard, PageBreaks) {
  const LayoutCase cases[] = {
      {"form feed in the middle of a column", 3, 10, 0, Sjis("あ\fい"),
       {{Cells("あ")}, {Cells("い")}}},
      {"two form feeds give an empty page", 3, 10, 0, Sjis("あ\f\fい"),
       {{Cells("あ")}, {}, {Cells("い")}}},
      {"form feed as the last byte", 3, 10, 0, Sjis("あ\f"), {{Cells("あ")}}},
      {"form feed right after a page break ends with an empty page", 1, 10, 0, Sjis("あ\n\f"),
       {{Cells("あ")}, {}}},
      {"form feed then line feed leaves the first column empty", 3, 10, 0, Sjis("あ\f\nい"),
       {{Cells("あ")}, {"", Cells("い")}}},
      {"line feed that fills the last page", 2, 10, 0, Sjis("あ\nい\n"),
       {{Cells("あ"), Cells("い")}}},
      {"line feed that fills a page with text after it", 2, 10, 0, Sjis("あ\nい\nう"),
       {{Cells("あ"), Cells("い")}, {Cells("う")}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// The notation (base:reading) shows as base｜reading｜, or as the base alone with NoRubyPlain 1, and
// the opening parenthesis never shows. It is kept for up to ten base cells and thirty reading
// cells; one more and the colon and closing parenthesis come out as text. A second parenthesis
// restarts the notation, leaving the earlier base as plain text, and line feeds inside do not end
// it.
TEST(ComposeStandard, RubyNotation) {
  const std::string bar = Cells("｜");
  // With CharsPerLine 30, 字, the bar and 28 か fill the first column's thirty rows, so the
  // remaining か and the closing bar, or the third か and ")" when the notation is dropped, open the
  // second column.
  const LayoutCase cases[] = {
      {"notation shows marks", 3, 20, 0, Sjis("(漢字:かんじ)"), {{Cells("漢字｜かんじ｜")}}},
      {"NoRubyPlain shows the base only", 3, 20, 1, Sjis("(漢字:かんじ)あ"), {{Cells("漢字あ")}}},
      {"no colon: the parenthesis stays gone", 3, 20, 0, "(abc)", {{Pair("ab") + Pair("c") + Pair(")")}}},
      {"colon outside a notation pairs", 3, 20, 0, "a:b", {{Pair("a") + Pair(":b")}}},
      {"ten base cells still open", 3, 20, 0, Sjis("(あいうえおかきくけこ:x)"),
       {{Cells("あいうえおかきくけこ") + bar + Pair("x") + bar}}},
      {"eleven base cells forget the notation", 3, 20, 0, Sjis("(あいうえおかきくけこさ:x)"),
       {{Cells("あいうえおかきくけこさ") + Pair(":x") + Pair(")")}}},
      {"blank bytes count as base cells", 3, 20, 0, "(" + Repeat("\xFD", 10) + ":x)",
       {{Repeat(kBlankCell, 10) + bar + Pair("x") + bar}}},
      {"thirty ruby cells still close", 3, 30, 0, Sjis("(字:") + Repeat(Sjis("か"), 30) + ")",
       {{Cells("字｜") + Repeat(Cells("か"), 28), Repeat(Cells("か"), 2) + bar}}},
      {"thirty-one ruby cells forget the notation", 3, 30, 0,
       Sjis("(字:") + Repeat(Sjis("か"), 31) + ")",
       {{Cells("字｜") + Repeat(Cells("か"), 28), Repeat(Cells("か"), 3) + Pair(")")}}},
      {"a parenthesis restarts the notation", 3, 20, 0, Sjis("(あ(い:う)"), {{Cells("あい｜う｜")}}},
      {"line feeds do not end a notation", 3, 20, 0, Sjis("(字\n:じ)"),
       {{Cells("字"), Cells("｜じ｜")}}},
      {"NoRubyPlain input ending inside the reading", 3, 20, 1, Sjis("あ(字:ふり"),
       {{Cells("あ字")}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// After a full page the blank cell opens a page of its own.
TEST(ComposeStandard, TextEndingInALeadByteLeavesOneBlankCell) {
  // Ten あ fill the only column of a one-column page, so the blank cell from the cut lead byte
  // opens page 2, whose column is expected as empty.
  const std::string tenA = Repeat(Cells("あ"), 10);
  const LayoutCase cases[] = {
      {"outside a notation", 1, 10, 0, Sjis("ああああああああああ") + "\x82", {{tenA}, {}}},
      {"inside a notation", 1, 10, 0, Sjis("(ああああああああああ") + "\x82", {{tenA}, {}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// The reading is longer than three times its base: it and the colon are read again as text.
TEST(ComposeStandard, AbandonedSkippedReadingIsReadAgainAsText) {
  // The base 字 is one cell, allowing three reading cells, and the reading has seven, so with
  // NoRubyPlain 1 the colon, the reading and ")" come back as visible text.
  ExpectLayout({"", 3, 20, 1, Sjis("(字:ふりがなが長い)"),
                {{Cells("字") + Pair(":") + Cells("ふりがなが長い") + Pair(")")}}});
}

// An ignored byte after the line feed that fills the page made a page-full step and no last page.
TEST(ComposeStandard, TrailingIgnoredByteAfterPageFillingLineFeedMakesNoExtraPage) {
  // With two columns "あ\nい\n" fills the page; a trailing NUL must not add a page, yet ignored
  // bytes followed by real text still let う open page 2. A NUL after a final form feed likewise
  // adds nothing.
  const LayoutCase cases[] = {
      {"NUL after the filling line feed", 2, 10, 0, Sjis("あ\nい\n") + "\0"s,
       {{Cells("あ"), Cells("い")}}},
      {"ignored bytes before more text", 2, 10, 0, Sjis("あ\nい\n\x01\x02う"),
       {{Cells("あ"), Cells("い")}, {Cells("う")}}},
      {"NUL after a closing form feed", 2, 10, 0, Sjis("あ\f") + "\0\x01"s, {{Cells("あ")}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// Fifteen lines in fifteen columns: the fifteenth line feed fills the page with no text after it,
// so there is exactly one page.
TEST(ComposeStandard, FifteenFullLinesMakeOnePage) {
  const StandardComposed composed =
      ComposeStandardText(PageSettings(15, 15), Repeat(Sjis("あいう\n"), 15));
  EXPECT_EQ(Pages(composed.output).size(), 1u);
  EXPECT_EQ(composed.pageCount, 1);
}

TEST(ComposeStandard, MarkupInTheTextIsEscaped) {
  // Cells are escaped after pairing, so "a<" becomes " a&lt; " and the row grows longer than the
  // four bytes a cell otherwise takes.
  const StandardComposed composed = ComposeStandardText(PageSettings(3, 10), "a<b>&c");
  const std::vector<Page> pages = Pages(composed.output);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][0], kBlankCell + kBlankCell + " a&lt; ");
  EXPECT_EQ(pages[0][1], kBlankCell + kBlankCell + " b&gt; ");
  EXPECT_EQ(pages[0][2], kBlankCell + kBlankCell + " &amp;c ");
}

// Walks a valid sample and breaks it at every offset: a stray lead byte, a 0xFD, a cut.
TEST(ComposeStandard, CorruptEveryPosition) {
  // The sample mixes corner marks, a comma, a kept ruby notation, a single-byte pair, a tab, a
  // full stop, a form feed, an over-long reading, blank lines and a colon outside any notation.
  const std::string sample =
      Sjis("「あい」、(漢字:かんじ)AB\n\tう。\fえ(字:ふりがなが長い)お\n\n") + "x:y";
  for (int noRubyPlain = 0; noRubyPlain <= 1; ++noRubyPlain) {
    const TFormatSettings settings = PageSettings(3, 10, noRubyPlain);
    // A row is the two-byte border, three columns of four-byte cells and the closing border: 2 +
    // 12 + 2 = 16 bytes.
    const std::size_t rowBytes = 2 + 3 * 4 + 2;
    // Offsets run up to sample.size() so the byte is also appended at the end, and the cut at 0
    // gives empty input.
    for (std::size_t at = 0; at <= sample.size(); ++at) {
      const std::string variants[] = {
          sample.substr(0, at) + "\x82" + sample.substr(at),
          sample.substr(0, at) + "\xFD" + sample.substr(at),
          sample.substr(0, at),
      };
      for (const std::string& input : variants) {
        SCOPED_TRACE(::testing::Message() << "offset " << at << " NoRubyPlain " << noRubyPlain
                                          << " input " << testing::Utf8(input));
        const StandardComposed composed = ComposeStandardText(settings, input);
        // Whatever the damage, the composer must succeed and close the document.
        EXPECT_EQ(composed.result, kWriterSuccess);
        const std::string& output = composed.output;
        ASSERT_GE(output.size(), 8u);
        EXPECT_EQ(output.substr(output.size() - 8), "</html>\n");
        // Every block has CharsPerLine + 1 lines of LinesPerPage cells (the sample has no
        // markup, so the rows are not escaped and lengths are fixed even when a second byte
        // is a line feed).
        int blocks = 0;
        std::size_t pos = 0;
        while ((pos = output.find(kBlockStart, pos)) != std::string::npos) {
          ++blocks;
          pos += kBlockStart.size();
          ASSERT_EQ(output[pos], '\n');
          ++pos;
          for (int row = 0; row <= settings.CharsPerLine; ++row) {
            ASSERT_EQ(output.compare(pos, 2, "\x81\x40"), 0) << "row " << row;
            ASSERT_EQ(output.compare(pos + rowBytes - 2, 2, "\x81\x40"), 0) << "row " << row;
            pos += rowBytes;
            // No newline follows the last row: kBlockEnd comes right after it.
            if (row < settings.CharsPerLine) {
              ASSERT_EQ(output[pos], '\n');
              ++pos;
            }
          }
          ASSERT_EQ(output.compare(pos, kBlockEnd.size(), kBlockEnd), 0);
        }
        // Empty input writes no block; otherwise the blocks found must equal the reported
        // pageCount, and never exceed four.
        EXPECT_EQ(blocks, input.empty() ? 0 : composed.pageCount);
        EXPECT_GE(blocks, input.empty() ? 0 : 1);
        EXPECT_LE(blocks, 4);
      }
    }
  }
}

// ComposeStandard works on files and writes CR LF line ends; success posts exactly one completion
// message and stores the page count in the job.
TEST(ComposeStandard, FileResultsAndMessages) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "in.txt", Sjis("あ\r\nい\x1Aう"));
  testing::WriteFileBytes(folder / "empty.txt", "");
  const TFormatSettings settings = PageSettings(3, 10);
  auto job = testing::EmptyJob();

  RecordingMessages messages;
  EXPECT_EQ(ComposeStandard(settings, *job, messages, folder / "in.txt", folder / "out.htm"),
            kWriterSuccess);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, messages::kStandardFileDone);
  EXPECT_EQ(messages.entries[0].kind, MessageKind::kCompletion);
  EXPECT_EQ(job->PageCount, 1);
  const std::string written = testing::ReadFileBytes(folder / "out.htm");
  // Row 0 between the full-width borders holds a blank third column, い and then あ, showing that
  // the CR LF in the input acted as one line break.
  EXPECT_NE(written.find("\r\n" + kFullWidthSpace + kBlankCell + Cells("いあ") + kFullWidthSpace +
                         "\r\n"),
            std::string::npos);
  EXPECT_EQ(written.find(Sjis("う")), std::string::npos);  // 0x1A ends the text
  EXPECT_EQ(written.substr(written.size() - 9), "</html>\r\n");

  // Each failure returns its own result, records the offending path in FailedName and posts no
  // message.
  const struct {
    const char* name;
    std::string input, output;
    WriterResult result;
    std::string failedName;
  } failures[] = {
      {"missing input", folder / "none.txt", folder / "a.htm", kInputCannotOpen,
       folder / "none.txt"},
      {"input is a folder", folder.path(), folder / "a.htm", kInputCannotOpen, folder.path()},
      {"empty input", folder / "empty.txt", folder / "a.htm", kInputEmpty, folder / "empty.txt"},
      {"output folder missing", folder / "in.txt", folder / "no/a.htm", kOutputCannotOpen,
       folder / "no/a.htm"},
      {"writing fails (disk full)", folder / "in.txt", "/dev/full", kOutputCannotOpen, "/dev/full"},
  };
  for (const auto& f : failures) {
    // /dev/full exists only on some systems, so the case is skipped where it is absent.
    if (f.output == "/dev/full" && !testing::PathExists("/dev/full")) continue;
    RecordingMessages failureMessages;
    // Cleared so a name left by the previous case cannot satisfy this one.
    job->FailedName.Clear();
    EXPECT_EQ(ComposeStandard(settings, *job, failureMessages, f.input, f.output), f.result)
        << f.name;
    EXPECT_EQ(job->FailedName.view(), f.failedName) << f.name;
    EXPECT_TRUE(failureMessages.entries.empty()) << f.name;
  }
  // The input is checked before the output is created, so a.htm must not exist after the three
  // input failures.
  EXPECT_FALSE(testing::PathExists(folder / "a.htm"));  // no output for input failures
}

TEST(ComposeStandard, MissingAfterwordIsReportedAndTheDocumentIsComplete) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "in.txt", Sjis("あ"));
  TFormatSettings settings = PageSettings(3, 10);
  settings.Afterword.Text.Assign(folder / "none.txt");
  auto job = testing::EmptyJob();
  RecordingMessages messages;
  // A missing afterword file gives kAfterwordNotWritten with no message, yet the page is still
  // written and closed with </html>.
  EXPECT_EQ(ComposeStandard(settings, *job, messages, folder / "in.txt", folder / "out.htm"),
            kAfterwordNotWritten);
  EXPECT_TRUE(messages.entries.empty());
  const std::string written = testing::ReadFileBytes(folder / "out.htm");
  EXPECT_EQ(written.substr(written.size() - 9), "</html>\r\n");
}

}  // namespace
}  // namespace zelvane
