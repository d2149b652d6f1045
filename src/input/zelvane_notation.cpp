/*
 * Decides whether a line holds a furigana notation "(base:reading)". HoldsZelvaneNotation tries
 * each "(" in turn; FindNotation checks the ":" and ")" after it and measures base and reading in
 * cells with NotationCellsOf.
 */
#include "input/zelvane_notation.h"

#include "input/notation_cells.h"

namespace zelvane {
namespace {

constexpr std::size_t kNone = std::u32string_view::npos;

// Where a notation opened at open ends: its ":" and ")", when it fits beside its base.
struct Notation {
  std::size_t colon = kNone;
  std::size_t close = kNone;
};

Notation FindNotation(std::u32string_view line, std::size_t open) {
  Notation notation;
  const std::size_t colon = line.find_first_of(U"(:)", open + 1);
  // A ")" before any ":", or an empty base, means this "(" opens no notation.
  if (colon == kNone || line[colon] != ':' || colon == open + 1) return notation;
  const std::size_t close = line.find_first_of(U"()", colon + 1);
  // Only ")" may end the reading, so a "(" inside it rejects this open.
  if (close == kNone || line[close] != ')') return notation;
  const int baseCells = NotationCellsOf(line.substr(open + 1, colon - open - 1));
  const int readingCells = NotationCellsOf(line.substr(colon + 1, close - colon - 1));
  if (baseCells < 1 || baseCells > kLongestRubyBase ||
      readingCells > kRubyCellsPerBaseCell * baseCells) {
    return notation;
  }
  notation.colon = colon;
  notation.close = close;
  return notation;
}

}  // namespace

int NotationCellsOf(std::u32string_view text) {
  NotationCellCounter count;
  for (const char32_t c : text) {
    // Characters are fed as bytes shaped like their Shift-JIS form: ASCII as itself, half-width
    // katakana as one byte, others as a two-byte pair.
    if (c < 0x80) {
      count.Add(static_cast<char>(c));
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      count.Add('\xB1');  // half-width katakana: one byte
    } else {
      count.Add('\x88');  // a double-byte character
      count.Add('\x9F');
    }
  }
  return count.cells();
}

bool HoldsZelvaneNotation(std::u32string_view line) {
  // A rejected "(" does not hide a later one: in "(注) (字:じ)" the second is found.
  for (std::size_t open = line.find('('); open != kNone; open = line.find('(', open + 1)) {
    if (FindNotation(line, open).close != kNone) return true;
  }
  return false;
}

}  // namespace zelvane
