#include "vertical/page_grid.h"

#include <array>
#include <cstring>

#include "core/text_utils.h"

namespace zelvane {

void ResetPageGrid(TConversionJob& job, const TFormatSettings& settings) {
  std::memset(job.PageGrid, 0, sizeof job.PageGrid);
  const int lineFeedAt = settings.LinesPerPage * kCellBytes;
  for (int row = 0; row <= settings.CharsPerLine; ++row) {
    char* text = job.PageGrid[row];
    // The row template: thirty blank cells and a line feed, then cut after LinesPerPage cells.
    for (int cell = 0; cell < kGridRowBytes / kCellBytes; ++cell) {
      char* bytes = text + cell * kCellBytes;
      bytes[0] = ' ';
      bytes[1] = kFullWidthSpace[0];
      bytes[2] = kFullWidthSpace[1];
      bytes[3] = ' ';
    }
    text[kGridRowBytes - 2] = '\n';
    text[lineFeedAt] = '\n';
    text[lineFeedAt + 1] = '\0';
  }
}

namespace {

// What a byte of a row is to the escaping walk.
enum RowByte : unsigned char { kPlain, kLead, kAmpersand, kLessThan, kGreaterThan };

constexpr std::array<unsigned char, 256> kRowByteKind = [] {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if (IsLeadByte(static_cast<unsigned char>(c))) kinds[c] = kLead;
  }
  kinds['&'] = kAmpersand;
  kinds['<'] = kLessThan;
  kinds['>'] = kGreaterThan;
  return kinds;
}();

constexpr std::string_view kEntities[] = {{}, {}, "&amp;", "&lt;", "&gt;"};

}  // namespace

void WriteEscapedRowBytes(OutputStream& out, std::string_view bytes) {
  // Mark-up characters are rare in a page: one branch-free (vectorised) pass tells whether a
  // row has any.
  unsigned char markup = 0;
  for (const char c : bytes) {
    markup |= static_cast<unsigned char>((c == '&') | (c == '<') | (c == '>'));
  }
  if (markup == 0) {
    out.Write(bytes);
    return;
  }
  std::size_t end = bytes.size();  // just after the last mark-up character
  while (kRowByteKind[static_cast<unsigned char>(bytes[end - 1])] < kAmpersand) --end;
  // Walk up to the last mark-up character: only a walk from the start tells a second byte.
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < end) {
    const unsigned char kind = kRowByteKind[static_cast<unsigned char>(bytes[i])];
    if (kind == kPlain) {
      ++i;
    } else if (kind == kLead) {
      i += 2;  // its second byte goes with it, whatever it is
    } else {
      out.Write(bytes.substr(runStart, i - runStart));
      out.Write(kEntities[kind]);
      runStart = ++i;
    }
  }
  if (runStart < bytes.size()) out.Write(bytes.substr(runStart));
}

}  // namespace zelvane
