// Whole documents compared byte for byte with files that were read against the design before
// they were committed. Set ZELVANE_WRITE_GOLDEN=1 to write a missing expected file (never to
// overwrite one that disagrees).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/conversion_job.h"
#include "convert/driver.h"
#include "core/format_settings.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

void SetText(FixedText<256>& field, std::string_view utf8) { ASSERT_TRUE(field.Assign(Sjis(utf8))); }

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

void CompareOrWrite(const std::string& produced, const std::string& expected_path) {
  if (!testing::PathExists(expected_path)) {
    if (std::getenv("ZELVANE_WRITE_GOLDEN") != nullptr) {
      testing::WriteFileBytes(expected_path, produced);
      GTEST_SKIP() << "wrote " << expected_path << ": read it against the design before committing";
    }
    FAIL() << "missing expected file " << expected_path;
  }
  const std::string expected = testing::ReadFileBytes(expected_path);
  if (produced == expected) return;
  std::size_t at = 0;
  while (at < produced.size() && at < expected.size() && produced[at] == expected[at]) ++at;
  FAIL() << expected_path << " differs at byte " << at << "\nexpected: "
         << testing::Utf8(expected.substr(at > 40 ? at - 40 : 0, 120)) << "\nproduced: "
         << testing::Utf8(produced.substr(at > 40 ? at - 40 : 0, 120));
}

TEST_P(Golden, StandardAndHorizontalFilesMatchByteForByte) {
  const GoldenCase& c = GetParam();
  const std::string source = testing::FixturePath(std::string("golden/") + c.name + "/");
  testing::TempFolder folder;
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    if (entry.path().extension() == ".txt") {
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename().string());
    }
  }
  TFormatSettings settings = DefaultFormatSettings();
  c.configure(settings, folder.path());
  auto job = std::make_unique<TConversionJob>();
  std::memset(job.get(), 0, sizeof *job);
  RecordingMessages messages;
  const std::string input = folder / "input.txt";
  const std::string output = folder / "novel.htm";
  const std::string title = Sjis(c.title);
  ConversionRequest request{input, output, title, 0, 0, 0, 1};
  ASSERT_TRUE(PrepareJob(*job, messages, request, folder.path()));
  RunConversion(settings, *job, messages);
  for (const auto& message : messages.entries) {
    EXPECT_EQ(message.kind, MessageKind::kCompletion) << testing::Utf8(message.text);
  }
  CompareOrWrite(testing::ReadFileBytes(folder / "novel.htm"), source + "expected.htm");
  CompareOrWrite(testing::ReadFileBytes(folder / "novely.htm"), source + "expectedy.htm");
}

INSTANTIATE_TEST_SUITE_P(Documents, Golden, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvane
