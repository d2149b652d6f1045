#include "input/zelvane_notation.h"

#include <string>

#include "input/notation_cells.h"
#include "input/shift_jis_encoder.h"

namespace zelvane {
namespace {

constexpr std::size_t kNone = std::u32string_view::npos;

// Where a notation opened at open ends: its ":" and ")", when it fits beside its base.
struct Notation {
  std::size_t colon = kNone;
  std::size_t close = kNone;
};

Notation FindNotation(std::u32string_view line, std::size_t open) {
  Notation notation;
  const std::size_t colon = line.find_first_of(U"(:)", open + 1);
  if (colon == kNone || line[colon] != ':' || colon == open + 1) return notation;
  const std::size_t close = line.find_first_of(U"()", colon + 1);
  if (close == kNone || line[close] != ')') return notation;
  const int baseCells = NotationCellsOf(line.substr(open + 1, colon - open - 1));
  const int readingCells = NotationCellsOf(line.substr(colon + 1, close - colon - 1));
  if (baseCells < 1 || baseCells > kLongestRubyBase ||
      readingCells > kRubyCellsPerBaseCell * baseCells) {
    return notation;
  }
  notation.colon = colon;
  notation.close = close;
  return notation;
}

std::string ToUtf8(std::u32string_view text) {
  std::string utf8;
  for (const char32_t c : text) {
    if (c < 0x20 && c != '\t') continue;
    AppendUtf8(c, utf8);
  }
  return utf8;
}

}  // namespace

int NotationCellsOf(std::u32string_view text) {
  NotationCellCounter count;
  for (const char32_t c : text) {
    if (c < 0x80) {
      count.Add(static_cast<char>(c));
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      count.Add('\xB1');  // half-width katakana: one byte
    } else {
      count.Add('\x88');  // a double-byte character
      count.Add('\x9F');
    }
  }
  return count.cells();
}

bool HoldsZelvaneNotation(std::u32string_view line) {
  for (std::size_t open = line.find('('); open != kNone; open = line.find('(', open + 1)) {
    if (FindNotation(line, open).close != kNone) return true;
  }
  return false;
}

void ReadZelvaneLine(std::u32string_view line, SourcePosition start, bool lineEnds,
                     TextEventSink& sink) {
  std::size_t runStart = 0;
  const auto flush = [&](std::size_t end) {
    if (end > runStart) {
      const std::string text = ToUtf8(line.substr(runStart, end - runStart));
      if (!text.empty()) sink.Text(text, {start.line, start.column + runStart});
    }
  };
  std::size_t i = 0;
  while (i < line.size()) {
    const char32_t c = line[i];
    if (c == '\f') {
      flush(i);
      sink.PageBreak(PageBreakKind::kPage);
      runStart = ++i;
      continue;
    }
    if (c != '(') {
      ++i;
      continue;
    }
    flush(i);
    const Notation notation = FindNotation(line, i);
    if (notation.close == kNone) {
      runStart = ++i;  // the "(" alone is dropped
      continue;
    }
    const std::u32string_view base = line.substr(i + 1, notation.colon - i - 1);
    const std::u32string_view reading = line.substr(notation.colon + 1, notation.close - notation.colon - 1);
    const SourcePosition at{start.line, start.column + i + 1};
    if (NotationCellsOf(reading) == 0) {
      sink.Text(ToUtf8(base), at);
    } else {
      sink.Ruby(ToUtf8(base), ToUtf8(reading), at);
    }
    i = notation.close + 1;
    runStart = i;
  }
  flush(i);
  if (lineEnds) sink.LineEnd();
}

}  // namespace zelvane
