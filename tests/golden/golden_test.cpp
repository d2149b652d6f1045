// Whole documents compared byte for byte with files that were read against the design before
// they were committed (see ExpectMatchesGolden for writing a missing one).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::SetText;

void SetStyle(TTextStyle& style, std::string_view text, int size, int align, std::string_view font,
              int bold, int italic, const char* color) {
  SetText(style.Text, text);
  style.Size = size;
  style.Align = align;
  SetText(style.Font, font);
  style.Bold = bold;
  style.Italic = italic;
  style.Color.Assign(color);
}

struct GoldenCase {
  const char* name;
  const char* title;
  // Gets the settings and the folder the case runs in (with a trailing "/").
  std::function<void(TFormatSettings&, const std::string&)> configure;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

const GoldenCase kCases[] = {
    {"plain", "灯台<守>", [](TFormatSettings&, const std::string&) {}},
    {"decorated", "装飾",
     [](TFormatSettings& s, const std::string& folder) {
       s.LinesPerPage = 5;
       s.CharsPerLine = 10;
       s.ColumnGap = 3;
       SetText(s.NextLinkText, "次へ");
       SetText(s.PrevPageLinkText, "前へ");
       SetText(s.TopLinkText, "先頭へ");
       SetStyle(s.MainTitle, "灯台守の手紙", 6, 1, "ＭＳ 明朝", 1, 0, "#000000");
       SetStyle(s.SubTitle, "第一部", 3, 2, "", 0, 1, "#336699");
       SetStyle(s.SubTitle2, "<i>試作</i>", 1, 0, "", 1, 1, "#000000");
       s.RuleLength = 50;
       s.RuleAlign = 2;
       SetStyle(s.Link1, "ホーム", 3, 2, "Arial", 1, 0, "#000000");
       SetText(s.Link1Target, "http://example.jp/");
       SetStyle(s.Link2, "目次", 2, 2, "", 0, 1, "#000000");
       SetText(s.Link2Target, folder + "index.htm");
       s.LinkBreak = 1;
       SetText(s.BackgroundImage, folder + "img/bg.gif");
       s.BodyFont = 1;
       s.FontSizeMode = 1;
       s.FontSizePx = 20;
       s.FontSizeNoCss = 2;
       s.TextColor.Assign("#102030");
       s.BgColor.Assign("#FFFFEE");
     }},
    {"afterword", "",
     [](TFormatSettings& s, const std::string& folder) {
       s.LinesPerPage = 4;
       s.CharsPerLine = 12;
       s.ColumnGap = 9;
       s.SkipBlankLines = 1;
       s.NoRubyPlain = 1;
       SetText(s.TopLinkText, "上へ");
       SetStyle(s.Link1, "戻る", 2, 0, "", 0, 0, "#000000");
       SetText(s.Link1Target, "links.htm");
       s.Link1Place = 1;
       SetStyle(s.Link2, "案内", 4, 1, "", 0, 0, "#000000");
       SetText(s.Link2Target, folder + "guide/index.htm");
       s.Link2Place = 0;
       s.AfterwordRuleLength = 40;
       SetStyle(s.Afterword, "", 3, 1, "Osaka", 1, 1, "#202020");
       SetText(s.Afterword.Text, folder + "afterword.txt");
     }},
    {"edges", "",
     [](TFormatSettings& s, const std::string&) {
       s.LinesPerPage = 3;
       s.CharsPerLine = 10;
       s.ColumnGap = 2;
       SetText(s.PrevPageLinkText, "前");
     }},
    {"edges_noruby", "",
     [](TFormatSettings& s, const std::string&) {
       s.LinesPerPage = 3;
       s.CharsPerLine = 10;
       s.NoRubyPlain = 1;
       SetText(s.NextLinkText, "次");
     }},
};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, StandardAndHorizontalFilesMatchByteForByte) {
  const GoldenCase& c = GetParam();
  testing::TempFolder folder;
  testing::CopyTextFiles(testing::FixturePath(std::string("golden/") + c.name), folder);
  TFormatSettings settings = DefaultFormatSettings();
  c.configure(settings, folder.path());
  auto job = testing::EmptyJob();
  testing::ConvertInFolder(settings, *job, folder, c.title, {.WantHorizontal = 1});
  const std::string name = c.name;
  testing::ExpectMatchesGolden(testing::ReadFileBytes(folder / "novel.htm"),
                               name + "/expected.htm");
  testing::ExpectMatchesGolden(testing::ReadFileBytes(folder / "novely.htm"),
                               name + "/expectedy.htm");
}

