#pragma once
// The reading and placement rules both vertical composers share (the standard file's and the
// browser files'): how bytes become a cell, the line-break rules, storing a cell in the page grid,
// and what a line feed or a form feed does to the position. Everything is inline: it runs once
// per character.
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/text_utils.h"
#include "platform/streams.h"
#include "vertical/glyph_table.h"
#include "vertical/page_grid.h"

namespace zelvane {

// The cell about to be placed: with wholeCell all four bytes replace the grid cell, otherwise
// bytes[0] and bytes[1] become its middle two bytes.
struct PendingCell {
  int bytes[4] = {0x20, 0x20, 0x20, 0x20};
  int wholeCell = 0;
  int lineBreakClass = kNoBreakClass;

  void SetCentred(int first, int second) {
    bytes[0] = first;
    bytes[1] = second;
    wholeCell = 0;
  }
  void SetBlank() {
    SetCentred(static_cast<unsigned char>(kFullWidthSpace[0]),
               static_cast<unsigned char>(kFullWidthSpace[1]));
  }
  // The four bytes as they read in a cell: a centred glyph between two half-width spaces.
  void CopyTo(char* cell) const {
    if (wholeCell) {
      for (int i = 0; i < kCellBytes; ++i) cell[i] = static_cast<char>(bytes[i]);
    } else {
      cell[0] = ' ';
      cell[1] = static_cast<char>(bytes[0]);
      cell[2] = static_cast<char>(bytes[1]);
      cell[3] = ' ';
    }
  }
};

inline bool IsNotationCharacter(int c) { return c == '(' || c == ':' || c == ')'; }

// Reads the rest of the character whose first byte c (not a control byte) was just read, into
// cell. A single-byte character takes the next byte as its partner when that is a single-byte
// character other than "(", ":" and ")"; otherwise the byte is given back and the partner is a
// space. A lead byte takes its trail byte, whatever it is, and the glyph table decides the cell.
// 0x80 and 0xFD..0xFF are a blank cell. Returns false when the input ended inside the character
// (a lead byte without trail byte): the cell is then blank.
inline bool ReadCharacterCell(InputStream& input, int c, PendingCell& cell) {
  const auto byte = static_cast<unsigned char>(c);
  if (IsSingleByteCharacter(byte)) {
    int partner = input.Read();
    if (partner == kEndOfInput || !IsSingleByteCharacter(static_cast<unsigned char>(partner)) ||
        IsNotationCharacter(partner)) {
      input.PushBack(partner);
      partner = ' ';
    }
    cell.SetCentred(c, partner);
    return true;
  }
  if (IsLeadByte(byte)) {
    const int trail = input.Read();
    if (trail == kEndOfInput) {
      cell.SetBlank();
      return false;
    }
    cell.wholeCell = LookupVerticalGlyph(c, trail, cell.bytes, cell.lineBreakClass);
    return true;
  }
  cell.SetBlank();
  return true;
}

// Where the standard composer stands in a ruby notation and how many cells it has placed there.
// A notation is forgotten after 10 cells of base text or 31 of reading (its ":" mark included).
struct NotationState {
  enum : int { kOutside = 0, kInBase = 1, kInReading = 2 };
  static constexpr int kMaxBaseCells = 10;
  static constexpr int kMaxRubyCells = 31;

  int state = kOutside;
  int baseCells = 0;
  int rubyCells = 0;

