#include "input/aozora_reader.h"

#include <gtest/gtest.h>

#include "input/shift_jis_encoder.h"
#include "input_test_support.h"

namespace zelvane {
namespace {

using testing::ImportBytes;
using testing::Imported;

constexpr ImportOptions kAozora{EncodingChoice::kUtf8, NotationChoice::kAozora};

struct EventCase {
  const char* text;    // UTF-8, in Aozora Bunko notation
  const char* events;  // as testing::EventRecorder writes them
};

void ExpectEvents(const EventCase* begin, const EventCase* end) {
  for (const EventCase* c = begin; c != end; ++c) {
    const Imported imported = ImportBytes(c->text, kAozora);
    EXPECT_EQ(imported.events, c->events) << c->text;
    EXPECT_FALSE(imported.badNesting) << c->text;
  }
}

TEST(AozoraReader, BaseWithoutBarIsTheRunOfKanjiElseOfOneClass) {
  const EventCase cases[] = {
      {"吾輩《わがはい》は猫", "R{吾輩/わがはい}は猫"},
      {"これは漢字《かんじ》", "これはR{漢字/かんじ}"},
      {"佐々木《ささき》", "R{佐々木/ささき}"},
      {"〆切《しめきり》", "R{〆切/しめきり}"},
      {"一ヶ月《いっかげつ》", "R{一ヶ月/いっかげつ}"},
      {"〇番《まるばん》", "R{〇番/まるばん}"},
      {"𠮷野《よしの》", "R{𠮷野/よしの}"},        // extension B
      {"山﨑《やまざき》", "R{山﨑/やまざき}"},      // compatibility ideograph
      {"字かな《カナ》", "字R{かな/カナ}"},
      {"字カタカナ《かたかな》", "字R{カタカナ/かたかな}"},
      {"字すごーい《すごい》", "字R{すごーい/すごい}"},  // ー runs with either kana
      {"字スーパー《すうぱあ》", "字R{スーパー/すうぱあ}"},
      {"かなカナ《x》", "かなR{カナ/x}"},
      {"字ＡＢＣ《エービーシー》", "字R{ＡＢＣ/エービーシー}"},
      {"ＡＢabc《エービーシー》", "ＡＢR{abc/エービーシー}"},
      {"字α《アルファ》", "字R{α/アルファ}"},
      {"字Да《ダー》", "字R{Да/ダー}"},
      // Hyphens and apostrophes hold a Latin word together.
      {"字butter-cup《バツタカツプ》", "字R{butter-cup/バツタカツプ}"},
      {"Ser-mik-Suah《セルミクスア》", "R{Ser-mik-Suah/セルミクスア}"},
      {"彼はdon't《ドント》と", "彼はR{don't/ドント}と"},
      {"it’s《イッツ》", "R{it’s/イッツ}"},
      {"ｄｏｎ’ｔ《ドント》", "R{ｄｏｎ’ｔ/ドント}"},
      {"ＡＢＣ-d《x》", "ＡＢＣ-R{d/x}"},  // a hyphen joins letters, it begins no word
      {"a -《x》", "a -《x》"},
      {"※［＃「てへん＋劣」、第3水準1-84-77］《もじ》", "R{挘/もじ}"},  // a note is a kanji
      {"あ漢※［＃「口＋世」、U+5466、12-3］《かんよう》", "あR{漢呦/かんよう}"},
      {"東《ひがし》京《きょう》", "R{東/ひがし}R{京/きょう}"},
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

TEST(AozoraReader, BarMarksWhereTheBaseStarts) {
  const EventCase cases[] = {
      {"古い｜閲覧室《えつらんしつ》", "古いR{閲覧室/えつらんしつ}"},
      {"霧の｜ロンドン警視庁《スコットランドヤード》", "霧のR{ロンドン警視庁/スコットランドヤード}"},
      {"｜あ｜い《x》", "｜あR{い/x}"},  // only the last ｜ starts a base
      {"a｜b", "a｜b"},                  // a ｜ with no reading after it is text
      {"｜《x》", "｜《x》"},            // nothing between: no base
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

TEST(AozoraReader, ReadingWithoutBaseStaysTextWithAWarning) {
  const EventCase cases[] = {
      {"「《ねこ》」", "「《ねこ》」"},
      {"猫。《ねこ》", "猫。《ねこ》"},
      {"漢《かん", "漢《かん"},  // not closed on its line: text, and nothing to warn about
      {"漢《》", "漢《》"},
  };
  ExpectEvents(std::begin(cases), std::end(cases));
  EXPECT_EQ(testing::Warnings(ImportBytes("a\n「《ねこ》」", kAozora)),
            "2:2: 《ねこ》 has no base text before it; kept as text\n");
  EXPECT_EQ(testing::Warnings(ImportBytes("漢《かん", kAozora)), "");
}

TEST(AozoraReader, CharactersWrittenAsNotes) {
  const EventCase cases[] = {
      {"※［＃「てへん＋劣」、第3水準1-84-77］", "G{挘/「てへん＋劣」}"},
      {"※［＃「てへん＋劣」、第３水準１－８４－７７］", "G{挘/「てへん＋劣」}"},
      {"※［＃「髟／眄のつくり」、第4水準2-93-21］", "G{髩/「髟／眄のつくり」}"},
      {"※［＃二の字点、1-2-22］", "G{〻/二の字点}"},
      {"※［＃「口＋世」、U+5466、ページ数-行数］", "G{呦/「口＋世」}"},
      {"※［＃半濁点付き平仮名か、1-4-87］", "G{か゚/半濁点付き平仮名か}"},
      {"※［＃「(月＋句)／火」、32-3］", "G{/「(月＋句)／火」}"},
      {"※［＃「口＋世」］", "G{/「口＋世」}"},
      {"※［＃「a、b」、U+5466］", "G{呦/「a、b」}"},  // a 、 inside 「」 is the description's
      {"※［＃「x」、1-95-1］", "G{/「x」}"},          // no such cell
      {"※［＃「x」", "※［＃「x」"},                  // not closed: text
  };
  ExpectEvents(std::begin(cases), std::end(cases));
  EXPECT_EQ(testing::Warnings(ImportBytes("ab※［＃「(月＋句)／火」、32-3］", kAozora)),
            "1:3: ※［＃「(月＋句)／火」、32-3］ gives no character code; written as 〓\n");
}

TEST(AozoraReader, StructureNotesNameTheTextBeforeThem) {
  const EventCase cases[] = {
      {"猫である［＃「である」に傍点］。", "猫<dots:sesame>である</dots:sesame>。"},
      {"猫［＃「猫」に白ゴマ傍点］", "<dots:white-sesame>猫</dots:white-sesame>"},
      {"猫［＃「猫」に丸傍点］", "<dots:circle>猫</dots:circle>"},
      {"猫［＃「猫」に白丸傍点］", "<dots:white-circle>猫</dots:white-circle>"},
      {"猫［＃「猫」に黒三角傍点］", "<dots:triangle>猫</dots:triangle>"},
      {"猫［＃「猫」に白三角傍点］", "<dots:white-triangle>猫</dots:white-triangle>"},
      {"猫［＃「猫」に二重丸傍点］", "<dots:double-circle>猫</dots:double-circle>"},
      {"猫［＃「猫」に蛇の目傍点］", "<dots:bullseye>猫</dots:bullseye>"},
      {"猫［＃「猫」にばつ傍点］", "<dots:cross>猫</dots:cross>"},
      {"猫［＃「猫」の左に傍点］", "<left-dots:sesame>猫</left-dots:sesame>"},
      {"猫［＃「猫」に傍線］", "<line:solid>猫</line:solid>"},
      {"猫［＃「猫」に二重傍線］", "<line:double>猫</line:double>"},
      {"猫［＃「猫」に鎖線］", "<line:chain>猫</line:chain>"},
      {"猫［＃「猫」に破線］", "<line:dashed>猫</line:dashed>"},
      {"猫［＃「猫」に波線］", "<line:wavy>猫</line:wavy>"},
      {"猫［＃「猫」の左に波線］", "<left-line:wavy>猫</left-line:wavy>"},
      {"猫［＃「猫」は太字］", "<bold>猫</bold>"},
      {"猫［＃「猫」は斜体］", "<italic>猫</italic>"},
      {"第一章［＃「第一章」は大見出し］", "<h1>第一章</h1>"},
      {"一［＃「一」は中見出し］", "<h2>一</h2>"},
      {"一［＃「一」は小見出し］", "<h3>一</h3>"},
      {"12月［＃「12」は縦中横］", "<upright>12</upright>月"},
      {"猫と猫［＃「猫」に傍点］", "猫と<dots:sesame>猫</dots:sesame>"},  // the last one
      {"猫［＃「犬」に傍点］", "猫"},                                      // not on the line
      {"吾輩《わがはい》は［＃「吾輩」に傍点］", "<dots:sesame>R{吾輩/わがはい}</dots:sesame>は"},
      {"吾輩《わがはい》［＃「輩」に傍点］", "<dots:sesame>R{吾輩/わがはい}</dots:sesame>"},
      {"［＃太字］ab［＃太字終わり］c［＃「bc」に傍点］",
       "<bold>a<dots:sesame>b</dots:sesame></bold><dots:sesame>c</dots:sesame>"},
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

TEST(AozoraReader, RangeNotesOpenAndEndStructure) {
  const EventCase cases[] = {
      {"［＃傍点］猫［＃傍点終わり］だ", "<dots:sesame>猫</dots:sesame>だ"},
      {"［＃左に白丸傍点］猫［＃左に白丸傍点終わり］", "<left-dots:white-circle>猫</left-dots:white-circle>"},
      {"［＃傍線］猫［＃傍線終わり］", "<line:solid>猫</line:solid>"},
      {"［＃太字］猫［＃太字終わり］", "<bold>猫</bold>"},
      {"［＃縦中横］12［＃縦中横終わり］時", "<upright>12</upright>時"},
      {"［＃中見出し］一［＃中見出し終わり］", "<h2>一</h2>"},
      {"［＃傍点］ab\ncd［＃傍点終わり］e",
       "<dots:sesame>ab</dots:sesame>⏎<dots:sesame>cd</dots:sesame>e"},
      {"［＃ここから太字］\nab\n［＃ここで太字終わり］\nc", "<bold>ab</bold>⏎c"},
      {"a［＃傍点終わり］b", "ab"},  // an end with no start
      {"［＃太字］［＃太字終わり］a", "a"},  // nothing inside: no structure
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

TEST(AozoraReader, IndentationByLineAndByBlock) {
  const EventCase cases[] = {
      {"［＃２字下げ］本文\n次", "<indent2/2>本文</indent2/2>⏎次"},
      {"［＃天から３字下げ］本文", "<indent3/3>本文</indent3/3>"},
      {"［＃１０字下げ］本文", "<indent10/10>本文</indent10/10>"},
      {"a\n［＃ここから２字下げ］\nb\nc\n［＃ここで字下げ終わり］\nd",
       "a⏎<block-indent2/2>b⏎c⏎</block-indent2/2>d"},
      {"［＃ここから２字下げ、折り返して３字下げ］\nb", "<block-indent2/3>b</block-indent2/3>"},
      {"［＃ここから改行天付き、折り返して１字下げ］\nb", "<block-indent0/1>b</block-indent0/1>"},
      {"［＃ここから２字下げ］\na\n［＃ここから４字下げ］\nb",
       "<block-indent2/2>a⏎</block-indent2/2><block-indent4/4>b</block-indent4/4>"},
      {"［＃ここで字下げ終わり］\na", "a"},
      {"［＃３字下げ］一［＃「一」は中見出し］", "<indent3/3><h2>一</h2></indent3/3>"},
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

TEST(AozoraReader, PageBreaksAndNotesLeftOut) {
  const EventCase cases[] = {
      {"a\n［＃改ページ］\nb", "a⏎<page>b"},  // a line of notes alone has no line end
      {"a［＃改丁］b", "a<recto>b"},
      {"［＃改見開き］", "<spread>"},
      {"［＃改段］", "<column>"},
      {"a\fb", "a<page>b"},
      {"［＃傍点］a［＃改ページ］b［＃傍点終わり］",
       "<dots:sesame>a</dots:sesame><page><dots:sesame>b</dots:sesame>"},
      {"広場へに［＃「広場へに」はママ］店", "広場へに店"},
      {"a［＃］b", "ab"},
      {"a［＃［＃b］］c", "ac"},
      {"a\n［＃ママ］\nb", "a⏎b"},
      {"a［＃b", "a［＃b"},  // not closed on its line: text
      {"a\n\nb", "a⏎⏎b"},
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

constexpr const char* kLegend =
    "題\n"
    "著者\n"
    "\n"
    "-------------------------------------------------------\n"
    "【テキスト中に現れる記号について】\n"
    "\n"
    "《》：ルビ\n"
    "（例）吾輩《わがはい》\n"
    "-------------------------------------------------------\n"
    "\n"
    "本文《ほんぶん》\n";

TEST(AozoraReader, LegendAtTheTopIsDropped) {
  EXPECT_EQ(ImportBytes(kLegend, kAozora).events, "題⏎著者⏎⏎⏎R{本文/ほんぶん}⏎");
  // Rules of dashes without the legend's heading are text.
  EXPECT_EQ(ImportBytes("題\n----------\n本文\n----------\n", kAozora).events,
            "題⏎----------⏎本文⏎----------⏎");
  // A rule never closed: the lines come back at the end.
  EXPECT_EQ(ImportBytes("----------\n【テキスト中に現れる記号について】\n本文", kAozora).events,
            "----------⏎【テキスト中に現れる記号について】⏎本文");
  // Only at the top.
  std::string late;
  for (std::size_t i = 0; i < AozoraReader::kLegendStartLines; ++i) late += "\n";
  late += "----------\n【テキスト中に現れる記号について】\n----------\n";
  EXPECT_NE(ImportBytes(late, kAozora).events.find("【"), std::string::npos);
}

TEST(AozoraReader, EventsCarryTheSourcePlaces) {
  InputStream in;
  const std::string text = "ab漢字《かんじ》c\n※［＃「口＋世」、U+5466］d";
  in.OpenMemory(text, StreamMode::kRaw);
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  testing::EventRecorder recorder;
  ImportText(in, out, kAozora, &recorder);
  const std::vector<SourcePosition> expected = {{1, 1}, {1, 3}, {1, 10}, {2, 1}, {2, 17}};
  EXPECT_EQ(recorder.positions, expected);
}

// The modern edition hands the reader lines of code points, the import lines of UTF-8.
TEST(AozoraReader, LinesOfCodePointsReadAsTheirUtf8) {
  const std::u32string lines[] = {
      U"｜灯台守《とうだいもり》は白い壁《かべ》を見た［＃「灯台」に傍点］",
      U"※［＃「口＋世」、U+5466、12-3］の字、承《うけたまわ》る［＃改ページ］",
      U"［＃ここから２字下げ］［＃太字］ab［＃太字終わり］c［＃「bc」に傍点］\x01\t",
      U"｜a｜b《x》《》《y ［＃ ］",
  };
  testing::EventRecorder fromCodePoints;
  testing::EventRecorder fromUtf8;
  ImportWarnings warnings32;
  ImportWarnings warnings8;
  AozoraReader reader32(fromCodePoints, warnings32);
  AozoraReader reader8(fromUtf8, warnings8);
  std::uint64_t lineNumber = 1;
  for (const std::u32string& line : lines) {
    std::string utf8;
    for (const char32_t c : line) AppendUtf8(c, utf8);
    reader32.ReadLine(std::u32string_view(line), lineNumber, 1, true);
    reader8.ReadLine(std::string_view(utf8), lineNumber, 1, true);
    ++lineNumber;
  }
  reader32.Finish();
  reader8.Finish();
  EXPECT_EQ(fromUtf8.events, fromCodePoints.events);
  EXPECT_EQ(fromUtf8.positions, fromCodePoints.positions);
  EXPECT_EQ(warnings8.Summary(), warnings32.Summary());
  EXPECT_NE(fromUtf8.events.find("R{灯台守/とうだいもり}"), std::string::npos);
}

// Every ［ but the last is left open: each is looked at once, and the note at the end still
// finds its text.
TEST(AozoraReader, ALineOfOpenBracketsKeepsThemAsText) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "［＃";
  const std::string opened = text;
  text += "猫［＃「猫」に傍点］";
  const Imported imported = ImportBytes(text, kAozora);
  EXPECT_EQ(imported.events, opened + "<dots:sesame>猫</dots:sesame>");
}

}  // namespace
}  // namespace zelvane
