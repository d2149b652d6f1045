#include "input/import.h"

#include <gtest/gtest.h>

#include <string>

#include "input/notation_check.h"
#include "input_test_support.h"
#include "platform/encoding.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::ImportBytes;
using testing::Imported;
using testing::Printable;
using testing::Sjis;
using testing::Utf16;
using namespace std::string_literals;

constexpr ImportOptions kAuto{};
constexpr ImportOptions kAozora{EncodingChoice::kUtf8, NotationChoice::kAozora};

TEST(DetectInput, EncodingFromMarkElseValidUtf8ElseShiftJis) {
  const struct {
    std::string bytes;
    EncodingChoice choice;
    TextEncoding encoding;
    bool mark;
  } cases[] = {
      {"\xEF\xBB\xBF" "abc", EncodingChoice::kAuto, TextEncoding::kUtf8, true},
      {"\xFF\xFE" "a\0"s, EncodingChoice::kAuto, TextEncoding::kUtf16LittleEndian, true},
      {"\xFE\xFF\0a"s, EncodingChoice::kAuto, TextEncoding::kUtf16BigEndian, true},
      {"a\xE3\x81\x82", EncodingChoice::kAuto, TextEncoding::kUtf8, false},
      {"abc", EncodingChoice::kAuto, TextEncoding::kShiftJis, false},
      {"\x82\xA0\x82\xA2", EncodingChoice::kAuto, TextEncoding::kShiftJis, false},
      {"\xE3\x81", EncodingChoice::kAuto, TextEncoding::kShiftJis, false},
      {"a\xE3\x81\x82", EncodingChoice::kShiftJis, TextEncoding::kShiftJis, false},
      {"\xEF\xBB\xBF" "abc", EncodingChoice::kShiftJis, TextEncoding::kShiftJis, false},
      {"\x82\xA0", EncodingChoice::kUtf8, TextEncoding::kUtf8, false},
      {"\xEF\xBB\xBF" "a", EncodingChoice::kUtf8, TextEncoding::kUtf8, true},
      {Utf16("あいa", true, false), EncodingChoice::kUtf16, TextEncoding::kUtf16LittleEndian, false},
      {Utf16("あいa", false, false), EncodingChoice::kUtf16, TextEncoding::kUtf16BigEndian, false},
      {Utf16("あ", false, true), EncodingChoice::kUtf16, TextEncoding::kUtf16BigEndian, true},
  };
  for (const auto& c : cases) {
    const InputDetection detected = DetectInput(c.bytes, {c.choice, NotationChoice::kAuto});
    EXPECT_EQ(detected.encoding, c.encoding) << Printable(c.bytes);
    EXPECT_EQ(detected.byteOrderMark, c.mark) << Printable(c.bytes);
  }
}

