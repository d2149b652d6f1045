#include "input/web_novel_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input_test_support.h"

namespace zelvane {
namespace {

using testing::EventRecorder;

struct Case {
  std::string text;      // one line, UTF-8
  std::string events;    // as EventRecorder writes them
  std::string warnings;  // ImportWarnings::Summary
};

void ExpectCases(WebNotation notation, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EventRecorder recorder;
    ImportWarnings warnings;
    WebNovelReader reader(recorder, warnings, notation);
    reader.ReadLine(c.text, 1, 1, true);
    reader.Finish();
    EXPECT_EQ(recorder.events, c.events) << c.text;
    EXPECT_EQ(warnings.Summary(), c.warnings) << c.text;
    EXPECT_FALSE(recorder.badNesting) << c.text;
  }
}

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

TEST(WebNovelReader, KakuyomuFurigana) {
  const std::string base20 = Repeat("字", 20);
  const std::string reading50 = Repeat("か", 50);
  ExpectCases(
      WebNotation::kKakuyomu,
      {
          {"吾輩《わがはい》は猫", "R{吾輩/わがはい}は猫⏎", ""},
          {"これは佐々木《ささき》", "これはR{佐々木/ささき}⏎", ""},
          {"一ヶ月《いっかげつ》〆切《しめきり》", "R{一ヶ月/いっかげつ}R{〆切/しめきり}⏎", ""},
          {"東《ひがし》京《きょう》", "R{東/ひがし}R{京/きょう}⏎", ""},
          {"これは｜ルビ《るび》", "これはR{ルビ/るび}⏎", ""},
          {"漢字|カナ《かな》", "漢字R{カナ/かな}⏎", ""},
          {"かな《カナ》", "かな《カナ》⏎", ""},  // no kanji before it: text
          {"｜《かっこ》", "《かっこ》⏎", ""},
          {"a｜b", "a｜b⏎", ""},
          {"｜ab《c", "｜ab《c⏎", ""},
          {"漢字《》", "漢字《》⏎", ""},
          {"｜" + base20 + "《じ》", "R{" + base20 + "/じ}⏎", ""},
          {"｜字" + base20 + "《じ》", "｜字" + base20 + "《じ》⏎",
           "1:1: furigana kept as written: its base has 21 characters, more than 20\n"},
          {"字" + base20 + "《じ》", "字" + base20 + "《じ》⏎",
           "1:1: furigana kept as written: its base has 21 characters, more than 20\n"},
          {"あ字《" + reading50 + "》", "あR{字/" + reading50 + "}⏎", ""},
          {"あ字《か" + reading50 + "》", "あ字《か" + reading50 + "》⏎",
           "1:2: furigana kept as written: its reading has 51 characters, more than 50\n"},
      });
}

TEST(WebNovelReader, KakuyomuEmphasisDots) {
  ExpectCases(WebNotation::kKakuyomu,
              {
                  {"《《強調》》です", "<dots:sesame>強調</dots:sesame>です⏎", ""},
                  {"字｜a《b》《《c》》", "字R{a/b}<dots:sesame>c</dots:sesame>⏎", ""},
                  {"｜a《《c》》", "｜a<dots:sesame>c</dots:sesame>⏎", ""},
                  {"《《閉じない》", "《《閉じない》⏎", ""},
                  {"《《》》", "《《》》⏎", ""},
                  {"｜《《強調》》", "《《強調》》⏎", ""},
              });
}

TEST(WebNovelReader, NarouFuriganaAndDots) {
  const std::string ten = Repeat("か", 10);
  ExpectCases(
      WebNotation::kNarou,
      {
          {"漢字(かんじ)と", "R{漢字/かんじ}と⏎", ""},
          {"漢字（カンジー）", "R{漢字/カンジー}⏎", ""},
          {"漢字(kanji)", "漢字(kanji)⏎", ""},  // a parenthesis of prose
          {"漢字(かん・じ)", "漢字(かん・じ)⏎", ""},
          {"漢字(　)", "漢字(　)⏎", ""},
          {"それ(それ)", "それ(それ)⏎", ""},
          {"漢字(" + ten + ")", "R{漢字/" + ten + "}⏎", ""},
          {"漢字(" + ten + "か)", "漢字(" + ten + "か)⏎", ""},
          {"佐々木(ささき)", "佐々R{木/ささき}⏎", ""},  // 々 is no kanji to Narou
          {"｜佐々木(ささき)", "R{佐々木/ささき}⏎", ""},
          {"佐々木《ささき》", "佐々R{木/ささき}⏎", ""},
          {"｜佐々木《ささき》", "R{佐々木/ささき}⏎", ""},
          {"｜ルビ（るび）", "R{ルビ/るび}⏎", ""},
          {"|(かっこ)", "(かっこ)⏎", ""},
          {"｜（かっこ）", "（かっこ）⏎", ""},
          {"｜《かっこ》", "《かっこ》⏎", ""},
          {"漢字(かんじ", "漢字(かんじ⏎", ""},
          {"｜傍点《・・》です", "<dots:sesame>傍点</dots:sesame>です⏎", ""},
          {"｜傍点《・》", "R{傍点/・}⏎", ""},
          {"《《強調》》", "《《強調》》⏎", ""},
          {"｜一二三四五六七八九十《" + ten + "》", "R{一二三四五六七八九十/" + ten + "}⏎", ""},
          {"あ一二三四五六七八九十百《か》", "あ一二三四五六七八九十百《か》⏎",
           "1:2: furigana kept as written: its base has 11 characters, more than 10\n"},
          {"｜字《か" + ten + "》", "｜字《か" + ten + "》⏎",
           "1:1: furigana kept as written: its reading has 11 characters, more than 10\n"},
      });
}

TEST(WebNovelReader, PixivTags) {
  ExpectCases(
      WebNotation::kPixiv,
      {
          {"[[rb:漢字 > かんじ]]です", "R{漢字/かんじ}です⏎", ""},
          {"[[rb:漢字>かんじ]]", "R{漢字/かんじ}⏎", ""},
          {"漢字《かんじ》", "漢字《かんじ》⏎", ""},  // no ruby of 《》 here
          {"[[rb:漢字]]", "[[rb:漢字]]⏎", ""},
          {"[[rb: > か]]", "[[rb: > か]]⏎", ""},
          {"[[rb:漢字 > かんじ]", "[[rb:漢字 > かんじ]⏎", ""},
          {"[chapter:第一章]", "<h1>第一章</h1>⏎", ""},
          {"[chapter:[[rb:序 > じょ]]章]", "<h1>R{序/じょ}章</h1>⏎", ""},
          {"[chapter:]", "[chapter:]⏎", ""},
          {"[chapter:題", "[chapter:題⏎", ""},
          {"[chapter:a[b]c]", "[chapter:a[b]c]⏎", ""},
          {"a[newpage]b", "a<page>b⏎", ""},
          {"[newpage]", "<page>", ""},
          {"[jump:3]へ", "L{3/#page-3}へ⏎", ""},
          {"[jump:0][jump:x][jump:]", "[jump:0][jump:x][jump:]⏎", ""},
          {"[[jumpuri:サイト > https://example.com/]]", "L{サイト/https://example.com/}⏎", ""},
          {"[[jumpuri:a>HTTP://EXAMPLE.COM]]", "L{a/HTTP://EXAMPLE.COM}⏎", ""},
          {"[foo]と[[bar]]", "[foo]と[[bar]]⏎", ""},
          {"[pixivimage:123]", "", "1:1: no image to be had: [pixivimage:123] is left out\n"},
          {"絵[uploadedimage:9]", "絵⏎",
           "1:2: no image to be had: [uploadedimage:9] is left out\n"},
      });
}

TEST(WebNovelReader, PixivLinksToOtherThanTheWebShowTheirTextOnly) {
  const auto warning = [](std::string_view target) {
    return "1:1: a link to " + std::string(target) + " is not followed: only its text is shown\n";
  };
  ExpectCases(
      WebNotation::kPixiv,
      {
          {"[[jumpuri:押す > javascript:alert(1)]]", "押す⏎", warning("javascript:alert(1)")},
          {"[[jumpuri:押す > JavaScript:alert(1)]]", "押す⏎", warning("JavaScript:alert(1)")},
          {"[[jumpuri:押す > data:text/html,x]]", "押す⏎", warning("data:text/html,x")},
          {"[[jumpuri:押す > file:///etc/passwd]]", "押す⏎", warning("file:///etc/passwd")},
          {"[[jumpuri:押す > page.html]]", "押す⏎", warning("page.html")},
          {"[[jumpuri:押す > http://]]", "押す⏎", warning("http://")},
          {"[[jumpuri:押す > " + Repeat("x", 50) + "]]", "押す⏎", warning(Repeat("x", 40) + "…")},
      });
}

TEST(WebNovelReader, ControlCharactersAndPositions) {
  for (const WebNotation notation :
       {WebNotation::kKakuyomu, WebNotation::kNarou, WebNotation::kPixiv}) {
    ExpectCases(notation, {
                              {"a\tb\x01"
                               "c",
                               "a\tbc⏎", ""},
                              {"a\fb", "a<page>b⏎", ""},
                              {"\f", "<page>⏎", ""},
                              {"", "⏎", ""},
                          });
  }

  EventRecorder recorder;
  ImportWarnings warnings;
  WebNovelReader reader(recorder, warnings, WebNotation::kKakuyomu);
  reader.ReadLine("あ漢字《かんじ》い", 2, 5, true);
  // A notation cut where the caller cut a long line stays text.
  reader.ReadLine("漢字", 3, 1, false);
  reader.ReadLine("《かんじ》", 3, 3, true);
  reader.Finish();
  EXPECT_EQ(recorder.events, "あR{漢字/かんじ}い⏎漢字《かんじ》⏎");
  const std::vector<SourcePosition> positions = {{2, 5}, {2, 6}, {2, 13}, {3, 1}, {3, 3}};
  EXPECT_EQ(recorder.positions, positions);
}

class ContentSink final : public TextEventSink {
 public:
  void Text(std::string_view utf8, SourcePosition) override { content += utf8; }
  void Gaiji(std::string_view utf8, std::string_view, SourcePosition) override { content += utf8; }
  void Ruby(std::string_view base, std::string_view reading, SourcePosition) override {
    content += base;
    content += reading;
  }
  void Link(std::string_view text, std::string_view target, SourcePosition) override {
    content += text;
    if (!target.starts_with("#page-")) content += target;
  }
  void LineEnd() override {}
  void PageBreak(PageBreakKind) override {}
  void Open(const Structure&) override { ++depth; }
  void Close(const Structure&) override { --depth; }
  std::string content;
  int depth = 0;
};

std::u32string KeptCharacters(std::string_view utf8) {
  static constexpr std::u32string_view kMarks = U"｜|《》()（）[]>: ・/\f\x01";
  std::u32string kept;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    i += length;
    const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    if (!letter && kMarks.find(c) == std::u32string_view::npos) kept += c;
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

// Every character of the text that is no notation mark comes out once, whatever the mix.
TEST(WebNovelReader, NoCharacterIsLost) {
  static constexpr std::string_view kPieces[] = {
      "｜",        "|",         "《",     "》",         "(",        ")",  "（", "）",    "[",
      "]",         ">",         " ",      "漢",         "々",       "か", "・", "[[rb:", "]]",
      "[chapter:", "[newpage]", "[jump:", "[[jumpuri:", "https://", "1",  "\f", "\x01"};
  constexpr std::size_t kCount = std::size(kPieces);
  for (const WebNotation notation :
       {WebNotation::kKakuyomu, WebNotation::kNarou, WebNotation::kPixiv}) {
    std::uint32_t seed = 1;
    for (int round = 0; round < 3000; ++round) {
      std::string text;
      const int pieces = 1 + round % 10;
      for (int k = 0; k < pieces; ++k) {
        seed = seed * 1103515245u + 12345u;
        text += kPieces[(seed >> 16) % kCount];
      }
      ContentSink sink;
      ImportWarnings warnings;
      WebNovelReader reader(sink, warnings, notation);
      reader.ReadLine(text, 1, 1, true);
      reader.Finish();
      const std::u32string out = KeptCharacters(sink.content);
      const std::u32string in = KeptCharacters(text);
      if (warnings.Summary().find("a link to") == std::string::npos) {
        EXPECT_EQ(out, in) << text;
      } else {  // a link not followed loses its address, and says so
        EXPECT_TRUE(std::includes(in.begin(), in.end(), out.begin(), out.end())) << text;
      }
      EXPECT_EQ(sink.depth, 0) << text;
    }
  }
}

}  // namespace
}  // namespace zelvane
