#include "input/aozora_reader.h"

#include <algorithm>

#include "input/aozora_notes.h"
#include "input/character_classes.h"
#include "input/shift_jis_encoder.h"

namespace zelvane {

// One piece of the current line, in order. Text pieces hold characters that stand side by side
// in the source, so that the column of each is known.
struct AozoraReader::Item {
  enum Kind : std::uint8_t { kText, kGaiji, kRuby, kRubyMark, kOpen, kClose, kPageBreak };
  Kind kind = kText;
  std::u32string text;   // kText; kGaiji: its character; kRuby: the base
  std::u32string extra;  // kGaiji: its description; kRuby: the reading
  SourcePosition at;
  int structure = -1;  // kOpen, kClose: index into structures_
  PageBreakKind pageBreak = PageBreakKind::kPage;
};

namespace {

constexpr std::size_t kNone = std::u32string_view::npos;
constexpr std::size_t kLongestLegendLines = 1000;
constexpr std::size_t kNamedLookBehind = 1 << 12;  // characters
constexpr std::size_t kLongestCarry = 16;          // ranges carried into the next line
constexpr char32_t kGeta = U'〓';
constexpr std::u32string_view kLegendMarker = U"【テキスト中に現れる記号について】";

std::string ToUtf8(std::u32string_view text) {
  std::string utf8;
  utf8.reserve(text.size() * 3);
  for (const char32_t c : text) AppendUtf8(c, utf8);
  return utf8;
}

SourcePosition Shifted(SourcePosition at, std::size_t columns) {
  at.column += columns;
  return at;
}

// For each ［ of text the ］ that closes it, counting brackets inside it; kNone for every other
// character and for a ［ its line leaves open. One pass, so that a line of many open ［ costs no
// more than its length.
std::vector<std::size_t> MatchBrackets(std::u32string_view text) {
  std::vector<std::size_t> close(text.size(), kNone);
  std::vector<std::size_t> open;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == U'［') {
      open.push_back(k);
    } else if (text[k] == U'］' && !open.empty()) {
      close[open.back()] = k;
      open.pop_back();
    }
  }
  return close;
}

bool StartsNote(std::u32string_view line, std::size_t at) {
  return at + 1 < line.size() && line[at] == U'［' && line[at + 1] == U'＃';
}

// The 》 that ends a reading starting at start (notes inside it skipped); kNone when another 《
// or the end of the line comes first.
std::size_t RubyEnd(std::u32string_view line, const std::vector<std::size_t>& brackets,
                    std::size_t start) {
  for (std::size_t k = start; k < line.size(); ++k) {
    if (StartsNote(line, k) && brackets[k] != kNone) {
      k = brackets[k];
      continue;
    }
    if (line[k] == U'》') return k;
    if (line[k] == U'《') return kNone;
  }
  return kNone;
}

// The composers ignore control characters other than tab, line feed and form feed, and 0x1A
// ends their text: such a character of a text in Unicode would cut it short, even inside a
// notation.
bool IsDroppedControl(char32_t c) { return c < 0x20 && c != '\t' && c != '\f'; }

// A rule of dashes, as those around the legend block.
bool IsRule(std::u32string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == U'　')) line.remove_suffix(1);
  if (line.size() < 10) return false;
  return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == '-' || c == U'－'; });
}

}  // namespace

AozoraReader::AozoraReader(TextEventSink& sink, ImportWarnings& warnings)
    : sink_(sink), warnings_(warnings) {}

AozoraReader::~AozoraReader() = default;

void AozoraReader::ReadLine(std::u32string_view line, std::uint64_t lineNumber,
                            std::uint64_t firstColumn, bool lineEnds) {
  if (legend_ == LegendState::kLooking) {
    if (lineNumber > kLegendStartLines) {
      legend_ = LegendState::kDone;
    } else if (lineEnds && IsRule(line)) {
      legend_ = LegendState::kInside;
      held_.push_back({std::u32string(line), lineNumber});
      heldCharacters_ = line.size();
      return;
    }
  } else if (legend_ == LegendState::kInside) {
    if (lineEnds) {
      held_.push_back({std::u32string(line), lineNumber});
      heldCharacters_ += line.size();
      if (line.find(kLegendMarker) != kNone) heldMarker_ = true;
      if (IsRule(line) && heldMarker_) {
        held_.clear();
        held_.shrink_to_fit();
        legend_ = LegendState::kDone;
        return;
      }
      if (!IsRule(line) && heldCharacters_ <= kLongestLegend &&
          held_.size() <= kLongestLegendLines) {
        return;
      }
      ReplayLegend();
      return;
    }
    ReplayLegend();
  }
  ReadBodyLine(line, lineNumber, firstColumn, lineEnds);
}