TEST(DetectInput, OtherNotationsOnlyWithEvidenceAndNoNotationOfOurs) {
  const std::string rule(20, '-');
  const struct {
    std::string utf8;
    NotationChoice choice;
    TextNotation notation;
  } cases[] = {
      // Evidence: a note, a ruby mark with its reading, kana read after kanji, the legend.
      {"猫［＃「猫」に傍点］", NotationChoice::kAuto, TextNotation::kAozora},
      {"［＃改ページ］", NotationChoice::kAuto, TextNotation::kAozora},
      {"｜魔王《サタン》", NotationChoice::kAuto, TextNotation::kAozora},
      {"a｜b c《d e》", NotationChoice::kAuto, TextNotation::kAozora},
      {"猫《ねこ》", NotationChoice::kAuto, TextNotation::kAozora},
      {"(注) 吾輩《わがはい》", NotationChoice::kAuto, TextNotation::kAozora},
      {"一番《イチバーン》", NotationChoice::kAuto, TextNotation::kAozora},
      {rule + "\n【テキスト中に現れる記号について】\n", NotationChoice::kAuto, TextNotation::kAozora},
      {rule + "\r\n【テキスト中に現れる記号について】", NotationChoice::kAuto, TextNotation::kAozora},
      // 《》 as brackets, and marks that make no evidence.
      {"彼は《魔王》と呼ばれた。", NotationChoice::kAuto, TextNotation::kZelvane},
      {"《ねこ》", NotationChoice::kAuto, TextNotation::kZelvane},
      {"「《ねこ》」", NotationChoice::kAuto, TextNotation::kZelvane},
      {"猫《ねこ２》", NotationChoice::kAuto, TextNotation::kZelvane},
      {"猫《》", NotationChoice::kAuto, TextNotation::kZelvane},
      {"猫《" + std::string(200, 'x') + "》", NotationChoice::kAuto, TextNotation::kZelvane},
      {"｜《ねこ》", NotationChoice::kAuto, TextNotation::kZelvane},
      {"｜猫\n《ねこ》", NotationChoice::kAuto, TextNotation::kZelvane},
      {"猫《ねこ", NotationChoice::kAuto, TextNotation::kZelvane},
      {"猫《\nねこ》", NotationChoice::kAuto, TextNotation::kZelvane},
      {"［＃", NotationChoice::kAuto, TextNotation::kZelvane},
      {"［ ＃］", NotationChoice::kAuto, TextNotation::kZelvane},
      {"【テキスト中に現れる記号について】", NotationChoice::kAuto, TextNotation::kZelvane},
      {rule + "\nx【テキスト中に現れる記号について】", NotationChoice::kAuto, TextNotation::kZelvane},
      {std::string(9, '-') + "\n【テキスト中に現れる記号について】", NotationChoice::kAuto,
       TextNotation::kZelvane},
      // Our own notation wins.
      {"(猫:ねこ) 犬《いぬ》", NotationChoice::kAuto, TextNotation::kZelvane},
      {"犬《いぬ》\n(猫:ねこ)", NotationChoice::kAuto, TextNotation::kZelvane},
      {"猫", NotationChoice::kAuto, TextNotation::kZelvane},
      {"猫", NotationChoice::kAozora, TextNotation::kAozora},
      {"猫《ねこ》", NotationChoice::kZelvane, TextNotation::kZelvane},
      // The novel sites' unmistakable marks; a note of Aozora Bunko's outweighs them.
      {"猫《ねこ》と《《犬》》", NotationChoice::kAuto, TextNotation::kKakuyomu},
      {"《《犬》》", NotationChoice::kAuto, TextNotation::kKakuyomu},
      {"《《犬", NotationChoice::kAuto, TextNotation::kZelvane},
      {"一\n[newpage]\n二", NotationChoice::kAuto, TextNotation::kPixiv},
      {"[chapter:一] [[rb:猫 > ねこ]]", NotationChoice::kAuto, TextNotation::kPixiv},
      {"[[jumpuri:a > https://a.jp/]]", NotationChoice::kAuto, TextNotation::kPixiv},
      {"[chapter:", NotationChoice::kAuto, TextNotation::kZelvane},
      {"[newpage]［＃改ページ］", NotationChoice::kAuto, TextNotation::kAozora},
      {"猫(ねこ)", NotationChoice::kAuto, TextNotation::kZelvane},
      {"猫(ねこ)", NotationChoice::kNarou, TextNotation::kNarou},
      {"猫", NotationChoice::kKakuyomu, TextNotation::kKakuyomu},
      {"猫", NotationChoice::kPixiv, TextNotation::kPixiv},
  };
  for (const auto& c : cases) {
    for (const bool asShiftJis : {false, true}) {
      const std::string bytes = asShiftJis ? Sjis(c.utf8) : c.utf8;
      EXPECT_EQ(DetectInput(bytes, {EncodingChoice::kAuto, c.choice}).notation, c.notation)
          << c.utf8 << (asShiftJis ? " in Shift-JIS" : " in UTF-8");
    }
  }
}

TEST(DetectInput, ReadsOnlyTheStartOfAStream) {
  std::string text(kDetectionSample, 'a');
  text += "猫《ねこ》";
  InputStream in;
  in.OpenMemory(text, StreamMode::kRaw);
  const InputDetection detected = DetectInput(in, {});
  EXPECT_EQ(detected.encoding, TextEncoding::kShiftJis);
  EXPECT_EQ(detected.notation, TextNotation::kZelvane);
}

