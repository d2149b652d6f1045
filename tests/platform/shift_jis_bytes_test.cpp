#include "platform/shift_jis_bytes.h"

#include <gtest/gtest.h>

namespace zelvane {
namespace {

// The edges of every class, in both rule sets.
struct ByteCase {
  unsigned char byte;
  bool lead;
  bool trail;
  bool validSingle;  // a whole character of code page 932
  bool katakana;
  bool single;       // shares a cell in the composers
  bool noCharacter;  // a blank cell in the composers
  bool looseLead;    // the title escape takes the next byte with it
};

constexpr ByteCase kCases[] = {
    {0x00, false, false, true, false, false, false, false},
    {0x1F, false, false, true, false, false, false, false},
    {0x20, false, false, true, false, true, false, false},
    {0x3F, false, false, true, false, true, false, false},
    {0x40, false, true, true, false, true, false, false},
    {0x7E, false, true, true, false, true, false, false},
    {0x7F, false, false, true, false, true, false, false},
    {0x80, false, true, false, false, false, true, true},
    {0x81, true, true, false, false, false, false, true},
    {0x9F, true, true, false, false, false, false, true},
    {0xA0, false, true, false, false, true, false, false},
    {0xA1, false, true, true, true, true, false, false},
    {0xDF, false, true, true, true, true, false, false},
    {0xE0, true, true, false, false, false, false, true},
    {0xEF, true, true, false, false, false, false, true},
    {0xFC, true, true, false, false, false, false, true},
    {0xFD, false, false, false, false, false, true, true},
    {0xFF, false, false, false, false, false, true, true},
};

TEST(ShiftJisBytes, ClassesAtTheirEdges) {
  for (const ByteCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << int{c.byte});
    EXPECT_EQ(IsShiftJisLeadByte(c.byte), c.lead);
    EXPECT_EQ(IsShiftJisTrailByte(c.byte), c.trail);
    EXPECT_EQ(IsShiftJisSingleByte(c.byte), c.validSingle);
    EXPECT_EQ(IsHalfWidthKatakana(c.byte), c.katakana);
    EXPECT_EQ(IsSingleByteCharacter(c.byte), c.single);
    EXPECT_EQ(IsNoCharacterByte(c.byte), c.noCharacter);
    EXPECT_EQ(IsLooseLeadByte(c.byte), c.looseLead);
  }
}

// The composers must know what to do with every byte: each is a control byte, a single-byte
// character, a lead byte or no character, and only one of them.
TEST(ShiftJisBytes, CellRulesSortEveryByteOnce) {
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    const int kinds =
        (c < 0x20) + IsSingleByteCharacter(c) + IsShiftJisLeadByte(c) + IsNoCharacterByte(c);
    EXPECT_EQ(kinds, 1) << "byte " << b;
  }
}

TEST(ShiftJisBytes, RuleSetsNestAsDocumented) {
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    if (IsHalfWidthKatakana(c)) EXPECT_TRUE(IsSingleByteCharacter(c)) << "byte " << b;
    if (IsShiftJisLeadByte(c)) EXPECT_TRUE(IsLooseLeadByte(c)) << "byte " << b;
    if (IsShiftJisLeadByte(c)) EXPECT_FALSE(IsShiftJisSingleByte(c)) << "byte " << b;
    if (IsLooseLeadByte(c)) EXPECT_FALSE(IsSingleByteCharacter(c)) << "byte " << b;
  }
}

}  // namespace
}  // namespace zelvane
