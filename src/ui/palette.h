#pragma once
// The colour tab's palette: six brightness tabs of an 11 x 11 grid holding three faces of the web
// colour cube, and the two conversions between colour values and colour texts.
//
//   PaletteColor(0, 0, 0) == RgbColor{0, 0, 255}       // tab "明５", top left: blue
//   ColorToText({255, 255, 255}).view() == "#FFFFFF"
#include <cstdint>
#include <optional>

#include "core/format_settings.h"

namespace zelvane {

struct RgbColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

inline constexpr int kPaletteTabs = 6;       // "明５" (0) ... "明０" (5)
inline constexpr int kPaletteCells = 11;     // columns and rows
inline constexpr int kPaletteCellSize = 16;  // pixels

// The colour of a cell (column and row 0..10, row 0 at the top) under tab 0..5, or nullopt for a
// blank cell. Each region uses the levels 255, 204, 153, 102, 51, 0; a region whose level index
// would pass 5 leaves the cell blank, and the lower right block is always blank.
std::optional<RgbColor> PaletteColor(int tab, int column, int row);

// "#" and red, green, blue as two upper-case hex digits each.
ColorText ColorToText(RgbColor color);
// Characters 2-3 red, 4-5 green, 6-7 blue; a character that is no hex digit counts as 0, and so
// does every position past the end of a short text.
RgbColor TextToColor(const ColorText& text);

}  // namespace zelvane
