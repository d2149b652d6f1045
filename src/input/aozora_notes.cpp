#include "input/aozora_notes.h"

#include <optional>

namespace zelvane {
namespace {

constexpr Structure Dots(EmphasisDots dots) {
  return {.kind = StructureKind::kEmphasisDots, .dots = dots};
}
constexpr Structure Line(SideLineStyle line) {
  return {.kind = StructureKind::kSideLine, .line = line};
}
constexpr Structure Plain(StructureKind kind) {
  return {.kind = kind};
}
constexpr Structure Heading(int level) {
  return {.kind = StructureKind::kHeading, .headingLevel = level};
}

struct StyleWord {
  std::u32string_view word;
  Structure structure;
};

// Longer words first where one ends another (白丸傍点 before 丸傍点 before 傍点).
constexpr StyleWord kStyleWords[] = {
    {U"白ゴマ傍点", Dots(EmphasisDots::kWhiteSesame)},
    {U"白丸傍点", Dots(EmphasisDots::kWhiteCircle)},
    {U"二重丸傍点", Dots(EmphasisDots::kDoubleCircle)},
    {U"丸傍点", Dots(EmphasisDots::kFilledCircle)},
    {U"黒三角傍点", Dots(EmphasisDots::kFilledTriangle)},
    {U"白三角傍点", Dots(EmphasisDots::kWhiteTriangle)},
    {U"蛇の目傍点", Dots(EmphasisDots::kBullseye)},
    {U"ばつ傍点", Dots(EmphasisDots::kCross)},
    {U"傍点", Dots(EmphasisDots::kSesame)},
    {U"二重傍線", Line(SideLineStyle::kDouble)},
    {U"傍線", Line(SideLineStyle::kSolid)},
    {U"鎖線", Line(SideLineStyle::kChain)},
    {U"破線", Line(SideLineStyle::kDashed)},
    {U"波線", Line(SideLineStyle::kWavy)},
    {U"太字", Plain(StructureKind::kBold)},
    {U"斜体", Plain(StructureKind::kItalic)},
    {U"縦中横", Plain(StructureKind::kUpright)},
    {U"同行大見出し", Heading(1)},
    {U"同行中見出し", Heading(2)},
    {U"同行小見出し", Heading(3)},
    {U"窓大見出し", Heading(1)},
    {U"窓中見出し", Heading(2)},
    {U"窓小見出し", Heading(3)},
    {U"大見出し", Heading(1)},
    {U"中見出し", Heading(2)},
    {U"小見出し", Heading(3)},
};

bool IsSideMark(const Structure& s) {
  return s.kind == StructureKind::kEmphasisDots || s.kind == StructureKind::kSideLine;
}

bool StartsWith(std::u32string_view text, std::u32string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
bool EndsWith(std::u32string_view text, std::u32string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The structure a whole word names, with 左に before a side mark: 傍点, 左に傍線, 太字.
std::optional<Structure> StyleFor(std::u32string_view words) {
  bool left = false;
  if (StartsWith(words, U"左に")) {
    left = true;
    words.remove_prefix(2);
  }
  for (const StyleWord& style : kStyleWords) {
    if (words != style.word) continue;
    if (left && !IsSideMark(style.structure)) return std::nullopt;
    Structure structure = style.structure;
    structure.leftSide = left;
    return structure;
  }
  return std::nullopt;
}

int DigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= U'０' && c <= U'９') return static_cast<int>(c - U'０');
  return -1;
}

// "２字下げ" as a whole: the number, else nothing.
std::optional<int> IndentCells(std::u32string_view words) {
  constexpr std::u32string_view kIndent = U"字下げ";
  if (!EndsWith(words, kIndent)) return std::nullopt;
  words.remove_suffix(kIndent.size());
  if (words.empty() || words.size() > 3) return std::nullopt;
  int cells = 0;
  for (const char32_t c : words) {
    if (DigitValue(c) < 0) return std::nullopt;
    cells = cells * 10 + DigitValue(c);
  }
  return cells;
}

AozoraNote NamedNote(std::u32string_view note) {
  AozoraNote result;
  // The 」 that closes the first 「, counting those inside it.
  int depth = 0;
  std::size_t close = std::u32string_view::npos;
  for (std::size_t i = 0; i < note.size(); ++i) {
    if (note[i] == U'「') ++depth;
    if (note[i] == U'」' && --depth == 0) {
      close = i;
      break;
    }
  }
  if (close == std::u32string_view::npos || close == 1) return result;
  std::u32string_view rest = note.substr(close + 1);
  std::optional<Structure> structure;
  if (StartsWith(rest, U"の左に")) {
    structure = StyleFor(rest.substr(1));  // "左に…"
    if (structure && !structure->leftSide) structure.reset();
  } else if (StartsWith(rest, U"に")) {
    structure = StyleFor(rest.substr(1));
    if (structure && (!IsSideMark(*structure) || structure->leftSide)) structure.reset();
  } else if (StartsWith(rest, U"は")) {
    structure = StyleFor(rest.substr(1));
    if (structure && IsSideMark(*structure)) structure.reset();
  }
  if (!structure) return result;
  result.kind = NoteKind::kNamedStructure;
  result.structure = *structure;
  result.named = note.substr(1, close - 1);
  return result;
}

}  // namespace

AozoraNote ReadAozoraNote(std::u32string_view note) {
  AozoraNote result;
  if (note.empty()) return result;
  if (note.front() == U'「') return NamedNote(note);

  const struct {
    std::u32string_view word;
    PageBreakKind kind;
  } kPageBreaks[] = {
      {U"改ページ", PageBreakKind::kPage},
      {U"改丁", PageBreakKind::kRecto},
      {U"改見開き", PageBreakKind::kSpread},
      {U"改段", PageBreakKind::kColumn},
  };
  for (const auto& pageBreak : kPageBreaks) {
    if (note == pageBreak.word) {
      result.kind = NoteKind::kPageBreak;
      result.pageBreak = pageBreak.kind;
      return result;
    }
  }

  if (note == U"ここで字下げ終わり") {
    result.kind = NoteKind::kBlockIndentEnd;
    return result;
  }
  if (StartsWith(note, U"ここから")) {
    std::u32string_view words = note.substr(4);
    // ここから２字下げ、折り返して３字下げ / ここから改行天付き、折り返して３字下げ
    std::u32string_view first = words;
    std::u32string_view wrap;
    if (const std::size_t comma = words.find(U'、'); comma != std::u32string_view::npos) {
      first = words.substr(0, comma);
      wrap = words.substr(comma + 1);
    }
    std::optional<int> indent = first == U"改行天付き" ? std::optional<int>(0) : IndentCells(first);
    std::optional<int> wrapIndent = indent;
    if (!wrap.empty()) {
      wrapIndent = StartsWith(wrap, U"折り返して") ? IndentCells(wrap.substr(5)) : std::nullopt;
    }
    if (indent && wrapIndent) {
      result.kind = NoteKind::kBlockIndentStart;
      result.structure.kind = StructureKind::kIndent;
      result.structure.indent = *indent;
      result.structure.wrapIndent = *wrapIndent;
      result.structure.block = true;
      return result;
    }
    if (const auto structure = StyleFor(words)) {  // ここから太字
      result.kind = NoteKind::kRangeStart;
      result.structure = *structure;
    }
    return result;
  }
  if (StartsWith(note, U"ここで") && EndsWith(note, U"終わり")) {  // ここで太字終わり
    if (const auto structure = StyleFor(note.substr(3, note.size() - 3 - 3))) {
      result.kind = NoteKind::kRangeEnd;
      result.structure = *structure;
    }
    return result;
  }

  std::u32string_view words = note;
  if (StartsWith(words, U"天から")) words.remove_prefix(3);
  if (const auto cells = IndentCells(words)) {
    result.kind = NoteKind::kLineIndent;
    result.structure.kind = StructureKind::kIndent;
    result.structure.indent = *cells;
    result.structure.wrapIndent = *cells;
    return result;
  }
  if (EndsWith(note, U"終わり")) {
    if (const auto structure = StyleFor(note.substr(0, note.size() - 3))) {
      result.kind = NoteKind::kRangeEnd;
      result.structure = *structure;
    }
    return result;
  }
  if (const auto structure = StyleFor(note)) {
    result.kind = NoteKind::kRangeStart;
    result.structure = *structure;
  }
  return result;
}

}  // namespace zelvane
