#include "classic/vertical/page_grid.h"

#include <array>
#include <cstring>

#include "classic/document/escaped_text.h"
#include "platform/shift_jis_bytes.h"

namespace zelvane {
namespace {

// Thirty blank cells and a line feed: a grid row before LinesPerPage cuts it.
constexpr std::array<char, kGridRowBytes> kBlankRow = [] {
  std::array<char, kGridRowBytes> row{};
  for (int cell = 0; cell < kGridRowBytes / kCellBytes; ++cell) {
    row[cell * kCellBytes] = ' ';
    row[cell * kCellBytes + 1] = kFullWidthSpace[0];
    row[cell * kCellBytes + 2] = kFullWidthSpace[1];
    row[cell * kCellBytes + 3] = ' ';
  }
  row[kGridRowBytes - 2] = '\n';
  return row;
}();

}  // namespace

void ResetPageGrid(const TFormatSettings& settings, PageGrid& grid) {
  // Once for every page: the row is made once and copied.
  std::array<char, kGridRowBytes> row = kBlankRow;
  const int lineFeedAt = settings.LinesPerPage * kCellBytes;
  row[lineFeedAt] = '\n';
  row[lineFeedAt + 1] = '\0';
  const int rows = settings.CharsPerLine + 1;
  for (int r = 0; r < rows; ++r) std::memcpy(grid.rows[r], row.data(), kGridRowBytes);
  std::memset(grid.rows[rows], 0, sizeof grid.rows - sizeof grid.rows[0] * rows);
}

void WriteEscapedRowBytes(OutputStream& out, std::string_view bytes) {
  // Written in pieces the buffer has room for, each cut before a character.
  constexpr std::size_t kPiece = OutputStream::kLargestReserve / 5;
  for (;;) {
    std::size_t size = bytes.size();
    if (size > kPiece) {
      size = kPiece;
      if (IsShiftJisLeadByte(static_cast<unsigned char>(bytes[size - 1])) &&
          !IsSecondByte(bytes.data(), 0, size - 1)) {
        --size;
      }
    }
    char* to = out.Reserve(5 * size);
    if (to == nullptr) return;
    out.Commit(PutEscapedRowBytes(to, bytes.substr(0, size), out.IsText()));
    if (size == bytes.size()) return;
    bytes.remove_prefix(size);
  }
}

}  // namespace zelvane
