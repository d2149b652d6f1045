#pragma once
// Ruby set beside its base text in the IE and NN files: reading one notation "(" base ":" reading
// ")" whole into the two notation buffers of the ruby layout, placing its base cells in the page
// grid and its reading in the ruby rows, and clearing the ruby rows after a page.
//
// Ruby slots: beside grid row r stand slots 3r, 3r + 1 and 3r + 2 (upper, middle and lower third
// of the character). Ruby row s holds slot s for every column, 8 bytes per column, right to left;
// the ruby cell of column b sits at bytes 8 x (LinesPerPage - b) - 3 .. 8 x (LinesPerPage - b),
// just right of the base glyph (for column 0 over the row's line feed).
#include <cstdint>

#include "classic/vertical/page_grid.h"
#include "core/format_settings.h"
#include "platform/streams.h"

namespace zelvane {

// The ruby rows beside the page grid: three slots per grid row, each row twice as wide as a grid
// row (ruby type is half the size), 8 bytes per column, a line feed and a NUL.
constexpr int kRubySlots = 3 * kGridRows;
constexpr int kRubyRowBytes = 243;
// A ruby notation holds at most 10 cells of base text and 30 cells of reading.
constexpr int kRubyBaseCellLimit = 10;
constexpr int kRubyTextCellLimit = 30;

// The ruby layout of the browser composer: the ruby rows of the current page, which of them hold
// ruby, the notation being placed and where its cut-off reading goes on.
struct RubyLayout {
  char rows[kRubySlots][kRubyRowBytes];
  std::int32_t rowUsed[kRubySlots];
  std::int32_t pageHasRuby;
  char baseCells[kRubyBaseCellLimit][kCellBytes];
  char textCells[kRubyTextCellLimit][kCellBytes];
  std::int32_t slotCarry;  // -1 when no cut notation waits
};

enum RubyNotationOutcome : int {
  kRubyNotationClosed = 0,       // read up to and including its ")"
  kRubyNotationTooLong = 1,      // an 11th base cell, or more reading than 3 x base cells
  kRubyNotationEndOfInput = -1,  // the input ended inside it; what was read is placed
};

// Call right after the "(" was read, with both counts 0 and both buffers cleared. Control bytes
// and ":" are dropped (the first ":" starts the reading); every other byte forms a cell as the
// composer pairs and looks up characters, also "(". A lead byte at the very end adds no cell.
// (漢字:かんじ) -> baseCells 漢 字, textCells か ん じ, baseCount 2, rubyCount 3, closed.
int ReadRubyNotation(InputStream& input, RubyLayout& ruby, int& baseCount, int& rubyCount);

// Fills both notation buffers with spaces and sets slotCarry to -1.
void ClearRubyNotation(RubyLayout& ruby);

// Places what is left of the notation in the buffers: base cells from basePlaced on down the
// column from (row, column) of grid, without line-break rules; reading cells from rubyPlaced on at
// the slots of the ruby offset table, following their base into the next column. Returns 1 when the
// page is full before all of it is placed (basePlaced, rubyPlaced and slotCarry then say
// where it goes on: at column 0, row 0 of the next page), else 0.
int PlaceRubyNotation(const TFormatSettings& settings, PageGrid& grid, RubyLayout& ruby,
                      int& column, int& row, int& rubyPlaced, int& basePlaced, int rubyCount,
                      int baseCount);

// Marks every ruby row of the page as not in use ("\n" alone) and clears pageHasRuby.
void ResetRubyRows(const TFormatSettings& settings, RubyLayout& ruby);

// The ruby offset table entry for rubyCount reading cells over baseCount base cells
// (1 <= baseCount <= 10, 1 <= rubyCount <= 3 x baseCount): rubyCount numbers, the first slot
// (relative to the first base cell's upper slot) and then the rise to each following slot.
// RubyOffsetRow(3, 2) -> {0, 2, 2}: slots 0, 2, 4.
const int* RubyOffsetRow(int rubyCount, int baseCount);

}  // namespace zelvane
