// Every family of Aozora Bunko's notes, as each edition shows it: the events the reader gives, the
// modern edition's mark-up (the book's parts are the same mark-up), and the text the classic
// editions compose. No case may lose a character of the text.
#include <gtest/gtest.h>

#include <string>

#include "input/import.h"
#include "input/input_test_support.h"
#include "modern/html/modern_text_writer.h"
#include "platform/encoding.h"

namespace zelvane {
namespace {

constexpr ImportOptions kAozora{EncodingChoice::kUtf8, NotationChoice::kAozora};

struct Shown {
  std::string events;
  std::string modern;
  std::string classic;  // as UTF-8
  std::string warnings;
};

// The text as the last line of a file.
Shown Show(std::string_view text) {
  const std::string file = std::string(text) + "\n";
  InputStream in;
  in.OpenMemory(file, StreamMode::kRaw);
  OutputStream classic;
  classic.OpenMemory(StreamMode::kRaw);
  OutputStream modern;
  modern.OpenMemory(StreamMode::kRaw);
  ModernTextWriter writer(modern);
  testing::EventRecorder recorder;
  EventsToEach sinks;
  sinks.Add(recorder);
  sinks.Add(writer);
  const ImportResult result = ImportText(in, classic, kAozora, &sinks);
  writer.Finish();
  classic.Close();
  modern.Close();
  EXPECT_FALSE(recorder.badNesting || !recorder.open.empty()) << text;
  return {recorder.events, modern.Captured(), SjisToUtf8(classic.Captured()).value_or("?"),
          result.warnings.Summary()};
}

struct FamilyCase {
  const char* text;     // UTF-8, Aozora Bunko's notation, one line
  const char* events;   // as testing::EventRecorder writes them
  const char* modern;   // the modern edition's text
  const char* classic;  // the classic editions' text, as UTF-8
  const char* warnings = "";
};

void ExpectShown(const FamilyCase* begin, const FamilyCase* end) {
  for (const FamilyCase* c = begin; c != end; ++c) {
    const Shown shown = Show(c->text);
    EXPECT_EQ(shown.events, c->events) << c->text;
    EXPECT_EQ(shown.modern, c->modern) << c->text;
    EXPECT_EQ(shown.classic, c->classic) << c->text;
    EXPECT_EQ(shown.warnings, c->warnings) << c->text;
  }
}

TEST(AozoraNotesShown, KanbunMarksStayInTheLine) {
  const FamilyCase cases[] = {
      {"自［＃二］女王國［＃一］東度［＃レ］海",
       "自<kaeriten>二</kaeriten>女王國<kaeriten>一</kaeriten>東度<kaeriten>レ</kaeriten>海⏎",
       "<p>自<span class=\"kaeriten\">二</span>女王國<span class=\"kaeriten\">一</span>東度"
       "<span class=\"kaeriten\">レ</span>海</p>\n",
       "自二女王國一東度レ海\n"},
      {"自［＃二］女王國［＃一］［＃「自女王國」に傍点］",
       "<dots:sesame>自<kaeriten>二</kaeriten>女王國</dots:sesame><kaeriten>一</kaeriten>⏎",
       "<p><em>自<span class=\"kaeriten\">二</span>女王國</em><span class=\"kaeriten\">一</span>"
       "</p>\n",
       "自二女王國一\n"},
      {"不［＃一レ］知", "不<kaeriten>一レ</kaeriten>知⏎",
       "<p>不<span class=\"kaeriten\">一レ</span>知</p>\n", "不一レ知\n"},
      {"山城［＃（ノ）］國", "山城<okurigana>ノ</okurigana>國⏎",
       "<p>山城<span class=\"okurigana\">ノ</span>國</p>\n", "山城ノ國\n"},
  };
  ExpectShown(std::begin(cases), std::end(cases));
}

TEST(AozoraNotesShown, TextAtTheFoot) {
  const FamilyCase cases[] = {
      {"［＃地付き］署名", "<foot0>署名</foot0>⏎", "<p class=\"foot\">署名</p>\n", "署名\n"},
      {"［＃地から２字上げ］日付", "<foot2>日付</foot2>⏎",
       "<p class=\"foot\" style=\"padding-inline-end:2em;\">日付</p>\n", "日付\n"},
      {"本文［＃地付き］末尾", "本文<foot0>末尾</foot0>⏎",
       "<p>本文<span class=\"foot-rest\">末尾</span></p>\n", "本文末尾\n"},
      {"［＃ここから地付き］\n一\n［＃ここで地付き終わり］", "<block-foot0>一⏎</block-foot0>",
       "<div class=\"foot\">\n<p>一</p>\n</div>\n", "一\n"},
      {"［＃ここから地から１字上げ］\n一\n［＃ここで字上げ終わり］",
       "<block-foot1>一⏎</block-foot1>",
       "<div class=\"foot\" style=\"padding-inline-end:1em;\">\n<p>一</p>\n</div>\n", "一\n"},
      {"［＃ここから１０字詰め］\n一\n［＃ここで字詰め終わり］", "<block-length10>一⏎</block-length10>",
       "<div class=\"line-length\" style=\"max-inline-size:10em;\">\n<p>一</p>\n</div>\n", "一\n"},
      {"［＃ページの左右中央］\n中\n［＃改ページ］\n次", "<block-centred>中⏎</block-centred><page>次⏎",
       "<div class=\"middle-page\">\n<p>中</p>\n</div>\n<hr class=\"page-break\">\n<p>次</p>\n",
       "中\n\f次\n"},
  };
  ExpectShown(std::begin(cases), std::end(cases));
}

TEST(AozoraNotesShown, ReadingsBesideTheText) {
  const FamilyCase cases[] = {
      {"吹喋［＃「喋」に「ママ」の注記］", "吹R{喋/ママ}⏎",
       "<p>吹<ruby>喋<rp>（</rp><rt>ママ</rt><rp>）</rp></ruby></p>\n", "吹(喋:ママ)\n"},
      {"伏字［＃「伏字」に「××」の傍記］", "R{伏字/××}⏎",
       "<p><ruby>伏字<rp>（</rp><rt>××</rt><rp>）</rp></ruby></p>\n", "(伏字:××)\n"},
      {"青空［＃「青空」の左に「あお」のルビ］", "R{青空//left:あお}⏎",
       "<p><ruby class=\"left\">青空<rp>（</rp><rt>あお</rt><rp>）</rp></ruby></p>\n",
       "(青空:あお)\n"},
      {"漢字《かんじ》［＃「漢字」の左に「ひだり」のルビ］", "R{漢字/かんじ/left:ひだり}⏎",
       "<p><ruby class=\"left\"><ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby><rp>（</rp>"
       "<rt>ひだり</rt><rp>）</rp></ruby></p>\n",
       "(漢字:かんじ)\n"},
      {"［＃注記付き］名々［＃「めいめい」の注記付き終わり］", "R{名々/めいめい}⏎",
       "<p><ruby>名々<rp>（</rp><rt>めいめい</rt><rp>）</rp></ruby></p>\n", "(名々:めいめい)\n"},
      {"［＃左にルビ付き］子窓［＃左に「まど」のルビ付き終わり］", "R{子窓//left:まど}⏎",
       "<p><ruby class=\"left\">子窓<rp>（</rp><rt>まど</rt><rp>）</rp></ruby></p>\n",
       "(子窓:まど)\n"},
  };
  ExpectShown(std::begin(cases), std::end(cases));
}

TEST(AozoraNotesShown, Styles) {
  const FamilyCase cases[] = {
      {"大きい［＃「大きい」は２段階大きな文字］", "<size+2>大きい</size+2>⏎",
       "<p><span class=\"larger-2\">大きい</span></p>\n", "大きい\n"},
      {"［＃１段階小さな文字］小さい［＃小さな文字終わり］", "<size-1>小さい</size-1>⏎",
       "<p><span class=\"smaller-1\">小さい</span></p>\n", "小さい\n"},
      {"［＃ここから２段階大きな文字］\n一\n［＃ここで大きな文字終わり］",
       "<block-size+2>一⏎</block-size+2>", "<div class=\"larger-2\">\n<p>一</p>\n</div>\n", "一\n"},
      {"22［＃「2」は上付き小文字］", "2<sup>2</sup>⏎",
       "<p><span class=\"tcy\">2</span><sup><span class=\"tcy\">2</span></sup></p>\n", "22\n"},
      {"H2O［＃「2」は下付き小文字］", "H<sub>2</sub>O⏎",
       "<p>H<sub><span class=\"tcy\">2</span></sub>O</p>\n", "H2O\n"},
      {"ア［＃「ア」は行右小書き］イ［＃「イ」は行左小書き］",
       "<small-right>ア</small-right><small-left>イ</small-left>⏎",
       "<p><span class=\"small-right\">ア</span><span class=\"small-left\">イ</span></p>\n",
       "アイ\n"},
      {"囲［＃「囲」は罫囲み］", "<box>囲</box>⏎", "<p><span class=\"box\">囲</span></p>\n", "囲\n"},
      {"［＃ここから罫囲み］\n一\n［＃ここで罫囲み終わり］", "<block-box>一⏎</block-box>",
       "<div class=\"box\">\n<p>一</p>\n</div>\n", "一\n"},
      {"ABC［＃「ABC」は横組み］", "<horizontal>ABC</horizontal>⏎",
       "<p><span class=\"horizontal\">ABC</span></p>\n", "ABC\n"},
      {"［＃ここから横組み］\nx=1\n［＃ここで横組み終わり］", "<block-horizontal>x=1⏎</block-horizontal>",
       "<div class=\"horizontal\">\n<p>x=<span class=\"tcy\">1</span></p>\n</div>\n", "x=1\n"},
      {"前［＃割り注］いろ［＃改行］はに［＃割り注終わり］後",
       "前<warichu>いろ<br></br>はに</warichu>後⏎",
       "<p>前<span class=\"warichu\">いろ<br>はに</span>後</p>\n", "前いろはに後\n"},
      {"前［＃割り注］いろはにほ［＃割り注終わり］後",
       "前<warichu>いろは<br></br>にほ</warichu>後⏎",
       "<p>前<span class=\"warichu\">いろは<br>にほ</span>後</p>\n", "前いろはにほ後\n"},
      {"図の説明［＃「図の説明」はキャプション］", "<caption>図の説明</caption>⏎",
       "<p><span class=\"caption\">図の説明</span></p>\n", "図の説明\n"},
      {"［＃同行中見出し］一［＃同行中見出し終わり］本文", "<h2-run-in>一</h2-run-in>本文⏎",
       "<p><span class=\"heading-2\">一</span>本文</p>\n", "一本文\n"},
      {"［＃窓小見出し］窓［＃窓小見出し終わり］本文", "<h3-window>窓</h3-window>本文⏎",
       "<p><span class=\"window-heading heading-3\">窓</span>本文</p>\n", "窓本文\n"},
  };
  ExpectShown(std::begin(cases), std::end(cases));
}

TEST(AozoraNotesShown, Characters) {
  const FamilyCase cases[] = {
      {"〔e'tiquette〕", "étiquette⏎", "<p>étiquette</p>\n", "etiquette\n",
       "1:1: U+00E9 é has no Shift-JIS form; written as e\n"},
      {"〔e'tiquette〕《エチケット》", "R{étiquette/エチケット}⏎",
       "<p><ruby>étiquette<rp>（</rp><rt>エチケット</rt><rp>）</rp></ruby></p>\n",
       "(etiquette:エチケット)\n", "1:1: U+00E9 é has no Shift-JIS form; written as e\n"},
      {"〔A` l'i^le, ae&on〕", "À l'île, æon⏎", "<p>À l&#39;île, æon</p>\n", "A l'ile, aeon\n",
       "1:1: U+00C0 À has no Shift-JIS form; written as A\n"
       "1:5: U+00EE î has no Shift-JIS form; written as i\n"
       "1:10: U+00E6 æ has no Shift-JIS form; written as ae\n"},
      {"〔注〕と〔abc〕", "〔注〕と〔abc〕⏎", "<p>〔注〕と〔abc〕</p>\n", "〔注〕と〔abc〕\n"},
      {"ピン／＼と、ばら／″＼", "ピン／＼と、ばら／″＼⏎", "<p>ピン〳〵と、ばら〴〵</p>\n",
       "ピン／＼と、ばら／″＼\n"},
  };
  ExpectShown(std::begin(cases), std::end(cases));
}

TEST(AozoraNotesShown, EditorialNotesAreQuiet) {
  const FamilyCase cases[] = {
      {"広場へに［＃「広場へに」はママ］店", "広場へに店⏎", "<p>広場へに店</p>\n", "広場へに店\n"},
      {"紋附［＃「紋附」は底本では「絞附」］", "紋附⏎", "<p>紋附</p>\n", "紋附\n"},
  };
  ExpectShown(std::begin(cases), std::end(cases));
}

// A note the reader does not know, or one that names text it cannot find, is warned about with its
// place and words; the text around it stays.
TEST(AozoraNotesShown, NotesNotUnderstoodAreWarnedAbout) {
  const struct {
    const char* text;
    const char* classic;
    const char* warning;
  } cases[] = {
      {"前［＃謎の注記］後", "前後\n", "1:2: ［＃謎の注記］ is not a note this reader knows"},
      {"前［＃「無い」に傍点］後", "前後\n", "1:2: ［＃「無い」に傍点］ names text not found"},
      {"前［＃「無い」に「ない」の注記］", "前\n", "names text not found before it"},
      {"前［＃「め」の注記付き終わり］", "前\n", "ends no range of text"},
  };
  for (const auto& c : cases) {
    const Shown shown = Show(c.text);
    EXPECT_EQ(shown.classic, c.classic) << c.text;
    EXPECT_NE(shown.warnings.find(c.warning), std::string::npos) << shown.warnings;
  }
}

}  // namespace
}  // namespace zelvane
