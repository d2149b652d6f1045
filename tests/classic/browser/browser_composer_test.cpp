/*
 * Tests the browser composer from input text to HTML, mostly by reading the IE file back. Each
 * layout case composes a Shift-JIS text, and Pages turns every IE page block into grid rows and
 * used ruby slots. ExpectLayout then compares each column's cells, and the ruby cells beside it,
 * with what the case lists. Pages assumes one layout: a row without ruby is a single tx16 line,
 * and a row with ruby is four lines (rub8, rub0, tx00, rub8). The other tests cover NoRubyPlain,
 * which file is written, the NN opening texts, and runs on disk with their messages and failure
 * results.
 */
#include "classic/browser/browser_composer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/messages_text.h"
#include "core/writer_result.h"
#include "test_support.h"

namespace zelvane {
namespace {

using namespace std::string_literals;
using testing::BrowserComposed;
using testing::Cells;
using testing::ColumnCells;
using testing::ComposeBrowserText;
using testing::PageSettings;
using testing::Pair;
using testing::Sjis;

// An IE page block starts with kBlockStart and ends with kBlockEnd, and Pages finds the blocks by
// searching for these exact strings. Every line inside a block starts with kDiv.
constexpr std::string_view kBlockStart = "<center><pre><tt><div class=\"rub0\">\n";
constexpr std::string_view kBlockEnd = "</tt></pre></center>\n";
constexpr std::string_view kDiv = "<div class=\"";

// One page of the IE file read back: its grid rows, and the ruby rows in use by slot (without the
// half-width space before them and the line feed after them).
struct Page {
  std::vector<std::string> rows;
  std::map<int, std::string> ruby;
};

// Each block found becomes one Page, in the order the blocks appear in the file.
std::vector<Page> Pages(const std::string& ie) {
  std::vector<Page> pages;
  std::size_t at = 0;
  // Each search starts where the previous block ended, so the blocks are read one after another
  // and none is read twice.
  while ((at = ie.find(kBlockStart, at)) != std::string::npos) {
    at += kBlockStart.size();
    const std::size_t end = ie.find(kBlockEnd, at);
    // The div lines of the block: class and content.
    std::vector<std::pair<std::string, std::string>> lines;
    // A div line runs from its own kDiv to the next one. The search starts at line + 1 so that it
    // does not find the kDiv the line starts with.
    for (std::size_t line = at; line < end;) {
      // When no later kDiv comes before the block end, the last line stops at kBlockEnd.
      const std::size_t next = std::min(ie.find(kDiv, line + 1), end);
      const std::string text = ie.substr(line, next - line);
      // The content starts after the first `">`, which closes the class attribute.
      const std::size_t content = text.find("\">") + 2;
      std::string bytes = text.substr(content);
      if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
      // The class name lies between kDiv and that `">`, so a tx16 line gives the pair ("tx16", its
      // bytes).
      lines.emplace_back(text.substr(kDiv.size(), content - 2 - kDiv.size()), bytes);
      line = next;
    }
    Page page;
    for (std::size_t i = 0; i < lines.size();) {
      if (lines[i].first == "tx16") {
        page.rows.push_back(lines[i++].second);
        continue;
      }
      // rub8, rub0, tx00, rub8: the upper, middle and lower slot around the row.
      const int slot = 3 * static_cast<int>(page.rows.size());
      // The three indices skip i + 2, which is the tx00 line holding the grid row itself.
      const std::size_t ruby[3] = {i, i + 1, i + 3};
      for (int k = 0; k < 3; ++k) {
        const std::string& bytes = lines[ruby[k]].second;
        // A ruby line of one byte holds only the half-width space, so the slot is unused and is
        // left out. Otherwise that space is dropped.
        if (bytes.size() > 1) page.ruby[slot + k] = bytes.substr(1);
      }
      page.rows.push_back(lines[i + 2].second);
      // One row with ruby takes four div lines.
      i += 4;
    }
    pages.push_back(page);
    // The next search starts from the end of this block.
    at = end;
  }
  return pages;
}

// The ruby cells beside column b, slot by slot, as "slot:cell" items.
std::string RubyBeside(const Page& page, int column, int linesPerPage) {
  std::string items;
  for (const auto& [slot, bytes] : page.ruby) {
    // Beside column 0 a row without that cell reads only three bytes there (its line feed is cut).
    const std::string cell = bytes.substr(8 * (linesPerPage - column) - 3, 4);
    // A cell that is all half-width spaces holds no ruby, and it adds no item.
    if (cell.find_first_not_of(' ') != std::string::npos) items += std::to_string(slot) + ":" + testing::Utf8(cell) + " ";
  }
  return items;
}

// The slot:cell items of the reading utf8 placed from slot first on at the given rises.
std::string Ruby(std::string_view utf8, std::vector<int> slots) {
  // Each reading character takes four bytes of Cells. For example, Ruby("かんじ", {0, 2, 4}) gives
  // "0:か 2:ん 4:じ ".
  const std::string cells = Cells(utf8);
  std::string items;
  for (std::size_t m = 0; m < slots.size(); ++m) {
    items += std::to_string(slots[m]) + ":" + testing::Utf8(cells.substr(4 * m, 4)) + " ";
  }
  return items;
}

struct ColumnExpectation {
  std::string cells;
  std::string ruby;  // slot:cell items
};

// pages holds one list of columns for each page. A column that is not listed is expected to be
// blank, with no ruby beside it.
struct LayoutCase {
  const char* name;
  int linesPerPage, charsPerLine;
  std::string input;
  std::vector<std::vector<ColumnExpectation>> pages;
};

void ExpectLayout(const LayoutCase& c) {
  SCOPED_TRACE(c.name);
  TFormatSettings settings = PageSettings(c.linesPerPage, c.charsPerLine);
  const BrowserComposed composed = ComposeBrowserText(settings, c.input);
  EXPECT_EQ(composed.result, kWriterSuccess);
  const std::vector<Page> pages = Pages(composed.ie);
  ASSERT_EQ(pages.size(), c.pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // Every page has CharsPerLine + 1 grid rows, whatever the text.
    ASSERT_EQ(pages[p].rows.size(), static_cast<std::size_t>(c.charsPerLine + 1)) << "page " << p + 1;
    for (int column = 0; column < c.linesPerPage; ++column) {
      // A column beyond the listed ones compares against an empty expectation.
      const ColumnExpectation expected = column < static_cast<int>(c.pages[p].size())
                                             ? c.pages[p][column]
                                             : ColumnExpectation{};
      EXPECT_EQ(testing::Utf8(ColumnCells(pages[p].rows, column)), testing::Utf8(expected.cells))
          << "page " << p + 1 << " column " << column;
      EXPECT_EQ(RubyBeside(pages[p], column, c.linesPerPage), expected.ruby)
          << "page " << p + 1 << " column " << column;
    }
  }
}

// The slot numbers follow 3 × row + k. "あいうえお(字:じ)" puts 字 in row 5, so its reading goes in the
// middle slot 16. In the third case, 東 stands in row 9 and takes slots 27 to 29, and the reading
// goes on in column 1 at slots 0 and 1.
TEST(ComposeBrowserFiles, RubyStandsBesideItsBase) {
  const LayoutCase cases[] = {
      {"notation at the top of a column", 3, 10, Sjis("(漢字:かんじ)です"),
       {{{Cells("漢字です"), Ruby("かんじ", {0, 2, 4})}}}},
      {"one reading cell in the middle place", 3, 10, Sjis("あいうえお(字:じ)"),
       {{{Cells("あいうえお字"), Ruby("じ", {16})}}}},
      {"base from the last row into the next column", 3, 10, Sjis("あいうえおかきくけ(東京:とうきょう)"),
       {{{Cells("あいうえおかきくけ東"), Ruby("とうき", {27, 28, 29})},
         {Cells("京"), Ruby("ょう", {0, 1})}}}},
      {"notation in the hang row position starts the next column", 3, 10,
       Sjis("あいうえおかきくけこ(字:じ)"),
       {{{Cells("あいうえおかきくけこ"), ""}, {Cells("字"), Ruby("じ", {1})}}}},
      {"notation without reading", 3, 10, "(abc)", {{{Pair("ab") + Pair("c"), ""}}}},
      {"line feeds inside a notation are dropped", 3, 10, Sjis("(漢\n字:かん\r\nじ)"),
       {{{Cells("漢字"), Ruby("かんじ", {0, 2, 4})}}}},
      {"colon and parenthesis outside a notation are ordinary", 3, 10, "a:b)",
       {{{Pair("a") + Pair(":b") + Pair(")"), ""}}}},
  };
  // Each case is traced by its name, so a failure shows which case it is.
  for (const auto& c : cases) ExpectLayout(c);
}

// The base is cut by the end of the page: each cell is written once, and the reading stays beside
// its base cells on both pages.
TEST(ComposeBrowserFiles, NotationCutByTheEndOfThePage) {
  // With one column per page, 名 stands in row 9 and its reading な goes in slot 28. 古屋 continues on
  // the next page in rows 0 and 1, beside slots 1 and 4.
  const LayoutCase cases[] = {
      {"cut after the first base cell", 1, 10, Sjis("さしすせそたちつて(名古屋:なごや)の"),
       {{{Cells("さしすせそたちつて名"), Ruby("な", {28})}},
        {{Cells("古屋の"), Ruby("ごや", {1, 4})}}}},
      {"cut before the first base cell", 1, 10, Sjis("さしすせそたちつてと(名古屋:なごや)"),
       {{{Cells("さしすせそたちつてと"), ""}}, {{Cells("名古屋"), Ruby("なごや", {1, 4, 7})}}}},
      {"cut with the whole reading on the next page", 1, 10,
       Sjis("さしすせそたちつて(名古屋:な)"),
       {{{Cells("さしすせそたちつて名"), ""}}, {{Cells("古屋"), Ruby("な", {1})}}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// Nothing is lost to a notation that cannot be laid out: what it consumed is read again as text.
TEST(ComposeBrowserFiles, TooLongNotationsAreShownAsOrdinaryText) {
  // The failing notations come back as text: ":" and ")" appear as ordinary pairs. In the last
  // case the inner notation is still laid out: 字 lands in row 11, so its reading goes in slot 3 ×
  // 11 + 1 = 34.
  const LayoutCase cases[] = {
      {"reading longer than three times its base", 3, 20, Sjis("(字:ふりがなです)"),
       {{{Cells("字") + Pair(":") + Cells("ふりがなです") + Pair(")"), ""}}}},
      {"base of eleven cells", 3, 20, Sjis("(あいうえおかきくけこさ:x)"),
       {{{Cells("あいうえおかきくけこさ") + Pair(":x") + Pair(")"), ""}}}},
      {"reading without base", 3, 20, Sjis("(:あ)"), {{{Pair(":") + Cells("あ") + Pair(")"), ""}}}},
      {"line feeds consumed by the notation are read again", 3, 20,
       Sjis("(字:ふ\r\nりがな)"), {{{Cells("字") + Pair(":") + Cells("ふ"), ""},
                                  {Cells("りがな") + Pair(")"), ""}}}},
      {"a notation inside the text read again is laid out", 3, 20,
       Sjis("(あいうえおかきくけこさ(字:じ)"),
       {{{Cells("あいうえおかきくけこさ字"), Ruby("じ", {34})}}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// A form feed starts a new page, and a line feed right after it adds no empty column. In the last
// case, the line feed that fills the second of two columns does not open another page.
TEST(ComposeBrowserFiles, PageBreaks) {
  const LayoutCase cases[] = {
      {"form feed then line feed starts the page with text", 3, 10, Sjis("あ\f\nい"),
       {{{Cells("あ"), ""}}, {{Cells("い"), ""}}}},
      {"form feed alone", 3, 10, Sjis("あ\fい"), {{{Cells("あ"), ""}}, {{Cells("い"), ""}}}},
      {"form feed and line feed at the end", 3, 10, Sjis("あ\f\n"), {{{Cells("あ"), ""}}}},
      {"ignored bytes around the dropped line feed", 3, 10, Sjis("あ\f\x01\n\x02") + "\0"s,
       {{{Cells("あ"), ""}}}},
      {"line feed that fills the last page", 2, 10, Sjis("あ\nい\n\x01"),
       {{{Cells("あ"), ""}, {Cells("い"), ""}}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// Here 漢字 fills rows 0 and 1, and the reading that was read so far goes in their middle slots, 1
// and 4.
TEST(ComposeBrowserFiles, InputEndingInsideANotation) {
  const LayoutCase cases[] = {
      {"what was read is placed", 3, 10, Sjis("(漢字:かん"), {{{Cells("漢字"), Ruby("かん", {1, 4})}}}},
      {"a lead byte at the end adds no cell", 3, 10, Sjis("(漢字:かん") + "\x82",
       {{{Cells("漢字"), Ruby("かん", {1, 4})}}}},
      {"a lead byte at the end outside a notation leaves a blank cell", 1, 10,
       Sjis("ああああああああああ") + "\x82", {{{Cells("ああああああああああ"), ""}}, {}}},
  };
  for (const auto& c : cases) ExpectLayout(c);
}

// Even with NoRubyPlain set, the browser composer still places the reading beside its base.
TEST(ComposeBrowserFiles, NoRubyPlainDoesNotApply) {
  TFormatSettings settings = PageSettings(3, 10);
  settings.NoRubyPlain = 1;
  const std::vector<Page> pages = Pages(ComposeBrowserText(settings, Sjis("(字:じ)")).ie);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(RubyBeside(pages[0], 0, 3), Ruby("じ", {1}));
}

TEST(ComposeBrowserFiles, OnlyTheWantedFileIsWritten) {
  const TFormatSettings settings = PageSettings(3, 10);
  // The two trailing flags choose the IE file and the NN file. A file that is not wanted stays
  // empty, and the form feed still gives two pages.
  const BrowserComposed ieOnly = ComposeBrowserText(settings, Sjis("(字:じ)\f次"), 1, 0);
  EXPECT_EQ(ieOnly.nn, "");
  EXPECT_EQ(Pages(ieOnly.ie).size(), 2u);
  const BrowserComposed nnOnly = ComposeBrowserText(settings, Sjis("(字:じ)\f次"), 0, 1);
  EXPECT_EQ(nnOnly.ie, "");
  EXPECT_NE(nnOnly.nn.find("<div class=\"rub6\">"), std::string::npos);
  // Both files run the same page numbering.
  TFormatSettings linked = settings;
  // A page-link text makes the pages carry anchors, and both files number the third page P3.
  linked.PrevPageLinkText.Assign("p");
  const BrowserComposed both = ComposeBrowserText(linked, Sjis("一\f二\f三"));
  EXPECT_NE(both.ie.find("<a name=\"P3\">"), std::string::npos);
  EXPECT_NE(both.nn.find("<a name=\"P3\">"), std::string::npos);
}

TEST(ComposeBrowserFiles, PreparesTheNNTextsForTheDocumentStart) {
  auto job = testing::EmptyJob();
  TFormatSettings settings = PageSettings(3, 12);
  job->WantNNFile = 1;
  BrowserTexts texts{};
  PrepareBrowserTexts(settings, *job, texts);
  // The spacer has CharsPerLine + 1 breaks: 13 for 12 rows.
  EXPECT_EQ(texts.spacerBreaks.view(), "<br><br><br><br><br><br><br><br><br><br><br><br><br>\n");
  const std::string head =
      "<layer Z-INDEX=\"1\"><table width=\"100%\"><tr><td valign=\"middle\" align=\"center\">\n"
      "<div class=\"tx16\">";
  EXPECT_EQ(texts.nnLayerHead.view(), head);
  // The text-layer opening is the layer head followed by "<pre><center>".
  EXPECT_EQ(texts.nnTextLayerOpening.view(), head + "<pre><center>\n");
  EXPECT_EQ(texts.nnRubyLayerOpening.view(),
            "<ilayer Z-INDEX=\"2\"><table width=\"100%\"><tr><td valign=\"middle\" align=\"center\">\n"
            "<div class=\"rub6\"><pre><center>\n");
  // The NN top anchor without titles stands in the opening the composer prepares for itself.
  settings.TopLinkText.Assign("top");
  InputStream in;
  in.OpenMemory("a", StreamMode::kText);
  OutputStream nn;
  nn.OpenMemory(StreamMode::kRaw);
  // No IE stream is given, so only the NN file is composed.
  ComposeBrowserStreams(settings, *job, in, nullptr, "", &nn, "/out/an.htm");
  nn.Close();
  // With a top link, the Top anchor gets its own pre and center block, opened by the layer head.
  EXPECT_NE(nn.Captured().find("\">\n" + head + "<pre><center>\n<a name=\"Top\"></a>\n"
                               "</center></pre></div>\n"),
            std::string::npos);
}

// Each test gets a fresh temporary folder, a job that wants both files, and default settings.
class ComposeBrowserFilesOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    job_ = testing::EmptyJob();
    job_->WantIEFile = 1;
    job_->WantNNFile = 1;
    settings_ = DefaultFormatSettings();
  }
  // Run returns the composer's result code. Messages are recorded in messages_.
  int Run(const std::string& input, const std::string& ie, const std::string& nn) {
    return ComposeBrowserFiles(settings_, *job_, messages_, input, ie, nn);
  }
  testing::TempFolder folder_;
  TFormatSettings settings_;
  std::unique_ptr<TConversionJob> job_;
  RecordingMessages messages_;
};

TEST_F(ComposeBrowserFilesOnDisk, WritesBothFilesAndSaysSo) {
  testing::WriteFileBytes(folder_ / "a.txt", Sjis("(字:じ)\r\n"));
  EXPECT_EQ(Run(folder_ / "a.txt", folder_ / "ai.htm", folder_ / "an.htm"), kWriterSuccess);
  // A successful run gives exactly one message, a completion.
  ASSERT_EQ(messages_.entries.size(), 1u);
  EXPECT_EQ(messages_.entries[0].text, messages::kBrowserFilesDone);
  EXPECT_EQ(messages_.entries[0].kind, MessageKind::kCompletion);
  const std::string ie = testing::ReadFileBytes(folder_ / "ai.htm");
  EXPECT_EQ(ie.substr(ie.size() - 9), "</html>\r\n");
  EXPECT_NE(testing::ReadFileBytes(folder_ / "an.htm").find("<div class=\"rub6\">"), std::string::npos);
}

// A too-long notation read again from the file, across the stream's 64 KiB buffer, gives what the
// same bytes give from memory.
TEST_F(ComposeBrowserFilesOnDisk, NotationReadAgainAcrossTheInputBuffer) {
  std::string text;
  // Every 40th piece is a CRLF, so the filler is split into lines.
  for (int i = 0; text.size() < 65530; ++i) text += (i % 40 == 39) ? "\r\n" : Sjis("あ");
  text += Sjis("(字:ふり\r\nがなです)(あいうえおかきくけこさ:x)");
  // The short notations after them must also come out the same once the buffer has moved on.
  for (int i = 0; text.size() < 140000; ++i) text += (i % 40 == 39) ? "\r\n" : Sjis("(字:じ)");
  testing::WriteFileBytes(folder_ / "a.txt", text);
  job_->WantNNFile = 0;
  ASSERT_EQ(Run(folder_ / "a.txt", folder_ / "ai.htm", folder_ / "an.htm"), kWriterSuccess);
  OutputStream expected;
  expected.OpenMemory(StreamMode::kText);
  InputStream in;
  in.OpenMemory(text, StreamMode::kText);
  ComposeBrowserStreams(settings_, *job_, in, &expected, folder_ / "ai.htm", nullptr, "");
  expected.Close();
  EXPECT_TRUE(testing::ReadFileBytes(folder_ / "ai.htm") == expected.Captured());
}

// The checks run in order: missing input, empty input, an IE path that cannot be opened, an NN
// path that cannot be opened, and a device that fails on write. FailedName names the path that
// failed each time.
TEST_F(ComposeBrowserFilesOnDisk, Failures) {
  testing::WriteFileBytes(folder_ / "empty.txt", "");
  testing::WriteFileBytes(folder_ / "a.txt", "abc");
  const std::string ie = folder_ / "ai.htm", nn = folder_ / "an.htm";
  EXPECT_EQ(Run(folder_ / "missing.txt", ie, nn), kInputCannotOpen);
  EXPECT_EQ(job_->FailedName.view(), folder_ / "missing.txt");
  EXPECT_EQ(Run(folder_ / "empty.txt", ie, nn), kInputEmpty);
  // Empty input creates no IE file.
  EXPECT_FALSE(testing::PathExists(ie));
  EXPECT_EQ(Run(folder_ / "a.txt", folder_ / "no/ai.htm", nn), kOutputCannotOpen);
  EXPECT_EQ(job_->FailedName.view(), folder_ / "no/ai.htm");
  // When the IE file cannot be opened, the NN file is not created either.
  EXPECT_FALSE(testing::PathExists(nn));
  // The NN file cannot be made: the IE file keeps the document start it already has.
  EXPECT_EQ(Run(folder_ / "a.txt", ie, folder_ / "no/an.htm"), kOutputCannotOpen);
  EXPECT_EQ(job_->FailedName.view(), folder_ / "no/an.htm");
  // The IE file starts with "<html>" but has no closing tag.
  EXPECT_EQ(testing::ReadFileBytes(ie).rfind("<html>", 0), 0u);
  EXPECT_EQ(testing::ReadFileBytes(ie).find("</html>"), std::string::npos);
  if (testing::PathExists("/dev/full")) {
    // /dev/full accepts the open and fails every write: a disk that fills up.
    EXPECT_EQ(Run(folder_ / "a.txt", ie, "/dev/full"), kOutputCannotOpen);
    EXPECT_EQ(job_->FailedName.view(), "/dev/full");
  }
  // No failure gives a message; each reports only its result code.
  EXPECT_TRUE(messages_.entries.empty());
}

// A missing afterword file returns its own result and no message, yet the files are still closed
// with "</html>".
TEST_F(ComposeBrowserFilesOnDisk, MissingAfterwordEndsBothFilesWithoutMessage) {
  testing::WriteFileBytes(folder_ / "a.txt", "abc");
  settings_.Afterword.Text.Assign(folder_ / "missing.txt");
  EXPECT_EQ(Run(folder_ / "a.txt", folder_ / "ai.htm", folder_ / "an.htm"), kAfterwordNotWritten);
  EXPECT_TRUE(messages_.entries.empty());
  const std::string nn = testing::ReadFileBytes(folder_ / "an.htm");
  EXPECT_EQ(nn.substr(nn.size() - 9), "</html>\r\n");
}

}  // namespace
}  // namespace zelvane
