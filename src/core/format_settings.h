#pragma once
// The format settings: one record holding every option of the settings dialog. Texts are
// Shift-JIS, NUL-terminated in fixed buffers; numbers are 32-bit; flags hold 0 or 1.
#include <cstdint>

#include "platform/fixed_text.h"

namespace zelvane {

using ColorText = FixedText<8>;  // "#" + 6 hex digits + NUL

struct TTextStyle {
  FixedText<256> Text;  // title text, link text; for the afterword its file name
  std::int32_t Size;    // HTML font size 1..7
  std::int32_t Align;   // 0 left, 1 centre, 2 right (afterword: 0 no indent, 1 indent)
  FixedText<256> Font;  // comma-separated face list; empty = no face attribute
  std::int32_t Bold;
  std::int32_t Italic;
  ColorText Color;
};

struct TFormatSettings {
  TTextStyle MainTitle;
  TTextStyle SubTitle;
  TTextStyle SubTitle2;
  std::int32_t RuleLength;  // percent, 0 = no rule
  std::int32_t RuleAlign;   // 0 left, 1 centre, 2 right
  ColorText TextColor;
  ColorText BgColor;
  ColorText LinkColor;
  ColorText VLinkColor;
  ColorText ALinkColor;
  FixedText<256> BackgroundImage;
  TTextStyle Link1;
  TTextStyle Link2;
  FixedText<256> Link1Target;
  FixedText<256> Link2Target;
  std::int32_t Link1Place;  // 0 document start, 1 document end, 2 nowhere
  std::int32_t Link2Place;
  std::int32_t LinkBreak;
  FixedText<256> TopLinkText;
  FixedText<256> NextLinkText;
  FixedText<256> PrevPageLinkText;  // page-split group
  std::int32_t AfterwordRuleLength;
  TTextStyle Afterword;       // Text = afterword file name, Align = indent flag
  std::int32_t LinesPerPage;  // 1..30 columns per page
  std::int32_t CharsPerLine;  // 10..30
  std::int32_t BodyFont;      // 0 Gothic, 1 Mincho
  std::int32_t ColumnGap;     // 0..9
  std::int32_t SkipBlankLines;
  std::int32_t NoRubyPlain;
  std::int32_t FontSizeMode;   // 0 built-in sizes, 1 the two sizes below
  std::int32_t FontSizePx;     // 5..25
  std::int32_t FontSizeNoCss;  // 1..6
  // The page-split group (with PrevPageLinkText above).
  std::int32_t PageBreak;
  std::int32_t PageNumbers;
  std::int32_t PageWindow;
  std::int32_t PageWindowImages;
  std::int32_t WindowWidth;   // 100..1500
  std::int32_t WindowHeight;  // 100..1000
};

// Every field outside the page-split group to its default; texts cleared to all zero bytes.
void ResetToDefaults(TFormatSettings& settings);
// The page-split group to its defaults.
void ResetPageDefaults(TFormatSettings& settings);
// With PageBreak on: NoRubyPlain on, and PageWindowImages off unless PageWindow is on.
// With PageBreak off: PageNumbers, PageWindow and PageWindowImages off.
void NormalizePageOptions(TFormatSettings& settings);

// Both resets: the settings of a first start.
TFormatSettings DefaultFormatSettings();

// True when the main title, subtitle and second subtitle texts are all empty.
bool HasNoTitle(const TFormatSettings& settings);

// The two links as a set: LinksAtPlace gives kLink1 | kLink2 of those whose text and target are
// set and whose place is place (0 start, 1 end).
constexpr int kLink1 = 1;
constexpr int kLink2 = 2;
int LinksAtPlace(const TFormatSettings& settings, int place);

}  // namespace zelvane