// Every edition of a text gives exactly the bytes of its Shift-JIS edition.
TEST(ImportText, EveryEncodingGivesTheShiftJisEditionsBytes) {
  const std::string texts[] = {
      "吾輩《わがはい》は猫である。(注)\n名前は｜まだ《・・》無い［＃「無い」に傍点］。\r\n",
      "(漢字:かんじ)の本文。～―－∥￠￡￢ｱｲｳ\\~\n\f次のページ",
      "彼は《魔王》と呼ばれた。\n",  // 《》 as brackets in every encoding
  };
  for (const std::string& utf8 : texts) {
    const Imported fromShiftJis = ImportBytes(Sjis(utf8));
    ASSERT_EQ(fromShiftJis.result.warnings.total(), 0u) << utf8;
    const std::string editions[] = {
        utf8, "\xEF\xBB\xBF" + utf8, Utf16(utf8, true, true), Utf16(utf8, false, true)};
    for (const std::string& edition : editions) {
      const Imported imported = ImportBytes(edition);
      EXPECT_EQ(imported.sjis, fromShiftJis.sjis) << Printable(edition);
      EXPECT_EQ(imported.events, fromShiftJis.events) << Printable(edition);
      EXPECT_EQ(imported.result.warnings.total(), 0u) << Printable(edition);
    }
  }
}

TEST(ImportText, OtherJisCodePointsGiveTheCodePagesBytes) {
  EXPECT_EQ(ImportBytes("\u301C\u2014\u2016\u2212\u00A2\u00A3\u00AC あ").sjis,
            "\x81\x60\x81\x5C\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\x20\x82\xA0");
}

TEST(ImportText, ShiftJisWithoutNotationToRewriteComesOutUnchanged) {
  const std::string texts[] = {
      Sjis("吾輩は猫である。名前はまだ無い。\n(漢字:かんじ)と(注)。\n"),
      "\xB1\xB2\xB3 \x5C\x7E\t\x1F\x00\x1A end"s,  // half-width, controls
      "\x87\x90\x87\x40\xFA\x40\xED\x40\xF0\x40\xF9\xFC",  // NEC and IBM rows, user-defined
      Sjis("｜漢字※"),  // Aozora marks that make no notation
      Sjis("彼は《魔王》と呼ばれた。"),  // 《》 as brackets
      "",
  };
  for (const std::string& text : texts) {
    const Imported imported = ImportBytes(text, {EncodingChoice::kShiftJis, NotationChoice::kAuto});
    EXPECT_EQ(imported.result.detected.notation, TextNotation::kZelvane) << Printable(text);
    EXPECT_EQ(imported.sjis, text) << Printable(text);
    EXPECT_EQ(imported.result.warnings.total(), 0u) << Printable(text);
  }
}

TEST(ImportText, EveryLineEndBecomesALineFeed) {
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"a\r\nb\nc\rd", "a\nb\nc\nd"},
      {"a\r\r\nb", "a\n\nb"},
      {"a\n\r", "a\n\n"},
      {"\r\n", "\n"},
      {Utf16("a\r\nb\rc", true, true), "a\nb\nc"},
      // A CR at the end of the first block read and its LF at the start of the next.
      {std::string(kDetectionSample - 1, 'a') + "\r\nb", std::string(kDetectionSample - 1, 'a') + "\nb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImportBytes(c.bytes).sjis, c.expected) << Printable(c.bytes.substr(0, 20));
    EXPECT_EQ(ImportBytes(c.bytes, {EncodingChoice::kAuto, NotationChoice::kAozora}).sjis,
              c.expected)
        << Printable(c.bytes.substr(0, 20));
  }
}

