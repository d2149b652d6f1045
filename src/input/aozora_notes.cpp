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
constexpr Structure Heading(int level, HeadingForm form = HeadingForm::kOwnLine) {
  return {.kind = StructureKind::kHeading, .headingLevel = level, .headingForm = form};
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
    {U"同行大見出し", Heading(1, HeadingForm::kRunIn)},
    {U"同行中見出し", Heading(2, HeadingForm::kRunIn)},
    {U"同行小見出し", Heading(3, HeadingForm::kRunIn)},
    {U"窓大見出し", Heading(1, HeadingForm::kWindow)},
    {U"窓中見出し", Heading(2, HeadingForm::kWindow)},
    {U"窓小見出し", Heading(3, HeadingForm::kWindow)},
    {U"大見出し", Heading(1)},
    {U"中見出し", Heading(2)},
    {U"小見出し", Heading(3)},
    {U"上付き小文字", Plain(StructureKind::kSuperscript)},
    {U"下付き小文字", Plain(StructureKind::kSubscript)},
    {U"行右小書き", Plain(StructureKind::kSmallRight)},
    {U"行左小書き", Plain(StructureKind::kSmallLeft)},
    {U"罫囲み", Plain(StructureKind::kBox)},
    {U"横組み", Plain(StructureKind::kHorizontal)},
    {U"割り注", Plain(StructureKind::kWarichu)},
    {U"キャプション", Plain(StructureKind::kCaption)},
};

// Structures a ここから… note sets around whole lines; the others run within lines.
bool IsBlockStyle(StructureKind kind) {
  return kind == StructureKind::kBox || kind == StructureKind::kHorizontal ||
         kind == StructureKind::kCaption || kind == StructureKind::kFontSize;
}

bool IsSideMark(const Structure& s) {
  return s.kind == StructureKind::kEmphasisDots || s.kind == StructureKind::kSideLine;
}

