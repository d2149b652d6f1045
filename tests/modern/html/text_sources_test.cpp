// The Shift-JIS text a modern edition reads: every character the code page has, bad bytes as
// U+FFFD, and the same wherever a block ends.
#include "modern/html/text_sources.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zelvane {
namespace {

// The text the reader is fed, furigana as <base|reading> (notation is off for plain text).
class Collected final : public TextEventSink {
 public:
  void Text(std::string_view utf8, SourcePosition) override { text += utf8; }
  void Gaiji(std::string_view, std::string_view, SourcePosition) override {}
  void Ruby(std::string_view base, std::string_view reading, SourcePosition) override {
    text += "<" + std::string(base) + "|" + std::string(reading) + ">";
  }
  void LineEnd() override { text += "\n"; }
  void PageBreak(PageBreakKind) override { text += "\f"; }
  void Open(const Structure&) override {}
  void Close(const Structure&) override {}
  std::string text;
};

std::string Converted(const std::vector<std::string_view>& blocks) {
  Collected collected;
  ZelvaneNotationReader reader(collected);
  ShiftJisToUtf8 convert;
  for (const std::string_view block : blocks) convert.Feed(block, reader);
  convert.Finish(reader);
  reader.Finish();
  return collected.text;
}

TEST(ShiftJisToUtf8, CharactersAndBadBytes) {
  const struct {
    std::string sjis;
    std::string utf8;
  } cases[] = {
      {testing::Sjis("(漢字:かんじ)ｱ―～－\\~"), "<漢字|かんじ>ｱ―～－\\~"},
      {"\x81", "\uFFFD"},             // a lead byte the text ends on
      {"\x81\n", "\uFFFD\n"},         // a lead byte without a trail byte
      {"\x85\x40", "\uFFFD"},         // a pair the code page has no character for
      {"\x80\xA0\xFD\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Converted({c.sjis}), c.utf8) << testing::Printable(c.sjis);
}

TEST(ShiftJisToUtf8, BlockBoundariesChangeNothing) {
  const std::string sjis = testing::Sjis("前(漢字:かんじ)ｱ\n") + "\x81\n\x85\x40\xFF" + testing::Sjis("後");
  const std::string whole = Converted({sjis});
  for (std::size_t cut = 0; cut <= sjis.size(); ++cut) {
    const std::string_view text = sjis;
    EXPECT_EQ(Converted({text.substr(0, cut), text.substr(cut)}), whole) << cut;
  }
}

TEST(UpToEndOfText, AByteOf1AEndsTheText) {
  bool ended = false;
  EXPECT_EQ(UpToEndOfText("ab", ended), "ab");
  EXPECT_FALSE(ended);
  EXPECT_EQ(UpToEndOfText("a\x1A" "b", ended), "a");
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace zelvane
