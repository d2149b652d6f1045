#include "core/text_utils.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

TEST(EscapeTitle, EscapesMarkupAndLineFeedsButNeverSecondBytes) {
  const struct {
    std::string source;
    std::string expected;
  } cases[] = {
      {"\"<>&", "&quot;&lt;&gt;&amp;"},
      {"a\nb", "a<BR>b"},
      {"", ""},
      {Sjis("ソ表"), Sjis("ソ表")},          // second bytes 0x5C are not single-byte characters
      {"\x80<", "\x80<"},                   // 0x80 leads a pair in this operation
      {"\xFF", "\xFF"},                     // lead byte at the end: copied alone
      {"\xA6<", "\xA6&lt;"},                // half-width katakana is a single byte
      {"x'y", "x'y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeTitle(c.source), c.expected) << testing::Utf8(c.source);
  }
}

TEST(MakeRelativeLink, RewritesAbsoluteLinksAgainstTheBaseFolder) {
  const struct {
    const char* base;
    const char* link;
    const char* expected;
  } cases[] = {
      {"C:/out/novels.htm", "C:/out/bg.gif", "./bg.gif"},
      {"C:/out/novels.htm", "C:/out/img/bg.gif", "./img/bg.gif"},
      {"C:/out/novels.htm", "C:/pics/bg.gif", "../pics/bg.gif"},
      {"C:/out/novels.htm", "D:/bg.gif", "D:/bg.gif"},
      {"C:/out/novel/novel3.htm", "C:/out/img/bg.gif", "../img/bg.gif"},
      {"C:/out/ab.htm", "C:/out/abc/x.gif", "./abc/x.gif"},
      {"C:/out/novels.htm", "c:/out/bg.gif", "c:/out/bg.gif"},  // case-sensitive
      {"C:/out/novels.htm", "http://x.jp/a", "http://x.jp/a"},
      {"C:/out/novels.htm", "img/bg.gif", "img/bg.gif"},
      {"/home/u/out/novels.htm", "/home/u/out/bg.gif", "./bg.gif"},
      {"/home/u/out/novels.htm", "/home/u/img/bg.gif", "../img/bg.gif"},
      {"/home/u/out/novels.htm", "/srv/bg.gif", "../../../srv/bg.gif"},
      {"/home/u/out/novels.htm", "C:/bg.gif", "C:/bg.gif"},
      {"/home/u/out/novels.htm", "./bg.gif", "./bg.gif"},  // a second pass changes nothing
  };
  for (const auto& c : cases) {
    FixedText<256> link{};
    link.Assign(c.link);
    MakeRelativeLink(c.base, link);
    EXPECT_EQ(link.view(), c.expected) << c.base << " " << c.link;
  }
}

TEST(MakeRelativeLink, LeavesTheLinkWhenTheResultWouldNotFit) {
  std::string base = "/";
  for (int i = 0; i < 100; ++i) base += "d/";
  base += "x.htm";
  std::string target = "/e/" + std::string(240, 'f');
  FixedText<256> link{};
  ASSERT_TRUE(link.Assign(target));
  MakeRelativeLink(base, link);
  EXPECT_EQ(link.view(), target);
}

TEST(InsertBeforeExtension, InsertsBeforeTheLastDot) {
  EXPECT_EQ(InsertBeforeExtension("C:/out/novel.htm", 'p'), "C:/out/novelp.htm");
  EXPECT_EQ(InsertBeforeExtension("/a.b/novel.shtml", 'p'), "/a.b/novelp.shtml");
}

}  // namespace
}  // namespace zelvane
