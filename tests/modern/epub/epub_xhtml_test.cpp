// The modern text writer's HTML made XML for the book: void elements closed, characters XML
// refuses replaced or dropped, everything else byte for byte.
#include "modern/epub/epub_xhtml.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "epub/xml_check.h"
#include "input/zelvane_notation_reader.h"
#include "modern/html/modern_text_writer.h"
#include "test_support.h"

namespace zelvane {
namespace {

struct Case {
  std::string_view input;
  std::string_view output;
};

TEST(EpubXhtml, CharactersXmlRefuses) {
  const Case cases[] = {
      {"漢字 and 𠮷", "漢字 and 𠮷"},
      {"a\tb\nc\r", "a\tb\nc\r"},
      // C0 and C1 control characters and DEL show nothing.
      {std::string_view("a\0b\x1F"
                        "c\x7F"
                        "d\xC2\x80"
                        "e\xC2\x9F"
                        "f",
                        13),
       "abcdef"},
      // No characters of XML: the two last of the first plane, surrogates.
      {"\xEF\xBF\xBE|\xEF\xBF\xBF|\xED\xA0\x80", "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD"},
      // No UTF-8: a stray byte, an overlong form, a cut sequence, a code past U+10FFFF.
      {"\xFF"
       "a",
       "\xEF\xBF\xBD"
       "a"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a\xE3\x81", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // The characters just inside the ranges stay.
      {"\xC2\xA0\xEF\xBF\xBD\xF4\x8F\xBF\xBF\xEE\x80\x80",
       "\xC2\xA0\xEF\xBF\xBD\xF4\x8F\xBF\xBF\xEE\x80\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XmlCharacters(c.input), c.output) << testing::Printable(c.input);
  }
}

// Each lead byte of three with each pair of continuation bytes, and what XML makes of it: an
// overlong form is three bad bytes, a surrogate, U+FFFE and U+FFFF one U+FFFD each.
template <typename Check>
void ForEachThreeByteSequence(Check&& check) {
  const std::string replacement = "\xEF\xBF\xBD";
  for (int lead = 0xE0; lead <= 0xEF; ++lead) {
    for (int second = 0x80; second <= 0xBF; ++second) {
      for (int third = 0x80; third <= 0xBF; ++third) {
        const std::string character = {static_cast<char>(lead), static_cast<char>(second),
                                       static_cast<char>(third)};
        const char32_t codePoint = (lead & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F);
        std::string expected = character;
        if (codePoint < 0x800) {
          expected = replacement + replacement + replacement;
        } else if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint >= 0xFFFE) {
          expected = replacement;
        }
        check(character, expected);
      }
    }
  }
}

TEST(EpubXhtml, EveryThreeByteCharacterAsTheRulesHaveIt) {
  // Between two letters.
  ForEachThreeByteSequence([](const std::string& character, const std::string& expected) {
    ASSERT_EQ(XmlCharacters("a" + character + "b"), "a" + expected + "b")
        << testing::Printable(character);
  });
}

TEST(EpubXhtml, EveryThreeByteCharacterInARunOfKanaAsTheRulesHaveIt) {
  // Among kana, at each place of the five characters looked at at once.
  const std::string kana = "あいうえおかきくけこさしすせそ";
  for (std::size_t before = 0; before < 5; ++before) {
    const std::string front = kana.substr(0, 3 * before);
    ForEachThreeByteSequence([&](const std::string& character, const std::string& expected) {
      ASSERT_EQ(XmlCharacters(front + character + kana), front + expected + kana)
          << testing::Printable(character) << " after " << before;
    });
  }
}

TEST(EpubXhtml, EveryByteInARunOfLettersAsTheRulesHaveIt) {
  // Each byte at each place of a run longer than the eight letters taken at once: a control
  // character is dropped, a byte that starts or continues no character here is one U+FFFD.
  const std::string letters = "abcdefghijklmnopq";
  for (int byte = 0; byte <= 0xFF; ++byte) {
    std::string expected(1, static_cast<char>(byte));
    if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F) {
      expected.clear();
    } else if (byte >= 0x80) {
      expected = "\xEF\xBF\xBD";
    }
    for (std::size_t at = 0; at <= letters.size(); ++at) {
      std::string input = letters;
      input.insert(at, 1, static_cast<char>(byte));
      std::string output = letters;
      output.insert(at, expected);
      ASSERT_EQ(XmlCharacters(input), output) << byte << " at " << at;
    }
  }
}

TEST(EpubXhtml, CharactersAtEachPlaceOfALongRunAsAlone) {
  // Runs long enough to be looked at sixteen bytes at once: each piece, at every byte of such a
  // block, changes as it does between two letters.
  const std::string pieces[] = {"\xEF\xBF\xBE",
                                "\xEF\xBF\xBD",
                                "\xEF\xBC\x81",
                                "\xED\xA0\x80",
                                "\xE0\x80\x80",
                                "\xE0\xA0\x80",
                                "\x80",
                                "\xE3",
                                "\xE3\x81",
                                "\xEF\xBF",
                                "\xC2\xA0",
                                "\xC2\x80",
                                "\xF0\x9F\x98\x80",
                                "\x01",
                                "\n",
                                "\x7F",
                                "<p>",
                                "\xEE\x80\x80",
                                "\xEC\xBF\xBF",
                                "\xBF"};
  const std::string kana = "あいうえおかきくけこさしすせそ";
  for (const std::string& piece : pieces) {
    const std::string alone = XmlCharacters("a" + piece + "b");
    const std::string expected = alone.substr(1, alone.size() - 2);
    for (std::size_t letters = 0; letters < 3; ++letters) {
      for (std::size_t before = 0; before <= 8; ++before) {
        const std::string front = std::string(letters, 'x') + kana.substr(0, 3 * before);
        ASSERT_EQ(XmlCharacters(front + piece + kana + kana), front + expected + kana + kana)
            << testing::Printable(piece) << " after " << testing::Printable(front);
      }
    }
  }
}

TEST(EpubXhtml, VoidElementsAreClosed) {
  const Case cases[] = {
      {"<p><br></p>\n", "<p><br/></p>\n"},
      {"<hr class=\"page-break\">\n", "<hr class=\"page-break\"/>\n"},
      {"<hr class=\"page-break recto\">", "<hr class=\"page-break recto\"/>"},
      {"<br/><hr />", "<br/><hr />"},
      // Elements that only start like a void one, and text, stay as they are.
      {"<b>bold</b><h2>h</h2><rp>（</rp>", "<b>bold</b><h2>h</h2><rp>（</rp>"},
      // Named references are numeric ones.
      {"a &lt;br&gt; b &amp;amp; &#39;", "a &#60;br&#62; b &#38;amp; &#39;"},
      {"&&lt;&quot;&gt;&amp&", "&&#60;&#34;&#62;&amp&"},
      {"<p>\xEF\xBF\xBF<br></p>", "<p>\xEF\xBF\xBD<br/></p>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteXhtml(c.input, out); }),
              c.output);
  }
}

TEST(EpubXhtml, TextIsEscapedAndCleaned) {
  const Case cases[] = {
      {"<猫> & \"犬\" 'x'", "&#60;猫&#62; &#38; &#34;犬&#34; &#39;x&#39;"},
      {"a\x01\xEF\xBF\xBE", "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteXmlText(c.input, out); }),
              c.output);
  }
}

// Whatever the text, the writer's output made XML is well-formed inside one element.
TEST(EpubXhtml, WriterOutputBecomesWellFormed) {
  const std::string_view texts[] = {
      "あ\n\nい\n",
      "(漢字:かんじ)と12月\f次\n",
      "a<b>&c\x01\xEF\xBF\xBF\n\n\n",
      "\f\n\n",
  };
  for (const std::string_view text : texts) {
    const std::string html = testing::CaptureOutput([&](OutputStream& out) {
      ModernTextWriter writer(out);
      ReadZelvaneNotation(text, writer);
      writer.Finish();
    });
    const std::string xhtml =
        "<div>" + testing::CaptureOutput([&](OutputStream& out) { WriteXhtml(html, out); }) +
        "</div>";
    EXPECT_EQ(testing::XmlProblem(xhtml), "") << xhtml;
  }
}

// Style attributes become classes whose rules the style sheet carries, and the sheet keeps only
// the rules of classes in use.
TEST(EpubXhtml, StylesBecomeClassesOfTheSheet) {
  const std::string first = StyleClassName("padding-inline-start:2em;");
  const std::string second = StyleClassName("max-inline-size:20em");
  EXPECT_NE(first, second);
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      {"<p style=\"padding-inline-start:2em;\">a</p>", "<p class=\"" + first + "\">a</p>"},
      {"<div class=\"indent\" style=\"padding-inline-start:2em;\">",
       "<div class=\"indent " + first + "\">"},
      {"<img src=\"a.png\" style=\"max-inline-size:20em\">",
       "<img src=\"a.png\" class=\"" + second + "\"/>"},
      {"<p>style=\"x\"</p>", "<p>style=\"x\"</p>"},
  };
  StyleClasses styles;
  for (const auto& c : cases) {
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteXhtml(c.input, out, &styles); }),
              c.output);
  }
  EXPECT_EQ(
      StyleRules(styles),
      std::min(first, second) == first
          ? "." + first + "{padding-inline-start:2em;}\n." + second + "{max-inline-size:20em}\n"
          : "." + second + "{max-inline-size:20em}\n." + first + "{padding-inline-start:2em;}\n");

  std::set<std::string, std::less<>> used;
  CollectClasses("<p class=\"a b\"><span class=\"c\">x</span></p>", used);
  EXPECT_EQ(used, (std::set<std::string, std::less<>>{"a", "b", "c"}));
  EXPECT_EQ(OnlyRulesFor("@charset \"UTF-8\";\np{x:1}\n.a,.d{y:2}\n.d{z:3}\n.a.b{w:4}\n.a.d{v:5}\n",
                         used),
            "@charset \"UTF-8\";\np{x:1}\n.a{y:2}\n.a.b{w:4}\n");
}