void AozoraReader::ReplayLegend() {
  legend_ = LegendState::kDone;
  std::vector<HeldLine> lines;
  lines.swap(held_);
  for (const HeldLine& line : lines) ReadBodyLine(line.text, line.lineNumber, 1, true);
}

void AozoraReader::Finish() {
  if (legend_ == LegendState::kInside) ReplayLegend();
  if (blockIndentOpen_) {
    sink_.Close(blockIndent_);
    blockIndentOpen_ = false;
  }
}

void AozoraReader::ReadBodyLine(std::u32string_view line, std::uint64_t lineNumber,
                                std::uint64_t firstColumn, bool lineEnds) {
  // Ranges still open at the end of the last line go on from the start of this one.
  for (const Structure& carried : carriedRanges_) {
    const int id = AddStructure(carried);
    Item open;
    open.kind = Item::kOpen;
    open.structure = id;
    items_.push_back(std::move(open));
    openRanges_.push_back(id);
  }
  carriedRanges_.clear();

  const auto at = [&](std::size_t i) { return SourcePosition{lineNumber, firstColumn + i}; };
  const std::vector<std::size_t> brackets = MatchBrackets(line);
  std::size_t i = 0;
  while (i < line.size()) {
    const char32_t c = line[i];
    if (c == U'※' && StartsNote(line, i + 1)) {
      const std::size_t end = brackets[i + 1];
      if (end != kNone) {
        AddGaiji(line.substr(i + 3, end - i - 3), at(i));
        i = end + 1;
        continue;
      }
    }
    if (StartsNote(line, i)) {
      const std::size_t end = brackets[i];
      if (end != kNone) {
        AddNote(line.substr(i + 2, end - i - 2), at(i));
        i = end + 1;
        continue;
      }
    }
    if (c == U'｜') {
      AddRubyMark(at(i));
      ++i;
      continue;
    }
    if (c == U'《') {
      const std::size_t close = RubyEnd(line, brackets, i + 1);
      if (close != kNone && close > i + 1) {
        const std::u32string_view written = line.substr(i + 1, close - i - 1);
        std::u32string reading = ResolveNotes(written, at(i + 1), /*warn=*/false);
        if (!reading.empty() && AddRuby(reading)) {
          if (written.find(U'※') != kNone) ResolveNotes(written, at(i + 1), /*warn=*/true);
          i = close + 1;
          continue;
        }
        if (!reading.empty()) {
          warnings_.Add(at(i), [&] {
            return "《" + ToUtf8(reading) + "》 has no base text before it; kept as text";
          });
        }
      }
      AddText(c, at(i));
      ++i;
      continue;
    }
    if (c == U'\f') {
      Item pageBreak;
      pageBreak.kind = Item::kPageBreak;
      items_.push_back(std::move(pageBreak));
      ++i;
      continue;
    }
    if (!IsDroppedControl(c)) AddText(c, at(i));
    ++i;
  }
  FlushLine(lineEnds);
}

void AozoraReader::AddText(char32_t c, SourcePosition at) {
  lineHasContent_ = true;
  if (!items_.empty()) {
    Item& last = items_.back();
    if (last.kind == Item::kText && last.at.line == at.line &&
        last.at.column + last.text.size() == at.column) {
      last.text += c;
      return;
    }
  }
  Item item;
  item.kind = Item::kText;
  item.text = std::u32string(1, c);
  item.at = at;
  items_.push_back(std::move(item));
}

