#pragma once
// The page grid a vertical composer lays its page out in: its reset, and writing its rows into a
// page.
#include <string_view>

#include "core/format_settings.h"
#include "platform/streams.h"

namespace zelvane {

constexpr int kGridRows = 31;
constexpr int kGridRowBytes = 122;
constexpr int kCellBytes = 4;

// 31 rows of 122 bytes. A row holds one character position of every column: 30 cells of 4 bytes
// (" 　 " when blank), a line feed and a NUL. Columns run right to left. Owned by the composer
// that lays out the page; a fixed array, so that a page costs no allocation.
struct PageGrid {
  char rows[kGridRows][kGridRowBytes];
};

// 　 (the full-width space): a blank cell's glyph, a tab's cell, the margin of every page line.
inline constexpr std::string_view kFullWidthSpace = "\x81\x40";

// Zeroes all 3782 bytes, fills rows 0..CharsPerLine (the hang row included) with blank cells and
// ends each of them after LinesPerPage cells with a line feed and a NUL.
// Needs LinesPerPage 1..30 and CharsPerLine 10..30.
void ResetPageGrid(const TFormatSettings& settings, PageGrid& grid);

// Writes bytes of a grid row or a ruby row as they are, except that a single-byte "&", "<", ">"
// becomes "&amp;", "&lt;", "&gt;". The byte after a lead byte is never escaped. NUL bytes are
// written too: a row is written by its length.
// WriteEscapedRowBytes(out, " a< ") writes " a&lt; "
void WriteEscapedRowBytes(OutputStream& out, std::string_view bytes);

}  // namespace zelvane