INSTANTIATE_TEST_SUITE_P(Documents, Golden, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The helper every golden test compares with: what a missing, equal or differing expected file
// gives, with and without ZELVANE_WRITE_GOLDEN.
TEST(ExpectMatchesGolden, MissingFilesFailUnlessAskedForAndDifferingFilesAreNeverWritten) {
  const struct {
    const char* name;
    const char* stored;  // null: no file
    std::string actual;
    const char* writeGolden;                   // null: not set
    ::testing::TestPartResult::Type reported;  // kSuccess: nothing reported
    const char* message;
    const char* storedAfter;  // null: still no file
  } cases[] = {
      {"equal", "a\nb", "a\nb", "1", ::testing::TestPartResult::kSuccess, "", "a\nb"},
      {"missing", nullptr, "a", nullptr, ::testing::TestPartResult::kNonFatalFailure,
       "missing expected file", nullptr},
      {"missing, another value", nullptr, "a", "yes", ::testing::TestPartResult::kNonFatalFailure,
       "missing expected file", nullptr},
      {"missing, written", nullptr, "a\nb", "1", ::testing::TestPartResult::kSkip,
       "read it against the design", "a\nb"},
      {"differing, not written", "a\nbXd", "a\nbcd", "1",
       ::testing::TestPartResult::kNonFatalFailure, "differs at byte 3, line 2", "a\nbXd"},
      {"actual shorter", "abc", "ab", nullptr, ::testing::TestPartResult::kNonFatalFailure,
       "differs at byte 2, line 1 (expected 3 bytes, got 2)", "abc"},
      {"actual longer", "ab", "abc", nullptr, ::testing::TestPartResult::kNonFatalFailure,
       "differs at byte 2", "ab"},
  };
  const char* saved = std::getenv("ZELVANE_WRITE_GOLDEN");
  const std::string savedValue = saved ? saved : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    const std::string path = folder / "case/expected.htm";
    if (c.stored) {
      std::filesystem::create_directory(folder / "case");
      testing::WriteFileBytes(path, c.stored);
    }
    if (c.writeGolden) {
      ::setenv("ZELVANE_WRITE_GOLDEN", c.writeGolden, 1);
    } else {
      ::unsetenv("ZELVANE_WRITE_GOLDEN");
    }
    ::testing::TestPartResultArray reported;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
      testing::ExpectMatchesExpectedFile(c.actual, path);
    }
    if (c.reported == ::testing::TestPartResult::kSuccess) {
      EXPECT_EQ(reported.size(), 0);
    } else {
      ASSERT_EQ(reported.size(), 1);
      EXPECT_EQ(reported.GetTestPartResult(0).type(), c.reported);
      EXPECT_NE(std::string(reported.GetTestPartResult(0).message()).find(c.message),
                std::string::npos)
          << reported.GetTestPartResult(0).message();
    }
    EXPECT_EQ(testing::PathExists(path), c.storedAfter != nullptr);
    if (c.storedAfter) EXPECT_EQ(testing::ReadFileBytes(path), c.storedAfter);
  }
  if (saved) {
    ::setenv("ZELVANE_WRITE_GOLDEN", savedValue.c_str(), 1);
  } else {
    ::unsetenv("ZELVANE_WRITE_GOLDEN");
  }
}

}  // namespace
}  // namespace zelvane
