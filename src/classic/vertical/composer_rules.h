#pragma once
// The reading and placement rules both vertical composers share (the standard file's and the
// browser files'): how bytes become a cell, the line-break rules, storing a cell in the page grid,
// and what a line feed or a form feed does to the position. Everything is inline: it runs once
// per character.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "classic/vertical/glyph_table.h"
#include "classic/vertical/page_grid.h"
#include "core/format_settings.h"
#include "platform/shift_jis_bytes.h"
#include "platform/streams.h"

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

constexpr bool IsNotationCharacter(int c) {
  return c == '(' || c == ':' || c == ')';
}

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
  if (IsShiftJisLeadByte(byte)) {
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
  // CountCell count times.
  void CountCells(int count) {
    if (state == kInBase) {
      baseCells += count;
      if (baseCells > kMaxBaseCells) {
        baseCells = kMaxBaseCells + 1;
        state = kOutside;
      }
    } else if (state == kInReading) {
      rubyCells += count;
      if (rubyCells > kMaxRubyCells) {
        rubyCells = kMaxRubyCells + 1;
        state = kOutside;
      }
    }
  }
};

// How a byte starts a cell of a run: a lead byte, a single-byte character that may take a
// partner, or anything else (control bytes, the notation characters, bytes that are no
// characters), which needs a closer look.
enum RunCellStart : unsigned char { kRunLead, kRunSingle, kRunOther };
inline constexpr std::array<unsigned char, 256> kRunCellStart = [] {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    kinds[c] = IsShiftJisLeadByte(byte)                                 ? kRunLead
               : IsSingleByteCharacter(byte) && !IsNotationCharacter(c) ? kRunSingle
                                                                        : kRunOther;
  }
  return kinds;
}();
// The bytes a single-byte character takes as its partner.
inline constexpr std::array<bool, 256> kRunPartner = [] {
  std::array<bool, 256> partners{};
  for (int c = 0; c < 256; ++c) {
    partners[c] = IsSingleByteCharacter(static_cast<unsigned char>(c)) && !IsNotationCharacter(c);
  }
  return partners;
}();

// The bytes a character starting with a byte of the kind takes, read here with the next byte:
// 2 for a pair, 1 for a single-byte character without partner, 0 when the byte-by-byte rules
// must read it (a lead byte before a control byte, which the text mode may drop; a single-byte
// character before CR or 0x1A; anything that is no character). Index: kind x 256 + next byte.
inline constexpr std::array<unsigned char, 3 * 256> kRunStep = [] {
  std::array<unsigned char, 3 * 256> steps{};
  for (int next = 0; next < 256; ++next) {
    steps[kRunLead * 256 + next] = next >= 0x20 ? 2 : 0;
    steps[kRunSingle * 256 + next] = next == 0x0D || next == 0x1A ? 0 : kRunPartner[next] ? 2 : 1;
  }
  return steps;
}();

// The four bytes of a cell that centres (first, second), as one value to store.
constexpr std::uint32_t CentredCell(unsigned char first, unsigned char second) {
  if constexpr (std::endian::native == std::endian::little) {
    return 0x20000020u | static_cast<std::uint32_t>(first) << 8 |
           static_cast<std::uint32_t>(second) << 16;
  } else {
    return 0x20000020u | static_cast<std::uint32_t>(first) << 16 |
           static_cast<std::uint32_t>(second) << 8;
  }
}

// The cell of the character (0x81, second byte) wherever no line-break rule applies: the glyph
// of a mark, or the character centred.
inline constexpr std::array<std::uint32_t, 256> kMarkCell = [] {
  std::array<std::uint32_t, 256> cells{};
  for (int second = 0; second < 256; ++second) {
    const VerticalGlyph& glyph = kVerticalGlyphOfSecondByte[second];
    cells[second] = CentredCell(0x81, static_cast<unsigned char>(second));
    if (glyph.listed) {
      const std::uint32_t b[4] = {glyph.cell[0], glyph.cell[1], glyph.cell[2], glyph.cell[3]};
      // In the byte order of the machine, as the cell is stored.
      cells[second] = std::endian::native == std::endian::little
                          ? b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24
                          : b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3];
    }
  }
  return cells;
}();

// The line-break class of the character (0x81, second byte), 0 for every other.
inline constexpr std::array<std::uint32_t, 256> kMarkClass = [] {
  std::array<std::uint32_t, 256> classes{};
  for (int second = 0; second < 256; ++second) {
    classes[second] = kVerticalGlyphOfSecondByte[second].lineBreakClass;
  }
  return classes;
}();

