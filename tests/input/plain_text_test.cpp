// A Shift-JIS text without notation (an afterword) as the modern editions read it: every
// character the code page has, bad bytes as 〓, "(" as text, the same wherever a block ends, and
// the text ends at a 0x1A byte.
#include <gtest/gtest.h>

#include "input/import.h"
#include "test_support.h"

namespace zelvane {
namespace {

// The text the reader is fed, furigana as <base|reading> (there should be none).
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

std::string Read(std::string_view sjis, std::size_t window = kWholeMemory) {
  Collected collected;
  InputStream input;
  input.OpenMemory(sjis, StreamMode::kRaw, window);
  ReadPlainShiftJisText(input, collected);
  return collected.text;
}

TEST(PlainShiftJisText, CharactersBadBytesAndTheEnd) {
  const struct {
    std::string sjis;
    std::string utf8;
  } cases[] = {
      {testing::Sjis("(漢字:かんじ)ｱ―～－\\~"), "(漢字:かんじ)ｱ―～－\\~"},
      {"\x81", "〓"},      // a lead byte the text ends on
      {"\x81\n", "〓\n"},  // a lead byte without a trail byte
      {"\x85\x40", "〓"},  // a pair the code page has no character for
      {"\x80\xA0\xFD\xFF", "〓〓〓〓"},
      {"a\x1A"
       "b",
       "a"},  // 0x1A ends a text
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.sjis), c.utf8) << testing::Printable(c.sjis);
}

TEST(PlainShiftJisText, BlockBoundariesChangeNothing) {
  const std::string sjis =
      testing::Sjis("前(漢字:かんじ)ｱ\n") + "\x81\n\x85\x40\xFF" + testing::Sjis("後");
  const std::string whole = Read(sjis);
  for (std::size_t window = 1; window <= 4; ++window)
    EXPECT_EQ(Read(sjis, window), whole) << window;
}

}  // namespace
}  // namespace zelvane