bool StartsWith(std::u32string_view text, std::u32string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
bool EndsWith(std::u32string_view text, std::u32string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

int DigitValue(char32_t c);
std::optional<int> Number(std::u32string_view digits);

// "２段階大きな文字", "小さな文字" (a step given or not): the size, else nothing.
std::optional<Structure> FontSize(std::u32string_view words, bool stepNeeded) {
  int sign = 0;
  for (const auto& [word, wordSign] : {std::pair{std::u32string_view(U"大きな文字"), 1},
                                       std::pair{std::u32string_view(U"小さな文字"), -1}}) {
    if (words.size() >= word.size() && words.substr(words.size() - word.size()) == word) {
      words.remove_suffix(word.size());
      sign = wordSign;
    }
  }
  if (sign == 0) return std::nullopt;
  int steps = 1;
  if (!words.empty() || stepNeeded) {
    constexpr std::u32string_view kSteps = U"段階";
    if (words.size() <= kSteps.size() || words.substr(words.size() - kSteps.size()) != kSteps) {
      return std::nullopt;
    }
    const auto number = Number(words.substr(0, words.size() - kSteps.size()));
    if (!number || *number == 0) return std::nullopt;
    steps = *number;
  }
  return Structure{.kind = StructureKind::kFontSize, .step = sign * steps};
}

// The structure a whole word names, with 左に before a side mark: 傍点, 左に傍線, 太字.
std::optional<Structure> StyleFor(std::u32string_view words) {
  if (auto size = FontSize(words, /*stepNeeded=*/true)) return size;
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

// One to three digits, ASCII or full width, as a whole.
std::optional<int> Number(std::u32string_view digits) {
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int value = 0;
  for (const char32_t c : digits) {
    if (DigitValue(c) < 0) return std::nullopt;
    value = value * 10 + DigitValue(c);
  }
  return value;
}

// "２字下げ" as a whole (with suffix 字下げ): the number, else nothing.
std::optional<int> Cells(std::u32string_view words, std::u32string_view suffix) {
  if (!EndsWith(words, suffix)) return std::nullopt;
  return Number(words.substr(0, words.size() - suffix.size()));
}

std::optional<int> IndentCells(std::u32string_view words) {
  return Cells(words, U"字下げ");
}

// 地付き, 地から２字上げ: text at the foot, that many cells above it.
std::optional<Structure> FootFor(std::u32string_view words) {
  if (words == U"地付き") return Structure{.kind = StructureKind::kAlignEnd};
  if (!StartsWith(words, U"地から")) return std::nullopt;
  const auto cells = Cells(words.substr(3), U"字上げ");
  if (!cells) return std::nullopt;
  return Structure{.kind = StructureKind::kAlignEnd, .cells = *cells};
}

// The text between the 「 at text[0] and the 」 that closes it, and what follows; nothing when
// it does not close.
struct Quoted {
  std::u32string_view inside;
  std::u32string_view rest;
};
std::optional<Quoted> QuotedAtStart(std::u32string_view text) {
  if (text.empty() || text.front() != U'「') return std::nullopt;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'「') ++depth;
    if (text[i] == U'」' && --depth == 0) return Quoted{text.substr(1, i - 1), text.substr(i + 1)};
  }
  return std::nullopt;
}

// の注記, のルビ, の傍記 (then `tail`): furigana named by its kind of note.
bool IsReadingNote(std::u32string_view words, std::u32string_view tail) {
  for (const std::u32string_view kind : {U"の注記", U"のルビ", U"の傍記"}) {
    if (words.size() == kind.size() + tail.size() && StartsWith(words, kind) &&
        EndsWith(words, tail)) {
      return true;
    }
  }
  return false;
}

bool IsKana(char32_t c) {
  return (c >= U'ぁ' && c <= U'ゖ') || (c >= U'ァ' && c <= U'ヺ') || c == U'ー' || c == U'ゝ' ||
         c == U'ゞ' || c == U'ヽ' || c == U'ヾ';
}

// 返り点: 一 to 四, 上 中 下, 甲 to 丁, 天 地 人, each perhaps with レ, or レ alone.
bool IsKaeriten(std::u32string_view words) {
  constexpr std::u32string_view kMarks = U"一二三四上中下甲乙丙丁天地人";
  if (words == U"レ") return true;
  if (words.size() == 2 && words[1] != U'レ') return false;
  return (words.size() == 1 || words.size() == 2) &&
         kMarks.find(words[0]) != std::u32string_view::npos;
}

// 訓点送り仮名: kana between （ and ）.
bool IsOkurigana(std::u32string_view words) {
  if (words.size() < 3 || words.front() != U'（' || words.back() != U'）') return false;
  for (const char32_t c : words.substr(1, words.size() - 2)) {
    if (!IsKana(c)) return false;
  }
  return true;
}

// Notes for whoever checks the text against its source: ママ, 底本では…, ルビの…, 本文終わり.
bool IsEditorial(std::u32string_view note) {
  return note.find(U"底本では") != std::u32string_view::npos || EndsWith(note, U"はママ") ||
         EndsWith(note, U"の左にママ") || StartsWith(note, U"ルビの") || note == U"本文終わり";
}

AozoraNote NamedNote(std::u32string_view note) {
  AozoraNote result;
  const auto named = QuotedAtStart(note);
  if (!named || named->inside.empty()) return result;
  const std::u32string_view rest = named->rest;
  // 「X」に「Y」の注記, 「X」の左に「Y」のルビ
  for (const bool left : {false, true}) {
    const std::u32string_view side = left ? U"の左に" : U"に";
    if (!StartsWith(rest, side)) continue;
    const auto reading = QuotedAtStart(rest.substr(side.size()));
    if (!reading || reading->inside.empty() || !IsReadingNote(reading->rest, U"")) continue;
    result.kind = NoteKind::kNamedRuby;
    result.named = named->inside;
    result.reading = reading->inside;
    result.left = left;
    return result;
  }
  std::optional<Structure> structure;
  if (StartsWith(rest, U"の左に")) {
    structure = StyleFor(rest.substr(1));  // "左に…"
    if (structure && !structure->leftSide) structure.reset();
  } else if (StartsWith(rest, U"に")) {
    structure = StyleFor(rest.substr(1));
    if (structure && (!IsSideMark(*structure) || structure->leftSide)) structure.reset();
  } else if (StartsWith(rest, U"は")) {
    structure = StyleFor(rest.substr(1));
    if (!structure) structure = FontSize(rest.substr(1), /*stepNeeded=*/false);
    if (structure && (IsSideMark(*structure) || structure->kind == StructureKind::kWarichu)) {
      structure.reset();
    }
  }
  if (!structure) return result;
  result.kind = NoteKind::kNamedStructure;
  result.structure = *structure;
  result.named = named->inside;
  return result;
}

// 「Y」の注記付き終わり, 「Y」のルビ付き終わり (左に, if any, already taken off).
AozoraNote RubyRangeEnd(std::u32string_view note) {
  AozoraNote result;
  const auto reading = QuotedAtStart(note);
  if (!reading || reading->inside.empty() || !IsReadingNote(reading->rest, U"付き終わり")) {
    return result;
  }
  result.kind = NoteKind::kRubyRangeEnd;
  result.reading = reading->inside;
  return result;
}

}  // namespace

bool EndsRange(const Structure& ended, const Structure& open) {
  if (ended.kind == StructureKind::kFontSize && open.kind == StructureKind::kFontSize) {
    return (ended.step > 0) == (open.step > 0);
  }
  return ended == open;
}

