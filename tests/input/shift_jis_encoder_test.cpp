#include "input/shift_jis_encoder.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zelvane {
namespace {

// The same characters give the same bytes whichever table their code points came from.
TEST(ShiftJisEncoder, OtherJisCodePointsLandOnTheCodePagesBytes) {
  const struct {
    const char* utf8;
    std::string sjis;
  } cases[] = {
      {"\u301C", "\x81\x60"},  {"\uFF5E", "\x81\x60"},  // 〜 ～
      {"\u2014", "\x81\x5C"},  {"\u2015", "\x81\x5C"},  // — ―
      {"\u2016", "\x81\x61"},  {"\u2225", "\x81\x61"},  // ‖ ∥
      {"\u2212", "\x81\x7C"},  {"\uFF0D", "\x81\x7C"},  // − －
      {"\u00A2", "\x81\x91"},  {"\uFFE0", "\x81\x91"},  // ¢ ￠
      {"\u00A3", "\x81\x92"},  {"\uFFE1", "\x81\x92"},  // £ ￡
      {"\u00AC", "\x81\xCA"},  {"\uFFE2", "\x81\xCA"},  // ¬ ￢
      {"\\~", "\\~"},          {"ｱ", "\xB1"},
      {"\t\f", "\t\f"},
  };
  ShiftJisEncoder encoder;
  for (const auto& c : cases) {
    std::string out;
    std::vector<UnmappableCharacter> missing;
    encoder.Encode(c.utf8, out, missing);
    EXPECT_EQ(out, c.sjis) << c.utf8;
    EXPECT_TRUE(missing.empty()) << c.utf8;
  }
}

TEST(ShiftJisEncoder, CharactersTheCodePageLacksBecomeGetaMarksAndAreCounted) {
  ShiftJisEncoder encoder;
  std::string out;
  std::vector<UnmappableCharacter> missing;
  encoder.Encode("a𠮷b\u00A6\uFEFFあ", out, missing);
  EXPECT_EQ(out, "a\x81\xAC" "b\x81\xAC\x81\xAC\x82\xA0");
  ASSERT_EQ(missing.size(), 3u);
  EXPECT_EQ(missing[0].index, 1u);
  EXPECT_EQ(missing[0].codePoint, U'𠮷');
  EXPECT_EQ(missing[1].index, 3u);
  EXPECT_EQ(missing[1].codePoint, U'\u00A6');
  EXPECT_EQ(missing[2].index, 4u);
  EXPECT_EQ(missing[2].codePoint, U'\uFEFF');
}

TEST(ShiftJisEncoder, RulesWriteSomeAsciiFullWidth) {
  ShiftJisEncoder encoder;
  std::vector<UnmappableCharacter> missing;
  const EncodeRules rules("(:");
  EXPECT_EQ(encoder.Encoded("a(b:c)《d［e", missing, rules),
            "a\x81\x69" "b\x81\x46" "c)\x81\x73" "d\x81\x6D" "e");
  // The same characters again, as kept from the first time, and without rules.
  EXPECT_EQ(encoder.Encoded("a(b:c)《d［e", missing), "a(b:c)\x81\x73" "d\x81\x6D" "e");
  EXPECT_TRUE(missing.empty());
}

TEST(NameCharacter, ShowsCodeAndCharacterButNeverAControlCharacter) {
  EXPECT_EQ(NameCharacter(U'𠮷'), "U+20BB7 𠮷");
  EXPECT_EQ(NameCharacter(U'あ'), "U+3042 あ");
  EXPECT_EQ(NameCharacter(0x1B), "U+001B");
  EXPECT_EQ(NameCharacter(0x85), "U+0085");
}

}  // namespace
}  // namespace zelvane