  // ":" ends the base text and ")" the reading only in their own state.
  bool IsMark(int c) const {
    return (c == ':' && state == kInBase) || (c == ')' && state == kInReading);
  }
  void CountCell() {
    if (state == kInBase) {
      if (++baseCells > kMaxBaseCells) state = kOutside;
    } else if (state == kInReading) {
      if (++rubyCells > kMaxRubyCells) state = kOutside;
    }
  }
};

// Places a run of characters straight from the input's buffer, for as long as nothing but
// the common steps is to be done: double-byte characters, pairs of single-byte characters,
// line feeds that do not fill the page, and the line-break rules within the page. Stops before
// anything else (a control byte other than a line feed, "(", a byte that is no character, the
// end of the page, the last buffered byte) and leaves it to the byte-by-byte rules, with the same
// result. Inside a notation every placed cell is counted, and its marks end the run.
inline void PlaceSimpleRun(const TFormatSettings& settings, TConversionJob& job,
                           InputStream& input, int& column, int& row, NotationState& notation) {
  const int lastRow = settings.CharsPerLine;
  const int linesPerPage = settings.LinesPerPage;
  const std::string_view bytes = input.Buffered();
  char* const grid = &job.PageGrid[0][0];
  std::size_t i = 0;
  int r = row;
  int col = column;
  while (i + 1 < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const auto next = static_cast<unsigned char>(bytes[i + 1]);
    // Most characters of a text: kanji and kana, no glyph to look up, room in the column.
    if (c != 0x81 && IsLeadByte(c) && next >= 0x20 && r < lastRow && col < linesPerPage) {
      char* const target = grid + r * kGridRowBytes + (linesPerPage - 1 - col) * kCellBytes;
      target[1] = static_cast<char>(c);
      target[2] = static_cast<char>(next);
      ++r;
      i += 2;
      notation.CountCell();
      continue;
    }
    int cell[4] = {c, next, 0x20, 0x20};
    int wholeCell = 0;
    int lineBreakClass = kNoBreakClass;
    std::size_t used = 2;
    if (IsLeadByte(c)) {
      if (next < 0x20) break;  // CR and 0x1A belong to the text mode's careful path
      if (c == 0x81) wholeCell = LookupVerticalGlyph(c, next, cell, lineBreakClass);
    } else if (IsSingleByteCharacter(c) && c != '(' && !notation.IsMark(c)) {
      if (next == 0x0D || next == 0x1A) break;
      if (!IsSingleByteCharacter(next) || IsNotationCharacter(next)) {
        cell[1] = ' ';
        used = 1;
      }
    } else if (c == '\n' && col + 1 < linesPerPage) {
      ++col;
      r = 0;
      ++i;
      continue;
    } else {
      break;
    }
    int placeRow = r;
    int placeColumn = col;
    if (placeRow == lastRow - 1 && lineBreakClass == kOpeningMark) {
      placeRow = 0;
      ++placeColumn;
    }
    if (placeRow >= lastRow && !(placeRow == lastRow && lineBreakClass == kClosingMark)) {
      placeRow = 0;
      ++placeColumn;
    }
    if (placeColumn >= linesPerPage) break;  // the page-full steps are the careful path's
    char* const target = grid + placeRow * kGridRowBytes +
                         (linesPerPage - 1 - placeColumn) * kCellBytes;
    if (wholeCell) {
      for (int k = 0; k < kCellBytes; ++k) target[k] = static_cast<char>(cell[k]);
    } else {
      target[1] = static_cast<char>(cell[0]);
      target[2] = static_cast<char>(cell[1]);
    }
    r = placeRow + 1;
    col = placeColumn;
    i += used;
    notation.CountCell();
  }
  input.Skip(i);
  row = r;
  column = col;
}

// Reads past the control bytes the composers ignore anyway and gives back the first other byte
// (or end of input): only then does "more text follows" mean a visible page.
inline int PeekPastIgnoredBytes(InputStream& input) {
  for (;;) {
    const int c = input.Read();
    if (c == kEndOfInput) return c;
    if (c >= 0x20 || c == '\n' || c == '\f' || c == '\t') {
      input.PushBack(c);
      return c;
    }
  }
}

// The line-break rules for a cell of class lineBreakClass: an opening mark never takes the last
// row, and only one closing mark may hang below a full column. Returns true when the position is
// past the last column: the caller runs its page-full steps and goes on at column 0, row 0.
inline bool ApplyLineBreakRules(const TFormatSettings& settings, int lineBreakClass, int& column,
                                int& row) {
  if (row == settings.CharsPerLine - 1 && lineBreakClass == kOpeningMark) {
    row = 0;
    ++column;
  }
  if (row >= settings.CharsPerLine &&
      !(row == settings.CharsPerLine && lineBreakClass == kClosingMark)) {
    row = 0;
    ++column;
  }
  return column >= settings.LinesPerPage;
}

// Stores cell at (row, column) of the page grid and moves one row down. A centred cell only
// changes the grid cell's middle bytes.
inline void StoreCell(const TFormatSettings& settings, TConversionJob& job, const PendingCell& cell,
                      int column, int& row) {
  char* bytes = job.PageGrid[row] + (settings.LinesPerPage - 1 - column) * kCellBytes;
  if (cell.wholeCell) {
    for (int i = 0; i < kCellBytes; ++i) bytes[i] = static_cast<char>(cell.bytes[i]);
  } else {
    bytes[1] = static_cast<char>(cell.bytes[0]);
    bytes[2] = static_cast<char>(cell.bytes[1]);
  }
  ++row;
}

// A line feed: the next column from its top. Returns true when that fills the page and more text
// follows: the caller runs its page-full steps and goes on at column 0. At the end of the input
// the full page is left to the end-of-text steps, so no empty page follows it.
inline bool LineFeedFillsPage(const TFormatSettings& settings, InputStream& input, int& column,
                              int& row) {
  row = 0;
  ++column;
  return column >= settings.LinesPerPage && PeekPastIgnoredBytes(input) != kEndOfInput;
}

// A form feed. Returns true when text follows it: the caller runs its page-full steps and goes on
// at column 0, row 0. Otherwise the position is set so that the end-of-text steps write the
// current page even when it is empty. With dropLineFeed a line feed right after the form feed is
// dropped, so the new page starts with text in its first column.
inline bool FormFeedStartsPage(const TFormatSettings& settings, InputStream& input,
                               bool dropLineFeed, int& column, int& row) {
  int next = PeekPastIgnoredBytes(input);
  if (dropLineFeed && next == '\n') {
    input.Read();
    next = PeekPastIgnoredBytes(input);
  }
  if (next != kEndOfInput) return true;
  column = settings.LinesPerPage;
  row = settings.CharsPerLine;
  return false;
}

}  // namespace zelvane
