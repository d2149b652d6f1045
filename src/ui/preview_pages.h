#pragma once
// The pages of the standard file for the main window's preview, laid out by the standard composer
// itself: it runs on the text with a page sink that copies the grid of each wanted page and stops
// the composing once the last of them (and the one after, to know whether there is a next page)
// is complete. A page near the start of a long text costs what the pages before it cost.
//
//   const PreviewPages shown = ComposePreviewFile(settings, "novel.txt", 3, 2);  // pages 3, 4
//   shown.pages[0].Cell(settings, 0, 0)  // " 吾 ": the top cell of page 3's right-most column
#include <array>
#include <string_view>
#include <vector>

#include "classic/vertical/page_grid.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {

struct PreviewPage {
  int number = 0;  // from 1
  // Blank columns the standard file leaves out at the page's left edge (SkipBlankLines).
  int skip = 0;
  // The page grid as the composer completed it: rows of cells, columns right to left.
  std::array<char, kGridRows * kGridRowBytes> grid{};

  // Cells 0 .. LinesPerPage - 1 of a row (0 .. CharsPerLine, the hang row last), left to right.
  std::string_view Row(const TFormatSettings& settings, int row) const;
  // The four bytes of the cell in column (0 the right-most, where the page starts) and row.
  std::string_view Cell(const TFormatSettings& settings, int column, int row) const;
};

struct PreviewPages {
  // kWriterSuccess when the text was read (also when the composing was stopped), else what the
  // composer's input check gave: kInputCannotOpen, kInputEmpty.
  WriterResult result = kWriterSuccess;
  std::vector<PreviewPage> pages;  // the wanted pages the text has, in order
  bool hasNext = false;            // a page follows the last of pages
  int lastPage = 0;                // the text's last page when the composing reached it, else 0
};

// True when the composer can lay out pages under settings (their page size and gap in range).
bool CanPreview(const TFormatSettings& settings);

// Pages first .. first + count - 1 of the text read from input (from its position on), as the
// standard file lays them out. Nothing when CanPreview refuses the settings.
PreviewPages ComposePreviewPages(const TFormatSettings& settings, InputStream& input, int first,
                                 int count);
// The same for the text file named sjisName (opened as text, as the conversion opens it).
PreviewPages ComposePreviewFile(const TFormatSettings& settings, std::string_view sjisName,
                                int first, int count);

}  // namespace zelvane