namespace {

// The note as one of the kinds this reader shows; kUnknown when it is none of them.
AozoraNote ReadKnownNote(std::u32string_view note) {
  AozoraNote result;
  if (note.empty()) return result;
  if (note.front() == U'「') {
    result = NamedNote(note);
    if (result.kind == NoteKind::kUnknown) result = RubyRangeEnd(note);
    return result;
  }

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
  if (IsKaeriten(note) || IsOkurigana(note)) {
    const bool kaeriten = IsKaeriten(note);
    result.kind = NoteKind::kInsertedText;
    result.structure.kind = kaeriten ? StructureKind::kKaeriten : StructureKind::kOkurigana;
    result.insertedStart = kaeriten ? 0 : 1;
    result.insertedSize = kaeriten ? note.size() : note.size() - 2;
    return result;
  }
  if (note == U"改行") {
    result.kind = NoteKind::kNoteBreak;
    result.structure.kind = StructureKind::kNoteBreak;
    return result;
  }
  if (note == U"ページの左右中央") {
    result.kind = NoteKind::kBlockStart;
    result.structure = {.kind = StructureKind::kCentredPage, .block = true};
    return result;
  }
  if (note == U"注記付き" || note == U"左に注記付き" || note == U"ルビ付き" ||
      note == U"左にルビ付き") {
    result.kind = NoteKind::kRubyRangeStart;
    result.left = StartsWith(note, U"左に");
    return result;
  }
  if (StartsWith(note, U"左に「")) {
    result = RubyRangeEnd(note.substr(2));
    result.left = true;
    return result;
  }

  if (StartsWith(note, U"ここで") && EndsWith(note, U"終わり")) {
    const std::u32string_view words = note.substr(3, note.size() - 3 - 3);
    const struct {
      std::u32string_view word;
      StructureKind kind;
      int step;
    } kBlockEnds[] = {
        {U"字下げ", StructureKind::kIndent, 0},
        {U"地付き", StructureKind::kAlignEnd, 0},
        {U"字上げ", StructureKind::kAlignEnd, 0},
        {U"字詰め", StructureKind::kLineLength, 0},
        {U"大きな文字", StructureKind::kFontSize, 1},
        {U"小さな文字", StructureKind::kFontSize, -1},
        {U"罫囲み", StructureKind::kBox, 0},
        {U"横組み", StructureKind::kHorizontal, 0},
        {U"キャプション", StructureKind::kCaption, 0},
    };
    for (const auto& end : kBlockEnds) {
      if (words != end.word) continue;
      result.kind = NoteKind::kBlockEnd;
      result.structure = {.kind = end.kind, .step = end.step, .block = true};
      return result;
    }
    if (const auto structure = StyleFor(words)) {  // ここで太字終わり
      result.kind = NoteKind::kRangeEnd;
      result.structure = *structure;
    }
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
      result.kind = NoteKind::kBlockStart;
      result.structure.kind = StructureKind::kIndent;
      result.structure.indent = *indent;
      result.structure.wrapIndent = *wrapIndent;
      result.structure.block = true;
      return result;
    }
    std::optional<Structure> block = FootFor(words);
    if (!block) {
      if (const auto cells = Cells(words, U"字詰め"); cells && *cells > 0) {
        block = Structure{.kind = StructureKind::kLineLength, .cells = *cells};
      }
    }
    const auto style = StyleFor(words);
    if (!block && style && IsBlockStyle(style->kind)) block = style;
    if (block) {
      result.kind = NoteKind::kBlockStart;
      result.structure = *block;
      result.structure.block = true;
      return result;
    }
    if (style) {  // ここから太字
      result.kind = NoteKind::kRangeStart;
      result.structure = *style;
    }
    return result;
  }

  std::u32string_view words = note;
  if (StartsWith(words, U"天から")) words.remove_prefix(3);
  if (const auto cells = IndentCells(words)) {
    result.kind = NoteKind::kLineStructure;
    result.structure.kind = StructureKind::kIndent;
    result.structure.indent = *cells;
    result.structure.wrapIndent = *cells;
    return result;
  }
  if (const auto foot = FootFor(note)) {
    result.kind = NoteKind::kLineStructure;
    result.structure = *foot;
    return result;
  }
  if (EndsWith(note, U"終わり")) {
    const std::u32string_view ended = note.substr(0, note.size() - 3);
    auto structure = StyleFor(ended);
    if (!structure) structure = FontSize(ended, /*stepNeeded=*/false);
    if (structure) {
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

}  // namespace

AozoraNote ReadAozoraNote(std::u32string_view note) {
  AozoraNote result = ReadKnownNote(note);
  if (result.kind == NoteKind::kUnknown && IsEditorial(note)) result.kind = NoteKind::kEditorial;
  return result;
}

}  // namespace zelvane