TEST(ImportText, WarnsAtEachCharacterItCannotKeep) {
  const struct {
    std::string bytes;
    ImportOptions options;
    std::string sjis;
    std::string warnings;
  } cases[] = {
      {"a\n𠮷b𠮷", kAuto, "a\n\x81\xAC" "b\x81\xAC",
       "2:1: U+20BB7 𠮷 has no Shift-JIS form; written as 〓\n"
       "2:3: U+20BB7 𠮷 has no Shift-JIS form; written as 〓\n"},
      {"猫《ねこ》𠮷", kAozora, Sjis("(猫:ねこ)〓"),
       "1:6: U+20BB7 𠮷 has no Shift-JIS form; written as 〓\n"},
      {"a\xE3\x81" "b\xFF", {EncodingChoice::kUtf8, NotationChoice::kAuto}, "a\x81\xAC" "b\x81\xAC",
       "1:2: bytes 0xE3 0x81 are not valid UTF-8; written as 〓\n"
       "1:4: byte 0xFF is not valid UTF-8; written as 〓\n"},
      {"ab\n\x82\xA0\x80\x85\x40" "c\x82", kAuto, "ab\n\x82\xA0\x81\xAC\x81\xAC" "c\x81\xAC",
       "2:2: byte 0x80 is not valid Shift-JIS; written as 〓\n"
       "2:3: bytes 0x85 0x40 are not valid Shift-JIS; written as 〓\n"
       "2:5: byte 0x82 is not valid Shift-JIS; written as 〓\n"},
      {"\xFF\xFE" "a\0\x42\xD8" "b\0"s, kAuto, "a\x81\xAC" "b",
       "1:2: bytes 0x42 0xD8 are not valid UTF-16; written as 〓\n"},
  };
  for (const auto& c : cases) {
    const Imported imported = ImportBytes(c.bytes, c.options);
    EXPECT_EQ(imported.sjis, c.sjis) << Printable(c.bytes);
    EXPECT_EQ(testing::Warnings(imported), c.warnings) << Printable(c.bytes);
    EXPECT_TRUE(testing::IsValidShiftJis(imported.sjis)) << Printable(c.bytes);
  }
}

TEST(ImportText, KeepsTheFirstTwentyWarningsAndCountsTheRest) {
  const Imported imported = ImportBytes(std::string(25, '\x80'));
  EXPECT_EQ(imported.result.warnings.kept().size(), ImportWarnings::kKept);
  EXPECT_EQ(imported.result.warnings.more(), 5u);
  EXPECT_EQ(imported.result.warnings.kept().back().at, (SourcePosition{1, 20}));
}