void AozoraReader::AddGaiji(std::u32string_view note, SourcePosition at) {
  lineHasContent_ = true;
  GaijiCharacter gaiji = gaiji_.Read(note);
  if (gaiji.character.empty()) {
    warnings_.Add(at, [&] {
      return "※［＃" + ToUtf8(note) + "］ gives no character code; written as 〓";
    });
  }
  Item item;
  item.kind = Item::kGaiji;
  item.text = std::move(gaiji.character);
  item.extra = std::move(gaiji.description);
  item.at = at;
  items_.push_back(std::move(item));
}

void AozoraReader::AddRubyMark(SourcePosition at) {
  lineHasContent_ = true;
  // Only the last ｜ starts a base: an earlier one that began none is a character of the text.
  for (auto it = items_.rbegin(); rubyMarkPending_ && it != items_.rend(); ++it) {
    if (it->kind == Item::kRubyMark) {
      it->kind = Item::kText;
      it->text = U"｜";
      break;
    }
  }
  rubyMarkPending_ = true;
  Item mark;
  mark.kind = Item::kRubyMark;
  mark.at = at;
  items_.push_back(std::move(mark));
}

bool AozoraReader::AddRuby(std::u32string reading) {
  Item ruby;
  ruby.kind = Item::kRuby;
  ruby.extra = std::move(reading);

  std::size_t mark = kNone;
  for (std::size_t k = items_.size(); rubyMarkPending_ && k-- > 0;) {
    if (items_[k].kind == Item::kRubyMark) {
      mark = k;
      break;
    }
  }
  if (mark != kNone) {
    // ｜base《reading》: the base is every character after the ｜; notes between stay before it.
    std::vector<Item> others;
    for (std::size_t k = mark + 1; k < items_.size(); ++k) {
      Item& item = items_[k];
      if (item.kind == Item::kText || item.kind == Item::kGaiji) {
        if (ruby.text.empty()) ruby.at = item.at;
        ruby.text += item.kind == Item::kGaiji && item.text.empty() ? std::u32string(1, kGeta)
                                                                    : item.text;
      } else {
        others.push_back(std::move(item));
      }
    }
    if (ruby.text.empty()) return false;
    rubyMarkPending_ = false;
    items_.resize(mark);
    for (Item& item : others) items_.push_back(std::move(item));
    items_.push_back(std::move(ruby));
    return true;
  }

  // Without ｜: the run of kanji (a character written as a note counting as one) right before
  // 《, else the run of the class of the character right before it.
  std::size_t startItem = items_.size();
  std::size_t startOffset = 0;
  for (std::size_t k = items_.size(); k-- > 0;) {
    const Item& item = items_[k];
    if (item.kind == Item::kGaiji) {
      startItem = k;
      continue;
    }
    if (item.kind != Item::kText) break;
    std::size_t run = item.text.size();
    while (run > 0 && IsBaseKanji(item.text[run - 1])) --run;
    if (run == item.text.size()) break;
    startItem = k;
    startOffset = run;
    if (run > 0) break;
  }
  if (startItem == items_.size()) {
    std::uint8_t classes = 0xFF;
    for (std::size_t k = items_.size(); k-- > 0;) {
      const Item& item = items_[k];
      if (item.kind != Item::kText) break;
      std::size_t run = item.text.size();
      while (run > 0 && (BaseClassesOf(item.text[run - 1]) & classes) != 0) {
        classes &= BaseClassesOf(item.text[run - 1]);
        --run;
      }
      if (run == item.text.size()) break;
      startItem = k;
      startOffset = run;
      if (run > 0) break;
    }
  }
  if (startItem == items_.size()) return false;
  ruby.at = Shifted(items_[startItem].at, startOffset);
  for (std::size_t k = startItem; k < items_.size(); ++k) {
    const Item& item = items_[k];
    if (item.kind == Item::kGaiji) {
      ruby.text += item.text.empty() ? std::u32string(1, kGeta) : item.text;
    } else {
      ruby.text += std::u32string_view(item.text).substr(k == startItem ? startOffset : 0);
    }
  }
  if (startOffset > 0) {
    items_[startItem].text.resize(startOffset);
    items_.resize(startItem + 1);
  } else {
    items_.resize(startItem);
  }
  items_.push_back(std::move(ruby));
  return true;
}

