/*
 * Turns a filled page grid into HTML text on an output stream. EmitStandardPage runs the whole
 * sequence for one page: header, block start, grid rows, block end, footer, then a grid reset, so
 * the grid must be fully laid out before the call and is blank afterwards. When SkipBlankLines is
 * set, CountBlankColumns chooses how many leading cells every row drops, so all rows stay the same
 * width. The header and footer share WritePageLink and the "P<n>" anchor, so each link targets an
 * anchor that WriteAnchor wrote.
 */
#include "classic/vertical/page_emission.h"

#include <cstring>
#include <string_view>

#include "classic/document/document_pieces.h"
#include "classic/document/escaped_text.h"
#include "classic/vertical/page_grid.h"

namespace zelvane {
namespace {

constexpr std::string_view kNNNoNextLink = "<br><br>\n";

void WriteBreaks(OutputStream& out, int count) {
  // A count of zero or less writes nothing. Page 1 passes ColumnGap / 2, so a gap of 1 gives no
  // breaks there.
  for (int i = 0; i < count; ++i) out.Write(kBreak);
}

void WriteAnchor(OutputStream& out, int page) {
  // The anchor name is "P" and the page number (page 3 gives "P3"), which is the same target that
  // WritePageLink writes as "#P3".
  out.Write("<a name=\"");
  out.Write("P");
  out.WriteNumber(page);
  out.Write("\"></a>\n");
}

// The right-aligned small link to the anchor of page, shared by header and footer.
void WritePageLink(OutputStream& out, int page, std::string_view text) {
  out.Write(kSmallRightLinkStart);
  out.Write("#P");
  out.WriteNumber(page);
  WriteSmallRightLinkEnd(text, out);
}

}  // namespace

void WriteGridLine(const TFormatSettings& settings, const PageGrid& grid, OutputStream& out,
                   int row, int skip) {
  const char* text = grid.rows[row];
  out.Write(kFullWidthSpace);
  // The row starts skip cells in and stops before the line feed at LinesPerPage cells. With
  // LinesPerPage 20 and skip 3, that is bytes 12 to 79: 68 bytes, or 17 cells.
  WriteEscapedRowBytes(
      out, std::string_view(text + skip * kCellBytes, (settings.LinesPerPage - skip) * kCellBytes));
  out.Write(kFullWidthSpace);
}

void WriteGridLines(const TFormatSettings& settings, const PageGrid& grid, OutputStream& out,
                    int skip, bool lineFeedAfterHangRow) {
  const bool text = out.IsText();
  const std::size_t from = static_cast<std::size_t>(skip) * kCellBytes;
  const std::size_t length = static_cast<std::size_t>(settings.LinesPerPage - skip) * kCellBytes;
  for (int row = 0; row <= settings.CharsPerLine; ++row) {
    // Each line put together right in the output buffer: frame, cells, frame, line feed.
    char* to = out.Reserve(5 * length + 8);
    // When the stream cannot reserve room, the remaining rows are dropped and nothing further is
    // written for this block.
    if (to == nullptr) return;
    std::memcpy(to, kFullWidthSpace.data(), 2);
    // PutEscapedRowBytes returns the end of what it wrote, so the closing frame follows the
    // escaped cells directly.
    to = PutEscapedRowBytes(to + 2, std::string_view(grid.rows[row] + from, length), text);
    std::memcpy(to, kFullWidthSpace.data(), 2);
    to += 2;
    // Row CharsPerLine is the hang row and is the last one written. Only that row can go without
    // its line end.
    if (row < settings.CharsPerLine || lineFeedAfterHangRow) {
      // A text stream gets CR LF line ends; any other stream gets a bare LF.
      if (text) *to++ = '\r';
      *to++ = '\n';
    }
    out.Commit(to);
  }
}

void EmitStandardPage(const TFormatSettings& settings, PageGrid& grid, OutputStream& out,
                      int page) {
  WritePageHeader(settings, out, page, kStandardPageHeader);
  out.Write(kPageBlockStart);
  if (settings.NextLinkText.empty()) out.Write(kLineFeed);
  // The skip is counted before any row is written, and every row uses the same skip.
  const int skip = settings.SkipBlankLines ? CountBlankColumns(settings, grid) : 0;
  // The hang row is written on every page, without a line feed.
  WriteGridLines(settings, grid, out, skip, /*lineFeedAfterHangRow=*/false);
  out.Write(kPageBlockEnd);
  // The footer links back to the previous page. On page 1 it receives 0 and writes nothing.
  WritePageFooter(settings, out, page - 1);
  // The reset comes after the rows are written, so the next page starts from blank cells.
  ResetPageGrid(settings, grid);
}

void WritePageHeader(const TFormatSettings& settings, OutputStream& out, int page,
                     PageHeaderMode mode, std::string_view nnLayerHead) {
  const bool nn = mode == kNNPageHeader;
  // The first page has no previous page to link from, so it gets only a line break and half the
  // column gap.
  if (page == 1) {
    out.Write(kLineBreak);
    WriteBreaks(out, settings.ColumnGap / 2);
  } else {
    // This link stands at the foot of the previous page and leads to this one.
    if (!settings.NextLinkText.empty()) {
      // The link targets this page's own anchor, which is written just below.
      WritePageLink(out, page, settings.NextLinkText.view());
      if (nn) out.Write(kLineBreak);
    } else if (nn) {
      out.Write(kNNNoNextLink);
    }
    WriteBreaks(out, settings.ColumnGap);
  }
  out.Write(kLineFeed);
  // Anchors serve both kinds of link, so either text asks for them.
  if (settings.NextLinkText.empty() && settings.PrevPageLinkText.empty()) return;
  if (nn) {
    if (page == 1) out.Write(kLineBreak);
    out.Write(kNNCentreOpen);
    out.Write(nnLayerHead);
  }
  WriteAnchor(out, page);
  if (nn) out.Write(kNNPreOpen);
}

void WritePageFooter(const TFormatSettings& settings, OutputStream& out, int page) {
  if (page <= 0 || settings.PrevPageLinkText.empty()) return;
  WritePageLink(out, page, settings.PrevPageLinkText.view());
}

int CountBlankColumns(const TFormatSettings& settings, const PageGrid& grid) {
  const int last = settings.LinesPerPage - 1;
  // The last cell is never tested, so at least one cell always remains. For example, with
  // LinesPerPage 20, if cells 0 and 1 are blank in every row and cell 2 holds a character in some
  // row, the result is 2.
  for (int cell = 0; cell < last; ++cell) {
    const int at = cell * kCellBytes;
    for (int row = 0; row <= settings.CharsPerLine; ++row) {
      const char* bytes = grid.rows[row] + at;
      // Only the two middle bytes of a cell are compared; the padding bytes on each side are
      // ignored.
      if (bytes[1] != kFullWidthSpace[0] || bytes[2] != kFullWidthSpace[1]) return cell;
    }
  }
  return last;
}

}  // namespace zelvane
