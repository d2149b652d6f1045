#include "settings/settings_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

bool SameBytes(const TFormatSettings& a, const TFormatSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TFormatSettings With(std::initializer_list<std::string> assignments) {
  TFormatSettings settings = DefaultFormatSettings();
  for (const std::string& assignment : assignments) {
    EXPECT_TRUE(ApplySettingAssignment(settings, assignment).ok()) << assignment;
  }
  return settings;
}

// Unlike the defaults in every kind of field, Japanese texts included.
TFormatSettings Sample() {
  TFormatSettings settings = With({
      "MainTitle.Text=" + Sjis("縦書きの本"), "MainTitle.Font=" + Sjis("ＭＳ 明朝,serif"),
      "MainTitle.Bold=1", "SubTitle2.Color=#ABCDEF", "RuleLength=35", "BgColor=#EEEEEE",
      "BackgroundImage=img/bg.png", "Link1.Text= home = here", "Link2Target=../index.htm",
      "TopLinkText=" + Sjis("先頭へ―～－"), "Afterword.Text=notes.txt", "LinesPerPage=20",
      "CharsPerLine=28", "PageBreak=1", "PageWindow=1", "PageWindowImages=1",
      "WindowHeight=610", "Link1.Font=#", "NextLinkText=a\\b",
  });
  NormalizePageOptions(settings);
  return settings;
}

TEST(SettingsText, LinesApplyInOrderAroundCommentsAndBlankLines) {
  const struct {
    const char* name;
    std::string text;
    TFormatSettings expected;
  } cases[] = {
      {"empty", "", DefaultFormatSettings()},
      {"comments and blanks only", "# nothing\n\n   \n\t# indented\n", DefaultFormatSettings()},
      {"one line without line end", "LinesPerPage=20", With({"LinesPerPage=20"})},
      {"CR LF line ends", "LinesPerPage=20\r\nCharsPerLine=12\r\n",
       With({"LinesPerPage=20", "CharsPerLine=12"})},
      {"a later line wins", "LinesPerPage=20\nLinesPerPage=21\n", With({"LinesPerPage=21"})},
      {"blanks before the field", "  \tLinesPerPage=20\n", With({"LinesPerPage=20"})},
      {"the value stands as written", "MainTitle.Text= #a=b \n",
       With({"MainTitle.Text= #a=b "})},
      {"a colour is no comment", "BgColor=#123456\n", With({"BgColor=#123456"})},
      {"UTF-8 text becomes Shift-JIS", "MainTitle.Text=題名\n",
       With({"MainTitle.Text=" + Sjis("題名")})},
      {"a byte order mark", "\xEF\xBB\xBFLinesPerPage=20\n", With({"LinesPerPage=20"})},
      {"an empty text clears it", "BackgroundImage=bg.gif\nBackgroundImage=\n",
       DefaultFormatSettings()},
  };
  for (const auto& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    const SettingsTextResult result = ApplySettingsText(settings, c.text);
    EXPECT_TRUE(result.ok()) << c.name << ": " << DescribeSettingsTextResult(result);
    EXPECT_TRUE(SameBytes(settings, c.expected)) << c.name;
  }
}

TEST(SettingsText, AFailedLineIsNamedAndChangesNothing) {
  const struct {
    std::string text;
    std::size_t line;
    std::string description;
  } cases[] = {
      {"LinesPerPage=31", 1, "line 1: LinesPerPage: 31 is out of range (allowed: 1..30)"},
      {"# c\n\nLinesPerPage=20\nCharsPerLine=x\r\n", 4,
       "line 4: CharsPerLine: not a decimal integer (allowed: 10..30)"},
      {"LinesPerPage 20\n", 1, "line 1: expected FIELD=VALUE, got \"LinesPerPage 20\""},
      {"  NoSuch=1\n", 1, "line 1: unknown setting \"NoSuch\""},
      {"linesperpage=20\n", 1, "line 1: unknown setting \"linesperpage\""},
      {"LinesPerPage=20 \n", 1, "line 1: LinesPerPage: not a decimal integer (allowed: 1..30)"},
      {"BgColor=red\n", 1, "line 1: BgColor: not allowed (allowed: \"#\" and 6 more characters, "
                           "as #RRGGBB)"},
      {"Afterword.Text=notes.doc\n", 1,
       "line 1: Afterword.Text: not allowed (allowed: empty or a .txt file name of at most 255 "
       "bytes)"},
      {"MainTitle.Text=😀\n", 1, "line 1: \"MainTitle.Text=😀\" holds a character Shift-JIS "
                                "cannot hold"},
      {"LinesPerPage=20\n" + std::string("MainTitle.Text=") + std::string(256, 'x'), 2,
       "line 2: MainTitle.Text: 256 bytes is too long (allowed: a text of at most 255 bytes)"},
  };
  for (const auto& c : cases) {
    TFormatSettings settings = Sample();
    const SettingsTextResult result = ApplySettingsText(settings, c.text);
    EXPECT_EQ(result.line, c.line) << c.text;
    EXPECT_EQ(DescribeSettingsTextResult(result), c.description);
    EXPECT_TRUE(SameBytes(settings, Sample())) << c.text;
  }
}

// What "settings show" prints reads back into the very same record.
TEST(SettingsText, ShownSettingsReadBackUnchanged) {
  for (const TFormatSettings& shown : {DefaultFormatSettings(), Sample()}) {
    const SettingsText text = FormatSettingsText(shown);
    EXPECT_TRUE(text.unreadable.empty());
    TFormatSettings read = DefaultFormatSettings();
    ASSERT_TRUE(ApplySettingsText(read, text.text).ok());
    NormalizePageOptions(read);
    EXPECT_EQ(MakeSettingsImage(read), MakeSettingsImage(shown));
    EXPECT_EQ(FormatSettingsText(read).text, text.text);
  }
  // The lines are FormatSettingsAsLines in UTF-8.
  std::string expected;
  for (const std::string& line : FormatSettingsAsLines(Sample())) {
    expected += testing::Utf8(line) + "\n";
  }
  EXPECT_EQ(FormatSettingsText(Sample()).text, expected);
}

TEST(SettingsText, ValuesThatCannotReadBackAreNamed) {
  const struct {
    std::string assignment;
    std::string field;
  } cases[] = {
      {"MainTitle.Text=" + Sjis("一行\n二行"), "MainTitle.Text"},
      {"Link1Target=a\rb", "Link1Target"},
      {"TopLinkText=\xFF\xFE", "TopLinkText"},
      {"NextLinkText=\xFA\x4A", "NextLinkText"},  // Ⅰ of the IBM rows; Ⅰ reads back as 0x8754
  };
  for (const auto& c : cases) {
    const SettingsText text = FormatSettingsText(With({c.assignment}));
    EXPECT_EQ(text.unreadable, std::vector<std::string>{c.field}) << c.assignment;
  }
  EXPECT_NE(FormatSettingsText(With({"TopLinkText=\xFF"})).text.find("TopLinkText=\\xFF\n"),
            std::string::npos);
}

// Every byte of a sample broken in turn: each result is a whole success or a named line with the
// settings untouched.
TEST(SettingsText, CorruptingAnyPositionFailsCleanlyOrApplies) {
  const std::string sample =
      "# sample\r\nLinesPerPage=20\nMainTitle.Text=縦書き\n\nBgColor=#EEEEEE\n"
      "Afterword.Text=notes.txt\nPageBreak=1\n";
  TFormatSettings whole = DefaultFormatSettings();
  ASSERT_TRUE(ApplySettingsText(whole, sample).ok());
  for (std::size_t offset = 0; offset < sample.size(); ++offset) {
    std::vector<std::string> broken = {sample.substr(0, offset)};
    for (const char* replacement : {"\xFF", "\n", "\x81", "=", "#"}) {
      broken.push_back(sample.substr(0, offset) + replacement + sample.substr(offset + 1));
    }
    for (const std::string& text : broken) {
      TFormatSettings settings = DefaultFormatSettings();
      const SettingsTextResult result = ApplySettingsText(settings, text);
      if (result.ok()) continue;  // what it set is checked by the tables above
      EXPECT_GE(result.line, 1u);
      EXPECT_LE(result.line, 8u);
      EXPECT_FALSE(DescribeSettingsTextResult(result).empty());
      EXPECT_TRUE(SameBytes(settings, DefaultFormatSettings())) << offset;
    }
  }
}

}  // namespace
}  // namespace zelvane