TEST(ImportText, ParenthesesOfAnAozoraTextNeverOpenANotation) {
  const struct {
    const char* utf8;
    const char* sjis;
  } cases[] = {
      {"(注) 漢字《かんじ》", "（注) (漢字:かんじ)"},
      {"｜a(b《c:d)》", "(a（b:c：d）)"},
      {"｜a:b《c》", "(a：b:c)"},
      {"x(y:z)", "x（y:z)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImportBytes(c.utf8, kAozora).sjis, Sjis(c.sjis)) << c.utf8;
  }
  // A text in Zelvane's notation keeps its own.
  EXPECT_EQ(ImportBytes("(漢字:かんじ)").sjis, Sjis("(漢字:かんじ)"));
}

TEST(ImportText, FuriganaThatCannotStandBesideItsBaseIsWrittenAsText) {
  const struct {
    const char* utf8;
    const char* sjis;
    const char* warnings;
  } cases[] = {
      {"承《うけたまわ》る", "承（うけたまわ）る",
       "1:1: reading of \"承\" is too long to stand beside its base; written as 承（うけたまわ）\n"},
      {"承《うけた》る", "(承:うけた)る", ""},
      {"｜あいうえおかきくけこ《x》", "(あいうえおかきくけこ:x)", ""},
      {"a｜あいうえおかきくけこさ《x》", "aあいうえおかきくけこさ（x）",
       "1:3: furigana over \"あいうえおかきくけこさ\", a base longer than 10 cells, is written as "
       "あいうえおかきくけこさ（x）\n"},
      {"｜abcdefghijklmnopqrst《x》", "(abcdefghijklmnopqrst:x)", ""},  // two to a cell
  };
  for (const auto& c : cases) {
    const Imported imported = ImportBytes(c.utf8, kAozora);
    EXPECT_EQ(imported.sjis, Sjis(c.sjis)) << c.utf8;
    EXPECT_EQ(testing::Warnings(imported), c.warnings) << c.utf8;
  }
}

// What the importer leaves as text never reads as Aozora Bunko notation again, and is kept as
// it is written but for the one mark that would make it read so.
TEST(ImportText, ImportOfAnImportIsUnchanged) {
  constexpr const char* kOpen = "※［＃始め二重山括弧、1-1-52］";  // 《 as a note
  constexpr const char* kBar = "※［＃縦線、1-1-35］";              // ｜ as a note
  const struct {
    std::string utf8;
    std::string sjis;
    std::string warnings;  // those of the look-alikes
  } cases[] = {
      {"「《ねこ》」", "「《ねこ》」", ""},
      {"a［＃b", "a［♯b", "1:3: ＃ after ［ is written as ♯, so that it does not read as a note\n"},
      {"［［＃x］＃y］", "［♯y］", "1:6: ＃ after ［ is written as ♯, so that it does not read as a note\n"},
      {"漢字［＃「漢字」に傍点］《かんじ》", "漢字≪かんじ》",
       "1:13: 《 left as text is written as ≪, so that what follows does not read as furigana\n"},
      {std::string("漢") + kOpen + "かん》", "漢≪かん》",
       "1:2: 《 left as text is written as ≪, so that what follows does not read as furigana\n"},
      {std::string("漢") + kOpen + "本》", "漢《本》", ""},
      // The 《 fills the writer's buffer: it is held until its reading is known.
      {std::string(16380, 'a') + "漢" + kOpen + "かん》", std::string(16380, 'a') + "漢≪かん》",
       "1:16382: 《 left as text is written as ≪, so that what follows does not read as "
       "furigana\n"},
      {std::string("x") + kBar + "ab" + kOpen + "c d》", "x｜ab≪c d》",
       "1:17: 《 left as text is written as ≪, so that what follows does not read as furigana\n"},
      {"承《うけ《たまわ》", "承《(うけ:たまわ)", ""},
      {"a｜あいうえおかきくけこさ《x《y》", "aあいうえおかきくけこさ《x（y）", ""},
      {"字《ab《》", "字《ab《》", ""},
      {"吾輩《わがはい》は猫", "(吾輩:わがはい)は猫", ""},
      {"----------\n【テキスト中に現れる記号について】\n本文",
       "----------\n【テキスト中に現れる記号について］\n本文",
       "2:17: 】 of a legend's heading left as text is written as ］, so that the text does not "
       "read as Aozora Bunko notation\n"},
  };
  for (const auto& c : cases) {
    const Imported first = ImportBytes(c.utf8, kAozora);
    EXPECT_EQ(first.sjis, Sjis(c.sjis)) << c.utf8;
    std::string lookAlikes;
    for (const ImportWarning& w : first.result.warnings.kept()) {
      if (w.message.find(", so that ") == std::string::npos) continue;
      lookAlikes += std::to_string(w.at.line) + ":" + std::to_string(w.at.column) + ": " +
                    w.message + "\n";
    }
    EXPECT_EQ(lookAlikes, c.warnings) << c.utf8;
    const Imported second = ImportBytes(first.sjis);
    EXPECT_EQ(second.result.detected.notation, TextNotation::kZelvane) << c.utf8;
    EXPECT_EQ(second.sjis, first.sjis) << c.utf8;
    EXPECT_EQ(second.result.warnings.total(), 0u) << c.utf8;
  }
}

// Found by the fuzz target: a U+001A inside a base reached the Shift-JIS text, where it ends
// the composers' input, so they dropped the "(" of the notation and everything after it.
TEST(ImportText, ControlCharactersOfAnAozoraTextNeverCutItShort) {
  const struct {
    std::string utf8;
    std::string sjis;
  } cases[] = {
      {"｜a\x1A" "b《c\x1A" "d》e\x1A", "(ab:cd)e"},
      {"a\x1F\x00" "b\tc"s, "ab\tc"},
      {"※［＃「x」、U+001A］", "\x81\xAC"},
  };
  for (const auto& c : cases) {
    const Imported imported = ImportBytes(c.utf8, kAozora);
    EXPECT_EQ(imported.sjis, c.sjis) << Printable(c.utf8);
    InputStream written;
    written.OpenMemory(imported.sjis, StreamMode::kText);
    EXPECT_EQ(CheckNotation(written).total(), 0u) << Printable(c.utf8);
  }
}

TEST(ImportText, ALineLongerThanIsKeptAtOnceLosesNothing) {
  std::string text(kLongestLine + 10, 'a');
  text += "漢《かん》\nb";
  const Imported imported = ImportBytes(text, kAozora);
  EXPECT_EQ(imported.sjis, std::string(kLongestLine + 10, 'a') + Sjis("(漢:かん)\nb"));
}

// A line cut in the middle of a run of multi-byte characters is cut after exactly kLongestLine
// characters: here right after 漢, so that its reading has no base in the next piece.
TEST(ImportText, ALongLineIsCutAfterItsLongestLineOfCharacters) {
  std::string text;
  std::string sjis;
  for (std::size_t i = 0; i + 1 < kLongestLine; ++i) {
    text += "あ";
    sjis += "\x82\xA0";
  }
  text += "漢《かん》";
  const Imported imported = ImportBytes(text, kAozora);
  EXPECT_EQ(imported.sjis, sjis + Sjis("漢≪かん》"));
  const std::string at = "1:" + std::to_string(kLongestLine + 1) + ": ";
  EXPECT_EQ(Warnings(imported),
            at + "《かん》 has no base text before it; kept as text\n" + at +
                "《 left as text is written as ≪, so that what follows does not read as furigana\n");
}

// A corrupt-every-position walk over a small sample in each Unicode encoding: cut at each byte,
// a stray byte at each offset, a byte replaced. Nothing crashes, the output is always valid
// Shift-JIS, the structure always nests, and an Aozora import never leaves a "(" the composers
// would drop.
TEST(ImportText, CorruptEveryPositionOfAUnicodeSample) {
  const std::string sample =
      "雨《あめ》の｜図書館《としょかん》\r\n※［＃「てへん＋劣」、第3水準1-84-77］𠮷"
      "［＃「図書館」に傍点］(注)\n［＃改ページ］\n"
      "自［＃二］國［＃（ノ）］〔e'〕《え》／＼［＃「國」の左に「くに」のルビ］"
      "［＃割り注］い［＃改行］ろ［＃割り注終わり］［＃地付き］末\n"
      "［＃ここから罫囲み］\n［＃挿絵（a.png）入る］\n［＃ここで罫囲み終わり］";
  const struct {
    std::string bytes;
    EncodingChoice encoding;
    std::string strays;
  } samples[] = {
      {sample, EncodingChoice::kUtf8, std::string("\xFF\x80\xE3\x0D", 4)},
      {Utf16(sample, true, true), EncodingChoice::kUtf16, std::string("\x00\xD8\xDC\x0D", 4)},
  };
  const auto check = [](const std::string& bytes, EncodingChoice encoding, const std::string& what) {
    for (const NotationChoice notation : {NotationChoice::kAuto, NotationChoice::kAozora}) {
      const Imported imported = ImportBytes(bytes, {encoding, notation});
      ASSERT_TRUE(testing::IsValidShiftJis(imported.sjis)) << what;
      ASSERT_FALSE(imported.badNesting) << what;
      if (imported.result.detected.notation == TextNotation::kAozora) {
        InputStream again;
        again.OpenMemory(imported.sjis, StreamMode::kText);
        ASSERT_EQ(CheckNotation(again).total(), 0u) << what;
      }
    }
  };
  for (const auto& s : samples) {
    for (std::size_t at = 0; at <= s.bytes.size(); ++at) {
      check(s.bytes.substr(0, at), s.encoding, "cut at " + std::to_string(at));
      for (const char stray : s.strays) {
        std::string strayed = s.bytes;
        strayed.insert(at, 1, stray);
        check(strayed, s.encoding, "stray at " + std::to_string(at));
      }
      if (at < s.bytes.size()) {
        std::string replaced = s.bytes;
        replaced[at] = '\xFD';
        check(replaced, s.encoding, "0xFD at " + std::to_string(at));
      }
    }
  }
}

TEST(ImportText, TheAozoraSampleImportsAsWritten) {
  InputStream in;
  ASSERT_TRUE(in.Open(ZELVANE_SOURCE_DIR "/examples/aozora-sample.txt", StreamMode::kRaw));
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  testing::EventRecorder recorder;
  const ImportResult result = ImportText(in, out, {}, &recorder);
  out.Close();
  EXPECT_EQ(result.detected, (InputDetection{TextEncoding::kUtf8, false, TextNotation::kAozora}));
  EXPECT_FALSE(recorder.badNesting);
  const std::string expected = Sjis(
      "雨の図書館\n"
      "水無月透\n"
      "\n"
      "\n"
      "一\n"
      "\n"
      "　町外れの図書館は、雨の日にだけ(硝子窓:ガラスまど)を開ける。司書の老人がそう決めたのだと、"
      "古い(閲覧室:えつらんしつ)の壁に書いてあった。\n"
      "　私は傘を畳み、濡れた靴のまま(敷居:しきい)をまたいだ。棚には背表紙の(褪:あ)せた本が、"
      "しずくの音に耳を澄ますように並んでいる。\n"
      "　老人は帳面に何か書きつけていた。覗き込むと、読めない字がふたつ混じっている。〓と、〓。\n"
      "「雨の字ですよ」と老人は言った。「晴れた日には、誰にも読めない」\n"
      "　その言葉のあとで、窓の外の雨脚がほんの少し強くなった。\n"
      "\f\n"
      "二\n"
      "\n"
      "　帰り際、老人は一枚の(栞:しおり)をくれた。「確かに承（うけたまわ）りました」と彼は言い、"
      "私の名前（仮のもの)を帳面に書いた。\n"
      "貸出期限　雨のやむまで\n"
      "返却場所　次の雨の日の14時\n"
      "　栞の裏には、(Ω:オメガ)に似た記号〓が刷られていた。私はそれを本に挟み、もう一度だけ"
      "振り返った。図書館の(灯:あか)りは、雨の匂いの中で静かに揺れていた。\n"
      "\n"
      "（了）\n"
      "\n"
      "\n"
      "\n"
      "底本：「雨の図書館」架空書房\n"
      "　　　2024（令和6）年6月1日初版発行\n"
      "入力：水無月透\n"
      "※この作品は、読み込みを確かめるために書かれた創作です。\n");
  EXPECT_EQ(out.Captured(), expected) << testing::DescribeDifference(expected, out.Captured());
  EXPECT_EQ(result.warnings.Summary(),
            "22:40: U+5466 呦 (「口＋世」) has no Shift-JIS form; written as 〓\n"
            "22:63: U+6318 挘 (「てへん＋劣」) has no Shift-JIS form; written as 〓\n"
            "29:27: reading of \"承\" is too long to stand beside its base; written as "
            "承（うけたまわ）\n"
            "34:19: ※［＃「雨かんむり／傘」、22-7］ gives no character code; written as 〓\n");
  for (const char* piece : {"<indent3/3><h2>一</h2></indent3/3>⏎",
                            "<dots:sesame>ほんの少し強くなった</dots:sesame>。⏎<page>",
                            "G{呦/「口＋世」}", "<block-indent2/2>貸出期限",
                            "<upright>14</upright>時⏎</block-indent2/2>"}) {
    EXPECT_NE(recorder.events.find(piece), std::string::npos) << piece;
  }
  InputStream again;
  again.OpenMemory(out.Captured(), StreamMode::kText);
  EXPECT_EQ(CheckNotation(again).total(), 0u);
  const Imported second = ImportBytes(out.Captured());
  EXPECT_EQ(second.sjis, out.Captured());
}

TEST(ImportChoices, NamesAsTheCommandLineSpellsThem) {
  EXPECT_EQ(ParseEncodingChoice("auto"), EncodingChoice::kAuto);
  EXPECT_EQ(ParseEncodingChoice("shift-jis"), EncodingChoice::kShiftJis);
  EXPECT_EQ(ParseEncodingChoice("utf-8"), EncodingChoice::kUtf8);
  EXPECT_EQ(ParseEncodingChoice("utf-16"), EncodingChoice::kUtf16);
  EXPECT_EQ(ParseEncodingChoice("UTF-8"), std::nullopt);
  EXPECT_EQ(ParseNotationChoice("aozora"), NotationChoice::kAozora);
  EXPECT_EQ(ParseNotationChoice("zelvane"), NotationChoice::kZelvane);
  EXPECT_EQ(ParseNotationChoice("auto"), NotationChoice::kAuto);
  EXPECT_EQ(ParseNotationChoice(""), std::nullopt);
  EXPECT_EQ(EncodingName(TextEncoding::kUtf16BigEndian), "UTF-16BE");
  EXPECT_EQ(NotationName(TextNotation::kAozora), "Aozora Bunko");
}

}  // namespace
}  // namespace zelvane
