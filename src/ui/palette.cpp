#include "ui/palette.h"

#include <string_view>

namespace zelvane {
namespace {

// L(i) = 255 - 51 i; nullopt when i is past the last level.
std::optional<std::uint8_t> Level(int index) {
  if (index < 0 || index > 5) return std::nullopt;
  return static_cast<std::uint8_t>(255 - 51 * index);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

std::uint8_t HexByte(char high, char low) {
  return static_cast<std::uint8_t>(HexDigit(high) * 16 + HexDigit(low));
}

}  // namespace

std::optional<RgbColor> PaletteColor(int tab, int column, int row) {
  if (tab < 0 || tab >= kPaletteTabs || column < 0 || column >= kPaletteCells || row < 0 ||
      row >= kPaletteCells) {
    return std::nullopt;
  }
  const std::uint8_t brightness = *Level(tab);
  std::optional<std::uint8_t> red, green, blue;
  if (column <= 5 && row <= 4) {  // upper left: towards blue
    red = Level(tab + 5 - row);
    green = Level(tab + 5 - column);
    blue = brightness;
  } else if (column <= 5) {  // lower left: towards red
    red = brightness;
    green = Level(tab + 5 - column);
    blue = Level(tab + row - 5);
  } else if (row <= 4) {  // upper right: towards green
    red = Level(tab + 5 - row);
    green = brightness;
    blue = Level(tab + column - 5);
  }
  if (!red || !green || !blue) return std::nullopt;
  return RgbColor{*red, *green, *blue};
}

ColorText ColorToText(RgbColor color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  ColorText text{};
  text.Clear();
  const std::uint8_t channels[] = {color.red, color.green, color.blue};
  text.bytes[0] = '#';
  for (int i = 0; i < 3; ++i) {
    text.bytes[1 + 2 * i] = kDigits[channels[i] >> 4];
    text.bytes[2 + 2 * i] = kDigits[channels[i] & 0x0F];
  }
  return text;
}

RgbColor TextToColor(const ColorText& text) {
  // A short text reads as if "0" followed its NUL, whatever bytes lie behind it.
  char digits[6] = {'0', '0', '0', '0', '0', '0'};
  const std::string_view shown = text.view();
  for (std::size_t i = 1; i < shown.size() && i <= 6; ++i) digits[i - 1] = shown[i];
  return RgbColor{HexByte(digits[0], digits[1]), HexByte(digits[2], digits[3]),
                  HexByte(digits[4], digits[5])};
}

}  // namespace zelvane
