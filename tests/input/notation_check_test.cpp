#include "input/notation_check.h"

#include <gtest/gtest.h>

#include "input/notation_cells.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

std::string Check(const std::string& sjis) {
  InputStream in;
  in.OpenMemory(sjis, StreamMode::kText);
  return CheckNotation(in).Summary();
}

constexpr const char* kNoNotation =
    ": \"(\" opens no furigana notation and is not shown; write （ for a parenthesis\n";

TEST(NotationCells, CountsAsTheComposersLayOutCells) {
  const struct {
    std::string sjis;
    int cells;
  } cases[] = {
      {"", 0},
      {Sjis("漢字"), 2},
      {"ab", 1},
      {"abc", 2},
      {"a(", 2},  // "(", ":" and ")" never share a cell
      {"(a", 1},
      {"\xB1\xB2", 1},
      {"a" + Sjis("漢"), 2},
      {"\x80\xFD", 2},  // bytes that are no character: a blank cell each
      {"\t\x1F", 0},
      {"a\tb", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NotationCells(c.sjis), c.cells) << testing::Printable(c.sjis);
  }
}

TEST(CheckNotation, WarnsOncePerPlaceTheComposersWillNotShowAsNotation) {
  const struct {
    const char* utf8;
    std::string warnings;
  } cases[] = {
      {"(漢字:かんじ)の本文", ""},
      {"(漢字:)", ""},
      {"(注) 本文", std::string("1:1") + kNoNotation},
      {"ab\nあい(注)", std::string("2:3") + kNoNotation},
      {"(あいうえおかきくけこ:x)", ""},
      {"(あいうえおかきくけこさ:x)", std::string("1:1") + kNoNotation},
      {"(abcdefghijklmnopqrst:x)", ""},
      {"(abcdefghijklmnopqrstu:x)", std::string("1:1") + kNoNotation},
      {"(字:ふりが)", ""},
      {"(字:ふりがなです)",
       "1:1: reading of \"字\" is too long to stand beside its base and is shown as text\n"},
      {"(:x)", std::string("1:1") + kNoNotation},
      {"(漢\n字:か\nんじ)", ""},  // a notation may run over lines
      {"a\n(x", std::string("2:1") + kNoNotation},
      {"(漢字:か", ""},  // the text ends in a reading: what was read is placed
      // The composers read again what a notation they gave up had consumed.
      {"(あいうえおかきくけこさ(x:y)", std::string("1:1") + kNoNotation},
      {"(あいうえおかきくけこさ(x)", std::string("1:1") + kNoNotation + "1:13" + kNoNotation},
      {"(字:ふりがなです)(漢:かん)",
       "1:1: reading of \"字\" is too long to stand beside its base and is shown as text\n"},
      {"（注）", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Check(Sjis(c.utf8)), c.warnings) << c.utf8;
  }
}

TEST(CheckNotation, ReadsBytesAsTheComposersDo) {
  EXPECT_EQ(Check("\x82("), "");              // a lead byte takes "(" as its trail
  EXPECT_EQ(Check("a\r\n(b"), std::string("2:1") + kNoNotation);  // text mode drops CR
  EXPECT_EQ(Check("\x1A(b"), "");             // and ends at 0x1A
}

}  // namespace
}  // namespace zelvane
