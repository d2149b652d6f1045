// The composers place long runs of characters straight from the input's buffer, and the page rows
// go out in blocks of sixteen bytes: texts of thousands of characters, mixed the way novels mix
// them, must give the same files read from the whole buffer as read one byte at a time (where no
// run can be taken), for narrow and wide pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace zelvane {
namespace {

using namespace std::string_literals;
using testing::Sjis;

// Prose with marks, ASCII with mark-up characters, half-width katakana, notations (some too long
// to keep), tabs, blank lines and the odd byte that needs the careful path.
std::string LongText(std::uint32_t seed) {
  static const std::vector<std::string> kPieces = [] {
    std::vector<std::string> pieces;
    for (const char* utf8 :
         {"港の北の岬に、古い灯台が立っている。", "「今夜も海は静かですね」",
          "(灯台守:とうだいもり)は小さくうなずいた。", "白い(壁:かべ)は潮風に(削:けず)られ、",
          "（括弧の中）と『二重鉤括弧』、〈山括弧〉。", "――一九六三年十月三日、晴れ……",
          "(承:うけたまわりますうけたまわります)る", "(あいうえおかきくけこさ:x)",
          "→↑←↓＝－～", "\t字下げ"}) {
      pieces.push_back(Sjis(utf8));
    }
    for (const std::string& bytes :
         {"Zelvane 1.0 converts ASCII too: a<b & c>d. "s, "\xB6\xC0\xB6\xC5"s, "\r\n"s, "\r\n"s,
          "\n"s, "\f"s, "a:b)c"s, "\x82\r\n"s, "\x80\xFD"s, "\"q\""s}) {
      pieces.push_back(bytes);
    }
    return pieces;
  }();
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < 20000) text += kPieces[random() % kPieces.size()];
  return text;
}

struct Shape {
  int linesPerPage, charsPerLine, noRubyPlain;
};
constexpr Shape kShapes[] = {{15, 15, 0}, {15, 15, 1}, {30, 30, 0}, {1, 10, 0}, {4, 11, 1}};

TEST(LongRuns, StandardFileIsTheSameReadByteByByte) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    const std::string text = LongText(seed);
    for (const Shape& shape : kShapes) {
      const TFormatSettings settings =
          testing::PageSettings(shape.linesPerPage, shape.charsPerLine, shape.noRubyPlain);
      const auto whole = testing::ComposeStandardText(settings, text);
      const auto narrow = testing::ComposeStandardText(settings, text, 1);
      EXPECT_EQ(whole.pageCount, narrow.pageCount);
      ASSERT_EQ(whole.output, narrow.output)
          << "seed " << seed << ", " << shape.linesPerPage << "x" << shape.charsPerLine
          << testing::DescribeDifference(narrow.output, whole.output);
    }
  }
}

TEST(LongRuns, BrowserFilesAreTheSameReadByteByByte) {
  for (std::uint32_t seed = 5; seed <= 7; ++seed) {
    const std::string text = LongText(seed);
    for (const Shape& shape : kShapes) {
      TFormatSettings settings =
          testing::PageSettings(shape.linesPerPage, shape.charsPerLine, shape.noRubyPlain);
      settings.SkipBlankLines = static_cast<int>(seed % 2);
      const auto whole = testing::ComposeBrowserText(settings, text, 1, 1);
      const auto narrow = testing::ComposeBrowserText(settings, text, 1, 1, 1);
      ASSERT_EQ(whole.ie, narrow.ie) << testing::DescribeDifference(narrow.ie, whole.ie);
      ASSERT_EQ(whole.nn, narrow.nn) << testing::DescribeDifference(narrow.nn, whole.nn);
    }
  }
}

}  // namespace
}  // namespace zelvane
