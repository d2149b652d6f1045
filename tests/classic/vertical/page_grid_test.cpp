#include "classic/vertical/page_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <random>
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
    auto grid = std::make_unique<PageGrid>();
    std::memset(grid->rows, 0xAA, sizeof grid->rows);  // a page already composed
    ResetPageGrid(settings, *grid);

    // The row template, then the line feed and NUL after LinesPerPage cells.
    std::string used = Repeat(kBlankCell, 30) + "\n"s + '\0';
    used[c.linesPerPage * 4] = '\n';
    used[c.linesPerPage * 4 + 1] = '\0';
    for (int row = 0; row < kGridRows; ++row) {
      const std::string actual(grid->rows[row], kGridRowBytes);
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

// The escaping walk as it reads: pairs from the start, mark-up escaped outside them, and a line
// feed written as CR LF in text mode wherever it stands.
std::string EscapedByWalking(const std::string& row, bool text) {
  std::string out;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const auto c = static_cast<unsigned char>(row[i]);
    const auto put = [&](char byte) {
      if (byte == '\n' && text) out += '\r';
      out += byte;
    };
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < row.size()) {
      put(row[i]);
      put(row[++i]);
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      put(row[i]);
    }
  }
  return out;
}

TEST(WriteEscapedRowBytes, LongRowsGiveWhatTheWalkGivesInEveryBlock) {
  // Lead bytes whose second bytes are mark-up characters or line feeds, at and across the
  // borders of sixteen-byte blocks, in rows of every length up to a wide ruby row.
  const std::string pieces[] = {"\x81\x40", "\x88\x9F", "\x81<", "\x9F&", "\xE0>", "\x82\n",
                                "<",        "&",        ">",      "\n",     " ",    "a",
                                "\xB1",     "\x80",     "\xFD",   "\x81\x81", "\xFC\xFC"};
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    std::string row;
    const std::size_t length = random() % 250;
    while (row.size() < length) {
      // Mostly plain cells, so that whole blocks go out unscanned too.
      row += random() % 4 == 0 ? pieces[random() % std::size(pieces)] : std::string(" \x88\x9F ");
    }
    for (const StreamMode mode : {StreamMode::kText, StreamMode::kRaw}) {
      OutputStream out;
      out.OpenMemory(mode);
      WriteEscapedRowBytes(out, row);
      out.Close();
      ASSERT_EQ(out.Captured(), EscapedByWalking(row, mode == StreamMode::kText))
          << testing::Printable(row);
    }
  }
}

TEST(WriteEscapedRowBytes, RowsLongerThanTheBufferTakesAtOnceStayWhole) {
  // A span of any length is written in pieces, none of them between the bytes of a pair.
  std::string row;
  for (int i = 0; i < 20000; ++i) row += i % 3 == 0 ? "\x81<" : i % 3 == 1 ? "<" : "\x88";
  EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteEscapedRowBytes(out, row); }),
            EscapedByWalking(row, false));
}

}  // namespace
}  // namespace zelvane
