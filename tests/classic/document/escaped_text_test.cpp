#include "classic/document/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

std::string Escape(std::string_view input, bool ruby, int noRubyPlain = 0) {
  TFormatSettings settings = DefaultFormatSettings();
  settings.NoRubyPlain = noRubyPlain;
  InputStream in;
  in.OpenMemory(input, StreamMode::kText);
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  WriteEscapedText(settings, in, out, ruby);
  out.Close();
  return out.Captured();
}

struct Case {
  std::string input;
  std::string expected;
};

TEST(WriteEscapedText, EscapesAndControlBytes) {
  const std::string space = Sjis("　");
  const Case cases[] = {
      {"a<b", "a&lt;b"},
      {"x>y&z", "x&gt;y&amp;z"},
      {"\"it's\"", "&quot;it's&quot;"},
      {"a\r\nb\r\n", "a<BR>\nb<BR>\n"},
      {"a\rb", "ab"},
      {"\n\n", "<BR>\n<BR>\n"},
      {"a\fb", "a<br><br><br><br><br><br><br><br>\nb"},
      {"\tx", space + "x"},
      {"\x01\x1B\x7F", "\x7F"},
      {"a\x1A" "b", "a"},  // 0x1A ends a text
      {"\xB1\xDF", "\xB1\xDF"},  // half-width katakana
      {"a\x80\xFD\xFE\xFF" "b", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escape(c.input, true), c.expected) << testing::Utf8(c.input);
  }
}

TEST(WriteEscapedText, SecondBytesAreNeverLookedAt) {
  const Case cases[] = {
      {Sjis("ソ表"), Sjis("ソ表")},          // second bytes 0x5C
      {"\x81\x7C", "\x81\x7C"},               // "－", second byte 0x7C
      {"\x81<\x81&\x81\"", "\x81<\x81&\x81\""},
      {"\x81(\x81:\x81)", "\x81(\x81:\x81)"},
      {"\x81\n", "\x81\n"},
      {"a\x82", "a\x82"},  // cut by the end: the first byte alone
      {"(\x82", "\x82"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escape(c.input, true), c.expected) << testing::Utf8(c.input);
  }
}

TEST(WriteEscapedText, RubyShownInline) {
  const std::string dash = "\x81\x5C";  // "―"
  const std::string tenCharacters = Sjis("一二三四五六七八九十");
  const Case cases[] = {
      {Sjis("(漢字:かんじ)"), Sjis("漢字") + dash + Sjis("かんじ") + dash},
      {Sjis("(注)"), Sjis("注") + dash},
      {"a:b)c", "a:b)c"},
      {"((a:b)", "a" + dash + "b" + dash},
      {"(a<b:c)", "a&lt;b" + dash + "c" + dash},
      {Sjis("(字:かんじ)"), Sjis("字") + dash + Sjis("かんじ") + dash},
      // reading over three bytes per base byte: given up, the ")" is written as text
      {Sjis("(字:かんじき)"), Sjis("字") + dash + Sjis("かんじき)")},
      {Sjis("(字:かんじきx)"), Sjis("字") + dash + Sjis("かんじきx)")},
      // ten full-width base characters fit; eleven give the group up before its ":"
      {"(" + tenCharacters + ":y)", tenCharacters + dash + "y" + dash},
      {"(" + tenCharacters + Sjis("丁") + ":y)", tenCharacters + Sjis("丁") + ":y)"},
      // a second ":" in the reading writes the dash again and restarts the count
      {Sjis("(字:かんじ:かんじ)"),
       Sjis("字") + dash + Sjis("かんじ") + dash + Sjis("かんじ") + dash},
      {"(", ""},
      {"(a:", "a" + dash},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escape(c.input, true), c.expected) << testing::Utf8(c.input);
  }
}

TEST(WriteEscapedText, NoRubyPlainDropsTheReading) {
  const std::string dash = "\x81\x5C";
  const Case cases[] = {
      {Sjis("(漢字:かんじ)です"), Sjis("漢字です")},
      {Sjis("(注)"), Sjis("注") + dash},
      {Sjis("(漢字:かんじかんじ)"), Sjis("漢字")},
      {"(ab:xyz)!", "ab!"},
      {Sjis("(字:か:な)"), Sjis("字")},
      // the input ends inside the reading: the copy stops
      {Sjis("(字:かな"), Sjis("字")},
      {"(a:\n\nb", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escape(c.input, true, 1), c.expected) << testing::Utf8(c.input);
  }
}

// A reading longer than three cells per base cell is read again as text, from its ":".
TEST(WriteEscapedText, NoRubyPlainGiveUpReadsTheReadingAgain) {
  const Case cases[] = {
      {Sjis("(字:ふりがなが長い)。"), Sjis("字:ふりがなが長い)。")},
      {Sjis("(漢字:かんじかんじか)"), Sjis("漢字:かんじかんじか)")},
      {Sjis("(字:ふり\r\nがな)x"), Sjis("字:ふり<BR>\nがな)x")},
      {Sjis("(字:ふりが<な)"), Sjis("字:ふりが&lt;な)")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escape(c.input, true, 1), c.expected) << testing::Utf8(c.input);
  }
}

TEST(WriteEscapedText, RubyMarksAreTextWithoutRubyHandling) {
  const Case cases[] = {
      {Sjis("(漢字:かんじ)"), Sjis("(漢字:かんじ)")},
      {"(a<b:c)\n", "(a&lt;b:c)<BR>\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escape(c.input, false), c.expected) << testing::Utf8(c.input);
    EXPECT_EQ(Escape(c.input, false, 1), c.expected) << testing::Utf8(c.input);
  }
}

TEST(WriteEscapedText, CopiesFromTheCurrentPosition) {
  TFormatSettings settings = DefaultFormatSettings();
  InputStream in;
  in.OpenMemory("ab<c", StreamMode::kText);
  ASSERT_EQ(in.Read(), 'a');
  OutputStream out;
  out.OpenMemory(StreamMode::kText);
  WriteEscapedText(settings, in, out, true);
  EXPECT_EQ(in.Read(), kEndOfInput);
  out.Close();
  EXPECT_EQ(out.Captured(), "b&lt;c");
}

}  // namespace
}  // namespace zelvane