// The cell of the character (first, second) wherever no line-break rule applies: a mark's glyph
// after 0x81, otherwise the character centred. Without a branch, as marks and kana mix freely.
inline std::uint32_t CharacterCell(unsigned char first, unsigned char second) {
  const std::uint32_t mark = 0u - static_cast<std::uint32_t>(first == 0x81);
  return (kMarkCell[second] & mark) | (CentredCell(first, second) & ~mark);
}

// Where a simple run stands in the page grid, and the limits of the page. The helpers of
// PlaceSimpleRun below are always inlined: taken by reference into a call, the cursor would be
// read back from memory after every store into the grid.
struct RunCursor {
  int row;
  int column;
  char* cells;  // the cells of the column in row 0; row r is kGridRowBytes x r further
  int lastRow;
  int linesPerPage;

  // False when there is no next column on this page.
  bool HasNextColumn() const { return column + 1 < linesPerPage; }
  void NextColumn() {
    ++column;
    cells -= kCellBytes;
    row = 0;
  }
};

// What PlaceStraightDown got through: the offset of the first byte it left, and the cells placed.
struct StraightRun {
  std::size_t next;
  int placed;
};

// Places characters from bytes[start] straight down a column into at most rowsLeft cells from
// target, for as long as they are double-byte characters or single-byte ones that need no closer
// look. Above the last row of a column no line-break rule applies and no class matters. Branches,
// not a table, take the step from one character to the next: runs of kanji and kana or of ASCII
// predict well, and a predicted branch does not make every character wait for the look-ups of
// the one before it.
[[gnu::always_inline]] inline StraightRun PlaceStraightDown(const unsigned char* bytes,
                                                            std::size_t size, std::size_t start,
                                                            char* target, int rowsLeft) {
  std::size_t k = start;
  int left = rowsLeft;
  while (left > 0 && k + 1 < size) {
    const unsigned char c = bytes[k];
    const unsigned char next = bytes[k + 1];
    const unsigned char kind = kRunCellStart[c];
    std::uint32_t cell;
    if (kind == kRunLead) {
      if (next < 0x20) break;
      cell = CharacterCell(c, next);
      k += 2;
    } else if (kind == kRunSingle && next != 0x0D && next != 0x1A) {
      if (kRunPartner[next]) {
        cell = CentredCell(c, next);
        k += 2;
      } else {
        cell = CentredCell(c, ' ');
        k += 1;
      }
    } else {
      break;
    }
    std::memcpy(target, &cell, kCellBytes);
    target += kGridRowBytes;
    --left;
  }
  return {k, rowsLeft - left};
}

// The line-break rules at the foot of a column, then the cell into the grid; false when the
// cell belongs to the next page, whose steps are the careful path's.
[[gnu::always_inline]] inline bool PlaceAtColumnFoot(RunCursor& at, std::uint32_t cell,
                                                     int lineBreakClass) {
  if (at.row >= at.lastRow - 1) {
    // The last row takes no opening mark, the hang row only a closing one.
    const bool nextColumn =
        (at.row == at.lastRow - 1 && lineBreakClass == kOpeningMark) ||
        (at.row >= at.lastRow && !(at.row == at.lastRow && lineBreakClass == kClosingMark));
    if (nextColumn) {
      if (!at.HasNextColumn()) return false;
      at.NextColumn();
    }
  }
  std::memcpy(at.cells + at.row * kGridRowBytes, &cell, kCellBytes);
  ++at.row;
  return true;
}

// How a simple run treats what is not a plain character.
struct RunRules {
  bool text;           // the input is read in text mode
  bool skipReadings;   // readings are skipped, byte by byte
  bool notationMarks;  // "(" opens a notation
};

