#pragma once
// Writing composed pages into a document: the standard page block, and the page header, footer
// and blank-column count that the browser page emitters share.
#include <string_view>

#include "classic/vertical/page_grid.h"
#include "core/format_settings.h"
#include "platform/streams.h"

namespace zelvane {

enum PageHeaderMode : int {
  kStandardPageHeader = 0,
  kIEPageHeader = 1,  // writes what the standard mode writes
  kNNPageHeader = 2,  // adds the NN layer opening (nnLayerHead) around the anchor
};

// Writes page n from the page grid as one centred preformatted block, with its header and footer,
// then resets the grid. Each line: "　", the kept cells (left to right), "　".
void EmitStandardPage(const TFormatSettings& settings, PageGrid& grid, OutputStream& out, int page);

// The gap before page n, the link to it at the foot of page n - 1 (NextLinkText) and its anchor
// "P<n>" (written when either page link text is set). nnLayerHead is only read in kNNPageHeader.
void WritePageHeader(const TFormatSettings& settings, OutputStream& out, int page,
                     PageHeaderMode mode, std::string_view nnLayerHead = {});

// The link back to page m (PrevPageLinkText); nothing when m <= 0 or the text is empty.
void WritePageFooter(const TFormatSettings& settings, OutputStream& out, int page);

// Grid row r from cell skip to cell LinesPerPage - 1 (no line feed), framed by "　" on each side.
void WriteGridLine(const TFormatSettings& settings, const PageGrid& grid, OutputStream& out,
                   int row, int skip);

// Rows 0 .. CharsPerLine (the hang row included) as WriteGridLine writes them, each followed by a
// line feed, the hang row only with lineFeedAfterHangRow.
void WriteGridLines(const TFormatSettings& settings, const PageGrid& grid, OutputStream& out,
                    int skip, bool lineFeedAfterHangRow);

// Blank columns at the left edge of the grid (the end of the page), at most LinesPerPage - 1.
// A cell is blank when its middle bytes are "　", also in the hang row.
int CountBlankColumns(const TFormatSettings& settings, const PageGrid& grid);

}  // namespace zelvane
