#include "classic/browser/ruby_layout.h"

#include <cstring>

#include "classic/vertical/composer_rules.h"

namespace zelvane {
namespace {

constexpr int kSlotsPerRow = 3;
constexpr int kRubyColumnBytes = 8;  // a ruby column is twice as wide as a grid cell

// The entries the layout was drawn with: for k = 1 and k = 2 every base length, and every k for
// bases of one to three cells.
struct ListedRubyRow {
  int baseCount;
  int rubyCount;
  int slots[9];
};
constexpr ListedRubyRow kListedRubyRows[] = {
    {1, 1, {1}},
    {1, 2, {0, 2}},
    {1, 3, {0, 1, 2}},
    {2, 1, {2}},
    {2, 2, {1, 4}},
    {2, 3, {0, 2, 4}},
    {2, 4, {0, 2, 3, 5}},
    {2, 5, {0, 1, 2, 3, 4}},
    {2, 6, {0, 1, 2, 3, 4, 5}},
    {3, 1, {4}},
    {3, 2, {2, 6}},
    {3, 3, {1, 4, 7}},
    {3, 4, {1, 3, 5, 7}},
    {3, 5, {0, 2, 4, 6, 8}},
    {3, 6, {0, 2, 3, 5, 6, 8}},
    {3, 7, {0, 1, 2, 3, 5, 6, 8}},
    {3, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
    {3, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {4, 1, {5}},
    {5, 1, {7}},
    {6, 1, {8}},
    {7, 1, {10}},
    {8, 1, {11}},
    {9, 1, {13}},
    {10, 1, {14}},
    {4, 2, {3, 8}},
    {5, 2, {4, 10}},
    {6, 2, {4, 13}},
    {7, 2, {5, 15}},
    {8, 2, {5, 18}},
    {9, 2, {6, 20}},
    {10, 2, {7, 22}},
};

// Slot of reading cell m. A full reading (three cells per base cell) takes every slot; any other
// entry puts cell m at the centre of the m-th of k equal parts of the base, half a slot up.
constexpr int RubySlot(int baseCount, int rubyCount, int m) {
  for (const ListedRubyRow& row : kListedRubyRows) {
    if (row.baseCount == baseCount && row.rubyCount == rubyCount) return row.slots[m];
  }
  if (rubyCount == kSlotsPerRow * baseCount) return m;
  return (kSlotsPerRow * baseCount * (2 * m + 1) - 1) / (2 * rubyCount);
}

// Stored per k, the rows for n = ceil(k / 3) .. 10, each as its first slot and the rises after it.
constexpr int FirstBaseCount(int rubyCount) {
  return (rubyCount + kSlotsPerRow - 1) / kSlotsPerRow;
}
constexpr int CountOffsetValues() {
  int count = 0;
  for (int k = 1; k <= kRubyTextCellLimit; ++k)
    count += k * (kRubyBaseCellLimit + 1 - FirstBaseCount(k));
  return count;
}
constexpr int kRubyOffsetValues = CountOffsetValues();
static_assert(kRubyOffsetValues == 1815);
struct RubyOffsetTable {
  int values[kRubyOffsetValues];
  int rowStart[kRubyTextCellLimit + 1][kRubyBaseCellLimit];
};

constexpr int RowIndex(int rubyCount, int baseCount) {
  return baseCount - 1 - (rubyCount - 1) / kSlotsPerRow;
}

constexpr RubyOffsetTable BuildRubyOffsetTable() {
  RubyOffsetTable table{};
  int at = 0;
  for (int k = 1; k <= kRubyTextCellLimit; ++k) {
    for (int n = FirstBaseCount(k); n <= kRubyBaseCellLimit; ++n) {
      table.rowStart[k][RowIndex(k, n)] = at;
      int previous = 0;
      for (int m = 0; m < k; ++m) {
        const int slot = RubySlot(n, k, m);
        table.values[at++] = m == 0 ? slot : slot - previous;
        previous = slot;
      }
    }
  }
  return table;
}

constexpr RubyOffsetTable kRubyOffsetTable = BuildRubyOffsetTable();

// A ruby row as it is when its first ruby cell arrives: spaces, cut after LinesPerPage columns.
void PrepareRubyRow(const TFormatSettings& settings, char* row) {
  std::memset(row, ' ', kRubyRowBytes);
  const int lineFeedAt = kRubyColumnBytes * settings.LinesPerPage;
  row[lineFeedAt] = '\n';
  row[lineFeedAt + 1] = '\0';
}

}  // namespace

const int* RubyOffsetRow(int rubyCount, int baseCount) {
  return kRubyOffsetTable.values +
         kRubyOffsetTable.rowStart[rubyCount][RowIndex(rubyCount, baseCount)];
}

int ReadRubyNotation(InputStream& input, RubyLayout& ruby, int& baseCount, int& rubyCount) {
  bool inReading = false;
  for (;;) {
    const int c = input.Read();
    if (c == ')') return kRubyNotationClosed;
    if (c == kEndOfInput) return kRubyNotationEndOfInput;
    if (c < 0x20) continue;  // line feeds included: a notation may run over lines
    if (c == ':') {
      inReading = true;
      continue;
    }
    PendingCell cell;
    if (!ReadCharacterCell(input, c, cell)) return kRubyNotationEndOfInput;
    if (!inReading) {
      if (baseCount == kRubyBaseCellLimit) return kRubyNotationTooLong;
      cell.CopyTo(ruby.baseCells[baseCount++]);
    } else {
      if (rubyCount == kSlotsPerRow * baseCount) return kRubyNotationTooLong;
      cell.CopyTo(ruby.textCells[rubyCount++]);
    }
  }
}

void ClearRubyNotation(RubyLayout& ruby) {
  std::memset(ruby.baseCells, ' ', sizeof ruby.baseCells);
  std::memset(ruby.textCells, ' ', sizeof ruby.textCells);
  ruby.slotCarry = -1;
}

int PlaceRubyNotation(const TFormatSettings& settings, PageGrid& grid, RubyLayout& ruby,
                      int& column, int& row, int& rubyPlaced, int& basePlaced, int rubyCount,
                      int baseCount) {
  const int linesPerPage = settings.LinesPerPage;
  const int charsPerLine = settings.CharsPerLine;
  // A notation never uses the hang row.
  if (row >= charsPerLine) {
    row = 0;
    ++column;
  }
  const int startRow = row;
  const int startColumn = column;

  bool pageFull = false;
  int j = basePlaced;
  for (; j < baseCount; ++j) {
    if (row >= charsPerLine) {
      row = 0;
      ++column;
    }
    if (column >= linesPerPage) {
      pageFull = true;
      break;
    }
    std::memcpy(grid.rows[row] + (linesPerPage - 1 - column) * kCellBytes, ruby.baseCells[j],
                kCellBytes);
    ++row;
  }
  basePlaced = j;

  if (rubyCount > 0) {
    const int* offsets = RubyOffsetRow(rubyCount, baseCount);
    int line = startColumn;
    int slot;
    if (ruby.slotCarry != -1) {
      slot = ruby.slotCarry;
    } else {
      slot = kSlotsPerRow * startRow;
      for (int m = 0; m <= rubyPlaced; ++m) slot += offsets[m];
    }
    const int columnSlots = kSlotsPerRow * charsPerLine;
    for (int m = rubyPlaced; m < rubyCount; ++m) {
      // The reading follows its base into the next column.
      if (slot >= columnSlots) {
        slot -= columnSlots;
        ++line;
      }
      if (line >= linesPerPage) {
        rubyPlaced = m;
        ruby.slotCarry = slot;
        return 1;
      }
      ruby.pageHasRuby = 1;
      if (ruby.rowUsed[slot] == 0) {
        ruby.rowUsed[slot] = 1;
        PrepareRubyRow(settings, ruby.rows[slot]);
      }
      std::memcpy(ruby.rows[slot] + kRubyColumnBytes * (linesPerPage - line) - 3, ruby.textCells[m],
                  kCellBytes);
      if (m + 1 < rubyCount) slot += offsets[m + 1];
    }
    rubyPlaced = rubyCount;
  }
  return pageFull ? 1 : 0;
}

void ResetRubyRows(const TFormatSettings& settings, RubyLayout& ruby) {
  std::memset(ruby.rows, 0, sizeof ruby.rows);
  std::memset(ruby.rowUsed, 0, sizeof ruby.rowUsed);
  for (int slot = 0; slot <= kSlotsPerRow * settings.CharsPerLine + 2; ++slot) {
    ruby.rows[slot][0] = '\n';
  }
  ruby.pageHasRuby = 0;
}

}  // namespace zelvane