// A byte the step table leaves to a closer look, c followed by next: a line feed, the marks of a
// notation, a tab or a control byte the composers ignore. Returns the bytes it took, 0 when c is
// left to the byte-by-byte rules.
[[gnu::always_inline]] inline std::size_t PlaceMarkOrControl(RunCursor& at, NotationState& state,
                                                             const RunRules& rules, unsigned char c,
                                                             unsigned char next) {
  const int stateBefore = state.state;
  std::uint32_t cell;
  if (c == '\n') {
    if (!at.HasNextColumn()) return 0;  // the page-full steps are the careful path's
    at.NextColumn();
    return 1;
  } else if (c == '(') {
    if (!rules.notationMarks) return 0;
    // Every "(" opens a notation afresh and is never shown.
    state = {NotationState::kInBase, 0, 0};
    return 1;
  } else if ((c == ':' || c == ')') && !state.IsMark(c)) {
    // Outside their own state the notation's marks are ordinary characters.
    if (next == 0x0D || next == 0x1A) return 0;
    const bool paired = kRunPartner[next];
    if (!PlaceAtColumnFoot(at, CentredCell(c, paired ? next : ' '), kNoBreakClass)) return 0;
    state.CountCell();
    return paired ? 2 : 1;
  } else if (c == ':') {
    if (rules.skipReadings) return 0;  // the reading is skipped byte by byte
    cell = CentredCell(0x81, 0x62);    // ｜
    state.state = NotationState::kInReading;
  } else if (c == ')') {
    cell = CentredCell(0x81, 0x62);
    state.state = NotationState::kOutside;
  } else if (c == '\t') {
    cell = CentredCell(static_cast<unsigned char>(kFullWidthSpace[0]),
                       static_cast<unsigned char>(kFullWidthSpace[1]));
  } else if (c < 0x20 && c != '\f' && !(c == 0x1A && rules.text)) {
    return 1;  // ignored, and in text mode a CR is not even read
  } else {
    return 0;
  }
  if (!PlaceAtColumnFoot(at, cell, kNoBreakClass)) {
    // A mark read here is read there again.
    state.state = stateBefore;
    return 0;
  }
  state.CountCell();
  return 1;
}

// Places a run of characters straight from the input's buffer, for as long as nothing but
// the common steps is to be done: double-byte characters, pairs of single-byte characters,
// tabs, line feeds that do not fill the page, ignored control bytes, the line-break rules within
// the page and, with notationMarks, the marks of a notation. Stops before anything else (a form
// feed, the end of the text, a byte that is no character, a "(" without notationMarks, a reading
// to skip, the end of the page, the last buffered byte) and leaves it to the byte-by-byte rules,
// with the same result. Inside a notation every placed cell is counted.
//
// Every cell is stored whole: a centred glyph with the two spaces around it, which a cell of a
// page holds anyway, as no cell is written twice before the page is reset.
inline void PlaceSimpleRun(const TFormatSettings& settings, PageGrid& grid, InputStream& input,
                           int& column, int& row, NotationState& notation,
                           bool notationMarks = true) {
  const int lastRow = settings.CharsPerLine;
  const int linesPerPage = settings.LinesPerPage;
  if (column >= linesPerPage) return;
  const RunRules rules{input.IsText(), settings.NoRubyPlain != 0, notationMarks};
  const std::string_view buffered = input.Buffered();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(buffered.data());
  const std::size_t size = buffered.size();
  // Kept in locals: the stores into the grid could be taken to change anything behind a
  // reference, which would be read again for every cell.
  NotationState state = notation;
  std::size_t i = 0;
  RunCursor at{row, column, &grid.rows[0][0] + (linesPerPage - 1 - column) * kCellBytes, lastRow,
               linesPerPage};
  while (i + 1 < size) {
    if (at.row < lastRow - 1) {
      const StraightRun run = PlaceStraightDown(bytes, size, i, at.cells + at.row * kGridRowBytes,
                                                lastRow - 1 - at.row);
      state.CountCells(run.placed);
      at.row += run.placed;
      i = run.next;
      if (i + 1 >= size) break;
    }
    const unsigned char c = bytes[i];
    const unsigned char next = bytes[i + 1];
    if (const unsigned step = kRunStep[kRunCellStart[c] * 256 + next]; step != 0) {
      const std::uint32_t mark = 0u - static_cast<std::uint32_t>(c == 0x81);
      const int lineBreakClass = static_cast<int>(kMarkClass[next] & mark);
      if (!PlaceAtColumnFoot(at, CharacterCell(c, step == 2 ? next : ' '), lineBreakClass)) break;
      i += step;
      state.CountCell();
      continue;
    }
    const std::size_t taken = PlaceMarkOrControl(at, state, rules, c, next);
    if (taken == 0) break;
    i += taken;
  }
  input.Skip(i);
  notation = state;
  row = at.row;
  column = at.column;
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
inline void StoreCell(const TFormatSettings& settings, PageGrid& grid, const PendingCell& cell,
                      int column, int& row) {
  char* bytes = grid.rows[row] + (settings.LinesPerPage - 1 - column) * kCellBytes;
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
