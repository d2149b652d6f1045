// Whole conversions with IE and NN files, compared byte for byte with files that were read against
// the design before they were committed: the dispatch page, the standard, IE and NN files, and the
// dispatch page of each flag combination (see ExpectMatchesGolden for writing a missing one).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::SetText;

// Copies the case's .txt files into folder and converts input.txt into novel.htm there.
void Convert(const testing::TempFolder& folder, const std::string& caseName, const char* title,
             int ie, int nn, int operaNoRuby,
             const std::function<void(TFormatSettings&, const std::string&)>& configure) {
  testing::CopyTextFiles(testing::FixturePath("golden/" + caseName), folder);
  TFormatSettings settings = DefaultFormatSettings();
  configure(settings, folder.path());
  auto job = testing::EmptyJob();
  testing::ConvertInFolder(settings, *job, folder, title,
                           {.WantIE = ie, .WantNN = nn, .OperaNoRuby = operaNoRuby});
}

struct BrowserCase {
  const char* name;
  const char* title;
  std::function<void(TFormatSettings&, const std::string&)> configure;
};

void PrintTo(const BrowserCase& c, std::ostream* os) { *os << c.name; }

const BrowserCase kBrowserCases[] = {
    // Notations at the top of a column, from the last row into the next column, cut by the end
    // of the page, too long (read again), without reading, with line feeds and "(" inside;
    // a form feed followed by a line feed; mark-up characters in the text.
    {"ruby", "振り<仮名>",
     [](TFormatSettings& s, const std::string&) {
       s.LinesPerPage = 4;
       s.CharsPerLine = 10;
       s.ColumnGap = 2;
     }},
    // Page links (the NN text layer opened by the page header), the top anchor without titles
    // (its own NN layer), blank columns left out next to ruby rows, an afterword, a background.
    {"ruby_links", "",
     [](TFormatSettings& s, const std::string& folder) {
       s.LinesPerPage = 3;
       s.CharsPerLine = 12;
       s.ColumnGap = 3;
       s.SkipBlankLines = 1;
       s.BodyFont = 1;
       s.NoRubyPlain = 1;  // only the standard file shows no ruby
       SetText(s.NextLinkText, "次へ");
       SetText(s.PrevPageLinkText, "前へ");
       SetText(s.TopLinkText, "先頭へ");
       SetText(s.BackgroundImage, folder + "bg.gif");
       SetText(s.Link1.Text, "戻る");
       s.Link1.Size = 2;
       s.Link1.Align = 2;
       SetText(s.Link1Target, "index.htm");
       s.Link1Place = 1;
       SetText(s.Afterword.Text, folder + "afterword.txt");
       s.Afterword.Size = 3;
       s.Afterword.Align = 1;
       s.Afterword.Color.Assign("#333333");
     }},
    // Closing marks hanging below a full column (alone and after a notation), opening marks moved
    // off the last row (one opens a page), a notation right after a full column, "<" and "&" in a
    // reading and in the text, 0x80 and 0xFD-0xFF in and out of a notation, a page without ruby
    // (the NN spacer layer), a notation ended by a lead byte as the last input byte; titles with
    // the top anchor, and a next-page link without a previous-page one.
    {"browser_edges", "境<界>&",
     [](TFormatSettings& s, const std::string&) {
       s.LinesPerPage = 4;
       s.CharsPerLine = 10;
       s.ColumnGap = 1;
       SetText(s.NextLinkText, "次へ");
       SetText(s.TopLinkText, "先頭へ");
       SetText(s.MainTitle.Text, "縁の<試し>");
       s.MainTitle.Size = 5;
       s.MainTitle.Bold = 1;
       SetText(s.SubTitle2.Text, "副題");
       s.SubTitle2.Align = 2;
       s.SubTitle2.Italic = 1;
       s.SubTitle2.Color.Assign("#336699");
       s.RuleLength = 30;
       s.RuleAlign = 0;
     }},
};

class BrowserGolden : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserGolden, DispatchStandardIEAndNNFilesMatchByteForByte) {
  const BrowserCase& c = GetParam();
  testing::TempFolder folder;
  Convert(folder, c.name, c.title, 1, 1, 1, c.configure);
  const std::string name = c.name;
  for (const char* kind : {"", "s", "i", "n"}) {
    const std::string produced =
        testing::ReadFileBytes(folder / ("novel" + std::string(kind) + ".htm"));
    testing::ExpectMatchesGolden(produced, name + "/expected" + kind + ".htm");
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, BrowserGolden, ::testing::ValuesIn(kBrowserCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DispatchCase {
  const char* name;
  int ie, nn, operaNoRuby;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

const DispatchCase kDispatchCases[] = {
    {"ie", 1, 0, 0},     {"ie_opera", 1, 0, 1},     {"nn", 0, 1, 0},
    {"nn_opera", 0, 1, 1}, {"both", 1, 1, 0}, {"both_opera", 1, 1, 1},
};

class DispatchGolden : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchGolden, DispatchPageMatchesByteForByteAndOnlyWantedFilesExist) {
  const DispatchCase& c = GetParam();
  testing::TempFolder folder;
  Convert(folder, "dispatch", "振り<分け>", c.ie, c.nn, c.operaNoRuby,
          [](TFormatSettings& s, const std::string& runFolder) {
            SetText(s.BackgroundImage, runFolder + "img/bg.gif");
          });
  testing::ExpectMatchesGolden(testing::ReadFileBytes(folder / "novel.htm"),
                               std::string("dispatch/") + c.name + ".htm");
  EXPECT_TRUE(testing::PathExists(folder / "novels.htm"));
  EXPECT_EQ(testing::PathExists(folder / "noveli.htm"), c.ie == 1);
  EXPECT_EQ(testing::PathExists(folder / "noveln.htm"), c.nn == 1);
}

INSTANTIATE_TEST_SUITE_P(FlagCombinations, DispatchGolden, ::testing::ValuesIn(kDispatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvane
