// Text into HTML and CSS, and the links a modern page may follow.
#include "modern/html/html_text.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zelvane {
namespace {

struct Case {
  std::string_view input;
  std::string_view output;
};

TEST(HtmlText, EscapingForTextAndAttributes) {
  const Case cases[] = {
      {"a<b>c", "a&lt;b&gt;c"},
      {"&amp;", "&amp;amp;"},
      {"\"'", "&quot;&#39;"},
      {"漢字12", "漢字12"},
      {std::string_view("a\0\x1F\x7F" "b\n", 6), "ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteEscapedHtml(c.input, out); }),
              c.output);
  }
}

TEST(HtmlText, SettingsTextsAreShiftJisAndKeepTheirLines) {
  const Case cases[] = {
      {"\x8A\xBF<i>", "漢&lt;i&gt;"},
      {"a\r\nb\nc", "a<br>b<br>c"},
      {"\x81", "\\x81"},  // a cut character is shown, not dropped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteSettingsText(c.input, out); }),
              c.output);
  }
}

TEST(HtmlText, CssStringsCloseNothing) {
  const Case cases[] = {
      {"ＭＳ 明朝", "\"ＭＳ 明朝\""},
      {"./img/bg.gif", "\"./img/bg.gif\""},
      {"a\"</style><script>", "\"a\\22 \\3c /style\\3e \\3c script\\3e \""},
      {"\\'&\n", "\"\\5c \\27 \\26 \\0a \""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteCssString(c.input, out); }),
              c.output);
  }
}

TEST(HtmlText, OnlyWebAndMailLinks) {
  const struct {
    std::string_view link;
    bool allowed;
  } cases[] = {
      {"http://a.jp/", true},
      {"HTTPS://a.jp/x?y=1#z", true},
      {"mailto:a@b.jp", true},
      {"novel.htm", true},
      {"./img/bg.gif", true},
      {"../x/y.htm#p2", true},
      {"//host/x", true},
      {"a/b:c", true},  // a ":" after a "/" is no scheme
      {"#top", true},
      {"", true},
      {"javascript:alert(1)", false},
      {" JavaScript:alert(1)", false},
      {"java\tscript:x", false},
      {"\x01javascript:x", false},
      {"data:text/html,x", false},
      {"vbscript:x", false},
      {"file:///etc/passwd", false},
      {"C:/novels/a.htm", false},  // a drive letter is no web address
  };
  for (const auto& c : cases) EXPECT_EQ(IsAllowedLink(c.link), c.allowed) << c.link;
}

// A control character the page drops must not hide a scheme from the check.
TEST(HtmlText, ControlCharacterInsideASchemeIsNoDisguise) {
  for (const std::string_view link : {"java\x01script:x", "f\x12oo:x", "javascript\x7F:x"}) {
    EXPECT_FALSE(IsAllowedLink(link)) << testing::Printable(link);
  }
}

TEST(HtmlText, Colors) {
  EXPECT_TRUE(IsHexColor("#0000FF"));
  EXPECT_TRUE(IsHexColor("#abc"));
  for (const std::string_view bad : {"", "#", "blue", "#12345", "#12345g", "#000000;}x{"}) {
    EXPECT_FALSE(IsHexColor(bad)) << bad;
  }
}

}  // namespace
}  // namespace zelvane