std::u32string AozoraReader::ResolveNotes(std::u32string_view text, SourcePosition at, bool warn) {
  std::u32string resolved;
  const std::vector<std::size_t> brackets = MatchBrackets(text);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'※' && StartsNote(text, i + 1)) {
      const std::size_t end = brackets[i + 1];
      if (end != kNone) {
        const std::u32string_view note = text.substr(i + 3, end - i - 3);
        const GaijiCharacter gaiji = gaiji_.Read(note);
        if (gaiji.character.empty()) {
          resolved += kGeta;
          if (warn) {
            warnings_.Add(Shifted(at, i), [&] {
              return "※［＃" + ToUtf8(note) + "］ gives no character code; written as 〓";
            });
          }
        } else {
          resolved += gaiji.character;
        }
        i = end + 1;
        continue;
      }
    }
    if (StartsNote(text, i)) {
      const std::size_t end = brackets[i];
      if (end != kNone) {
        i = end + 1;
        continue;
      }
    }
    if (!IsDroppedControl(text[i])) resolved += text[i];
    ++i;
  }
  return resolved;
}

int AozoraReader::AddStructure(const Structure& structure) {
  structures_.push_back(structure);
  return static_cast<int>(structures_.size() - 1);
}

void AozoraReader::AddNote(std::u32string_view note, SourcePosition at) {
  lineHasNote_ = true;
  const AozoraNote read = ReadAozoraNote(note);
  std::vector<BlockEvent>& blockEvents = lineHasContent_ ? blockAfter_ : blockBefore_;
  switch (read.kind) {
    case NoteKind::kIgnored:
      return;
    case NoteKind::kPageBreak: {
      Item pageBreak;
      pageBreak.kind = Item::kPageBreak;
      pageBreak.pageBreak = read.pageBreak;
      items_.push_back(std::move(pageBreak));
      return;
    }
    case NoteKind::kNamedStructure:
      AddNamedStructure(read.structure, ResolveNotes(read.named, at, /*warn=*/false));
      return;
    case NoteKind::kRangeStart:
    case NoteKind::kLineIndent: {
      Item open;
      open.kind = Item::kOpen;
      open.structure = AddStructure(read.structure);
      if (read.kind == NoteKind::kRangeStart) openRanges_.push_back(open.structure);
      items_.push_back(std::move(open));
      return;
    }
    case NoteKind::kRangeEnd:
      for (std::size_t k = openRanges_.size(); k-- > 0;) {
        if (structures_[openRanges_[k]] == read.structure) {
          Item close;
          close.kind = Item::kClose;
          close.structure = openRanges_[k];
          items_.push_back(std::move(close));
          openRanges_.erase(openRanges_.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
      }
      return;
    case NoteKind::kBlockIndentStart:
      if (blockIndentOpen_) blockEvents.push_back({false, blockIndent_});
      blockEvents.push_back({true, read.structure});
      blockIndent_ = read.structure;
      blockIndentOpen_ = true;
      return;
    case NoteKind::kBlockIndentEnd:
      if (blockIndentOpen_) blockEvents.push_back({false, blockIndent_});
      blockIndentOpen_ = false;
      return;
  }
}

// 「named」 names the last text of the line that reads so: the structure opens before it and
// closes after it. A boundary inside a ruby base or a character written as a note takes it whole.
void AozoraReader::AddNamedStructure(const Structure& structure, std::u32string_view named) {
  if (named.empty()) return;
  // The text is looked for among the last kNamedLookBehind characters of the line or so.
  std::size_t first = items_.size();
  for (std::size_t seen = 0; first > 0 && seen < named.size() + kNamedLookBehind;) {
    --first;
    seen += items_[first].text.size();
  }
  std::u32string flat;
  std::vector<std::pair<std::size_t, std::size_t>> where;  // item and offset of each character
  for (std::size_t k = first; k < items_.size(); ++k) {
    const Item& item = items_[k];
    if (item.kind != Item::kText && item.kind != Item::kGaiji && item.kind != Item::kRuby) continue;
    const std::u32string_view shown =
        item.kind == Item::kGaiji && item.text.empty() ? U"〓" : std::u32string_view(item.text);
    for (std::size_t offset = 0; offset < shown.size(); ++offset) {
      flat += shown[offset];
      where.emplace_back(k, offset);
    }
  }
  const std::size_t found = flat.rfind(named);
  if (found == kNone) return;
  const auto [startItem, startOffset] = where[found];
  const auto [endItem, endOffset] = where[found + named.size() - 1];

  const auto split = [&](std::size_t k, std::size_t offset) {
    Item rest;
    rest.kind = Item::kText;
    rest.text = items_[k].text.substr(offset);
    rest.at = Shifted(items_[k].at, offset);
    items_[k].text.resize(offset);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(k + 1), std::move(rest));
  };
  const int id = AddStructure(structure);
  if (items_[endItem].kind == Item::kText && endOffset + 1 < items_[endItem].text.size()) {
    split(endItem, endOffset + 1);
  }
  Item close;
  close.kind = Item::kClose;
  close.structure = id;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(endItem + 1), std::move(close));
  std::size_t openAt = startItem;
  if (items_[startItem].kind == Item::kText && startOffset > 0) {
    split(startItem, startOffset);
    openAt = startItem + 1;
  }
  Item open;
  open.kind = Item::kOpen;
  open.structure = id;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(openAt), std::move(open));
}

