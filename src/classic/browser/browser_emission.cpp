#include "classic/browser/browser_emission.h"

#include <cstring>
#include <string_view>

#include "classic/browser/browser_pieces.h"
#include "classic/browser/ruby_layout.h"
#include "classic/document/document_pieces.h"
#include "classic/document/escaped_text.h"
#include "classic/vertical/page_emission.h"
#include "classic/vertical/page_grid.h"

namespace zelvane {
namespace {

constexpr int kRubyColumnBytes = 8;
// NN ruby rows get one half-width space more when the page is narrow, to line up with the text.
constexpr int kNarrowPageColumns = 24;

constexpr std::string_view kHalfSpace = " ";
constexpr std::string_view kDivRub0 = "<div class=\"rub0\">";
constexpr std::string_view kDivRub8 = "<div class=\"rub8\">";
constexpr std::string_view kDivTx00 = "<div class=\"tx00\">";
constexpr std::string_view kSpacerDiv = "<div class=\"rub16\"><center>\n";
constexpr std::string_view kBaseDiv = "<div class=\"bs16\"><center>\n";
constexpr std::string_view kCentreDivEnd = "</center></div>\n";

bool HasPageLinks(const TFormatSettings& settings) {
  return !settings.NextLinkText.empty() || !settings.PrevPageLinkText.empty();
}

// A line put together right in the output buffer: start (no line feed in it), then bytes as
// WriteEscapedRowBytes writes them.
void WriteRowLine(OutputStream& out, std::string_view start, std::string_view bytes) {
  char* to = out.Reserve(start.size() + 5 * bytes.size());
  if (to == nullptr) return;
  std::memcpy(to, start.data(), start.size());
  out.Commit(PutEscapedRowBytes(to + start.size(), bytes, out.IsText()));
}

// Cells skip .. LinesPerPage - 1 of grid row r and its line feed, after start.
void WriteGridRow(const TFormatSettings& settings, const PageGrid& grid, OutputStream& out,
                  std::string_view start, int row, int skip) {
  const int from = skip * kCellBytes;
  const int to = settings.LinesPerPage * kCellBytes + 1;
  WriteRowLine(out, start, std::string_view(grid.rows[row] + from, to - from));
}

// One ruby line of the IE block: its div, a half-width space, and ruby row slot from byte
// 8 x skip up to and including byte 8 x LinesPerPage (its line feed, or the last byte of a ruby
// cell of column 0); "\n" alone for a row not in use.
void WriteIERubyLine(const TFormatSettings& settings, const RubyLayout& ruby, OutputStream& out,
                     std::string_view div, int slot, int skip) {
  if (ruby.rowUsed[slot] == 0) {
    out.Write(div);
    out.Write(kHalfSpace);
    out.Write(kLineFeed);
    return;
  }
  const int from = kRubyColumnBytes * skip;
  const int to = kRubyColumnBytes * settings.LinesPerPage + 1;
  char start[32];
  std::memcpy(start, div.data(), div.size());
  start[div.size()] = kHalfSpace[0];
  WriteRowLine(out, std::string_view(start, div.size() + 1),
               std::string_view(ruby.rows[slot] + from, to - from));
}

void WriteSpacerLayer(const TFormatSettings& settings, const BrowserTexts& texts,
                      OutputStream& out) {
  out.Write(kRubyLayerStart);
  out.Write(kLayerTableStart);
  out.Write(kSpacerDiv);
  if (HasPageLinks(settings)) out.Write(kBreak);
  out.Write(texts.spacerBreaks.view());
  out.Write(kCentreDivEnd);
  out.Write(kInlineLayerEnd);
}

void WriteRubyLayer(const TFormatSettings& settings, const BrowserPage& composed, OutputStream& out,
                    int skip) {
  out.Write(composed.texts.nnRubyLayerOpening.view());
  out.Write(kLineFeed);
  out.Write(kLineFeed);
  WriteNNRubyRows(settings, composed.ruby, out, skip);
  out.Write(kNNPreClose);
  out.Write(kInlineLayerEnd);
}

}  // namespace

void WriteNNRubyRows(const TFormatSettings& settings, const RubyLayout& ruby, OutputStream& out,
                     int skip) {
  const bool narrow = settings.LinesPerPage - skip < kNarrowPageColumns;
  const int lastSlot = 3 * settings.CharsPerLine + 2;
  for (int slot = 0; slot <= lastSlot; ++slot) {
    const char* row = ruby.rows[slot];
    if (row[0] == '\n') {
      out.Write(kLineFeed);
      continue;
    }
    // Cut before byte 8 x LinesPerPage: the line feed, or the last byte of a column 0 cell.
    const int from = kRubyColumnBytes * skip;
    const int to = kRubyColumnBytes * settings.LinesPerPage;
    WriteRowLine(out, narrow ? std::string_view("\x81\x40 ") : kFullWidthSpace,
                 std::string_view(row + from, to - from));
    out.Write(kFullWidthSpace);
    out.Write(kLineFeed);
  }
}

void WriteIEPageBody(const TFormatSettings& settings, const BrowserPage& composed,
                     OutputStream& out) {
  const PageGrid& grid = composed.grid;
  const RubyLayout& ruby = composed.ruby;
  out.Write(kPageBlockStart);
  out.Write(kDivRub0);
  out.Write(kLineFeed);
  const int skip = settings.SkipBlankLines ? CountBlankColumns(settings, grid) : 0;
  for (int row = 0; row <= settings.CharsPerLine; ++row) {
    const int slot = 3 * row;
    if (ruby.rowUsed[slot] || ruby.rowUsed[slot + 1] || ruby.rowUsed[slot + 2]) {
      WriteIERubyLine(settings, ruby, out, kDivRub8, slot, skip);
      WriteIERubyLine(settings, ruby, out, kDivRub0, slot + 1, skip);
      WriteGridRow(settings, grid, out, kDivTx00, row, skip);
      WriteIERubyLine(settings, ruby, out, kDivRub8, slot + 2, skip);
    } else {
      WriteGridRow(settings, grid, out, kDivTx16, row, skip);
    }
  }
  out.Write(kPageBlockEnd);
}

void WriteNNPageBody(const TFormatSettings& settings, const BrowserPage& composed,
                     OutputStream& out) {
  const int skip = settings.SkipBlankLines ? CountBlankColumns(settings, composed.grid) : 0;
  WriteGridLines(settings, composed.grid, out, skip, /*lineFeedAfterHangRow=*/true);
  out.Write(kNNPreClose);
  out.Write(kTextLayerEnd);
  if (composed.ruby.pageHasRuby) {
    WriteRubyLayer(settings, composed, out, skip);
  } else {
    WriteSpacerLayer(settings, composed.texts, out);
  }
  out.Write(kBaseLayerStart);
  out.Write(kLayerTableStart);
  out.Write(kBaseDiv);
  out.Write(composed.texts.spacerBreaks.view());
  out.Write(kCentreDivEnd);
  out.Write(kInlineLayerEnd);
  out.Write(kNNCentreClose);
}

void EmitBrowserPage(const TFormatSettings& settings, const TConversionJob& job,
                     BrowserPage& composed, int& column, int& row, int page, OutputStream* ieOut,
                     OutputStream* nnOut) {
  if (job.WantIEFile && ieOut != nullptr) {
    WritePageHeader(settings, *ieOut, page, kIEPageHeader);
    WriteIEPageBody(settings, composed, *ieOut);
    WritePageFooter(settings, *ieOut, page - 1);
  }
  if (job.WantNNFile && nnOut != nullptr) {
    // With a page link text the header opens the text layer around the page's anchor.
    WritePageHeader(settings, *nnOut, page, kNNPageHeader, composed.texts.nnLayerHead.view());
    if (!HasPageLinks(settings)) {
      nnOut->Write(kNNCentreOpen);
      nnOut->Write(composed.texts.nnTextLayerOpening.view());
    }
    WriteNNPageBody(settings, composed, *nnOut);
    WritePageFooter(settings, *nnOut, page - 1);
  }
  ResetBrowserPage(settings, composed, column, row);
}

void ResetBrowserPage(const TFormatSettings& settings, BrowserPage& composed, int& column,
                      int& row) {
  if (composed.ruby.pageHasRuby) ResetRubyRows(settings, composed.ruby);
  ResetPageGrid(settings, composed.grid);
  column = 0;
  row = 0;
}

}  // namespace zelvane
