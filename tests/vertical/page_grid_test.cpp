#include "vertical/page_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/format_settings.h"
#include "test_support.h"

namespace zelvane {
namespace {

using namespace std::string_literals;
using testing::kBlankCell;
using testing::Repeat;

TEST(ResetPageGrid, FillsCharacterAndHangRowsAndZeroesTheRest) {
  const struct {
    int linesPerPage, charsPerLine;
  } cases[] = {{3, 10}, {1, 10}, {30, 30}, {15, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.linesPerPage << "x" << c.charsPerLine);
    TFormatSettings settings = DefaultFormatSettings();
    settings.LinesPerPage = c.linesPerPage;
    settings.CharsPerLine = c.charsPerLine;
    auto job = testing::EmptyJob();
    std::memset(job->PageGrid, 0xAA, sizeof job->PageGrid);  // a page already composed
    ResetPageGrid(*job, settings);

    // The row template, then the line feed and NUL after LinesPerPage cells.
    std::string used = Repeat(kBlankCell, 30) + "\n"s + '\0';
    used[c.linesPerPage * 4] = '\n';
    used[c.linesPerPage * 4 + 1] = '\0';
    for (int row = 0; row < kGridRows; ++row) {
      const std::string actual(job->PageGrid[row], kGridRowBytes);
      const std::string expected = row <= c.charsPerLine ? used : std::string(kGridRowBytes, '\0');
      EXPECT_EQ(actual, expected) << "row " << row;
    }
  }
}

TEST(WriteEscapedRowBytes, EscapesMarkupButNeverTheByteAfterALeadByte) {
  const struct {
    std::string row;
    std::string expected;
  } cases[] = {
      {" a< ", " a&lt; "},
      {" &> ", " &amp;&gt; "},
      {"<<>>", "&lt;&lt;&gt;&gt;"},
      {" \x81< ", " \x81< "},          // a malformed pair stays whole
      {" \xE0& \x81\x40 < ", " \xE0& \x81\x40 &lt; "},
      {" \xA6< ", " \xA6&lt; "},       // half-width katakana is a single byte
      {" \x80< \xFD>", " \x80&lt; \xFD&gt;"},  // 0x80 and 0xFD lead nothing
      {" a\0< "s, " a\0&lt; "s},       // written by length, NUL included
      {" \x81", " \x81"},              // a lead byte closing the span
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteEscapedRowBytes(out, c.row); }),
              c.expected)
        << c.row;
  }
}

}  // namespace
}  // namespace zelvane