TEST(EpubXhtml, PageLinksPointAtTheirParts) {
  const auto target = [](int page) -> std::string {
    if (page == 1) return "p-001.xhtml";
    if (page == 2) return "p-001.xhtml#page-2";
    return "";
  };
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      {"<a href=\"#top\">1</a>", "<a href=\"p-001.xhtml\">1</a>"},
      {"x<a href=\"#page-2\"><span>2</span></a>y",
       "x<a href=\"p-001.xhtml#page-2\"><span>2</span></a>y"},
      // A page that is not there: the link's text alone.
      {"<a href=\"#page-7\">7</a>", "7"},
      {"<a href=\"https://example.jp/\">w</a>", "<a href=\"https://example.jp/\">w</a>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HoldsPageLinks(c.input), c.input.find("#") != std::string::npos) << c.input;
    EXPECT_EQ(ResolvePageLinks(c.input, target), c.output);
  }
}

TEST(EpubXhtml, KoboSpansEachSentence) {
  const std::string start = "<div id=\"book-columns\"><div id=\"book-inner\">\n";
  const std::string end = "</div></div>\n";
  const auto span = [](const char* id, const char* text) {
    return std::string("<span class=\"koboSpan\" id=\"kobo.") + id + "\">" + text + "</span>";
  };
  const struct {
    std::string body;
    std::string kobo;
  } cases[] = {
      {"<p>一。「二！」三</p>\n<p><br/></p>\n", "<p>" + span("1.1", "一。") +
                                                    span("1.2", "「二！」") + span("1.3", "三") +
                                                    "</p>\n<p><br/></p>\n"},
      // Readings stay as they are; a heading is a paragraph of its own.
      {"<h1 id=\"h-1\">章</h1>\n<p><ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>と</p>\n",
       "<h1 id=\"h-1\">" + span("1.1", "章") + "</h1>\n<p><ruby>" + span("2.1", "漢字") +
           "<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>" + span("2.2", "と") + "</p>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(KoboSpans(c.body), start + c.kobo + end) << c.body;
}

}  // namespace
}  // namespace zelvane