// Hands the line to the sink. Structures open lazily, right before the first text inside them,
// so that none is empty; one closed while others opened after it are still open closes them
// first and opens them again after it, so that every Close ends the innermost open structure.
void AozoraReader::FlushLine(bool lineEnds) {
  for (const BlockEvent& event : blockBefore_) {
    if (event.open) {
      sink_.Open(event.structure);
    } else {
      sink_.Close(event.structure);
    }
  }

  std::vector<int> open;  // structures open in the line, innermost last
  std::size_t shown = 0;  // how many of them, from the outermost, the sink has been told of
  const auto showOpen = [&] {
    for (; shown < open.size(); ++shown) sink_.Open(structures_[open[shown]]);
  };
  const auto closeShown = [&](std::size_t from) {
    while (shown > from) sink_.Close(structures_[open[--shown]]);
  };
  for (const Item& item : items_) {
    switch (item.kind) {
      case Item::kText:
        showOpen();
        sink_.Text(ToUtf8(item.text), item.at);
        break;
      case Item::kRubyMark:
        showOpen();
        sink_.Text(ToUtf8(U"｜"), item.at);
        break;
      case Item::kGaiji:
        showOpen();
        sink_.Gaiji(ToUtf8(item.text), ToUtf8(item.extra), item.at);
        break;
      case Item::kRuby:
        showOpen();
        sink_.Ruby(ToUtf8(item.text), ToUtf8(item.extra), item.at);
        break;
      case Item::kOpen:
        open.push_back(item.structure);
        break;
      case Item::kClose: {
        std::size_t k = open.size();
        while (k > 0 && open[k - 1] != item.structure) --k;
        if (k == 0) break;
        closeShown(k - 1);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(k - 1));
        break;
      }
      case Item::kPageBreak:
        closeShown(0);
        sink_.PageBreak(item.pageBreak);
        break;
    }
  }
  closeShown(0);
  const std::size_t carried = std::min(openRanges_.size(), kLongestCarry);
  for (std::size_t k = openRanges_.size() - carried; k < openRanges_.size(); ++k) {
    carriedRanges_.push_back(structures_[openRanges_[k]]);
  }

  if (lineEnds && !(lineHasNote_ && !lineHasContent_)) sink_.LineEnd();
  for (const BlockEvent& event : blockAfter_) {
    if (event.open) {
      sink_.Open(event.structure);
    } else {
      sink_.Close(event.structure);
    }
  }

  items_.clear();
  structures_.clear();
  openRanges_.clear();
  blockBefore_.clear();
  blockAfter_.clear();
  lineHasNote_ = false;
  lineHasContent_ = false;
  rubyMarkPending_ = false;
}

}  // namespace zelvane
