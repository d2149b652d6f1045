#include "input/aozora_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "input/aozora_accents.h"
#include "input/aozora_images.h"
#include "input/aozora_notes.h"
#include "input/character_classes.h"
#include "input/shift_jis_encoder.h"
#include "input/utf8_bytes.h"
#include "platform/translation.h"

namespace zelvane {

// One piece of the current line, in order. Text pieces hold characters that stand side by side
// in the source, so that the column of each is known.
struct AozoraReader::Item {
  enum Kind : std::uint8_t {
    kText,
    kGaiji,
    kRuby,
    kRubyMark,
    kOpen,
    kClose,
    kPageBreak,
    kImage,
    kAccent,         // accented letters of 〔…〕, in arena_
    kRubyRangeMark,  // 注記付き: where the base of furigana named at its end starts
    kNoteBreak,      // 改行 inside a 割り注
  };
  Kind kind = kText;
  // The text, as bytes of the line (kText, kRubyMark) or of arena_ (kGaiji: its character;
  // kRuby: the base), and its characters (none for kRubyMark and for a kGaiji without code).
  std::size_t begin = 0;
  std::size_t size = 0;
  std::size_t characters = 0;
  // kGaiji: its description; kRuby: the reading. Bytes of arena_.
  std::size_t extraBegin = 0;
  std::size_t extraSize = 0;
  // kRuby: the reading on the left, when it has one. Bytes of arena_.
  std::size_t leftBegin = 0;
  std::size_t leftSize = 0;
  SourcePosition at;
  int structure = -1;     // kOpen, kClose: index into structures_; kImage: into images_
  bool fromNote = false;  // kText: a note's own characters (返り点), which a named text skips

  // An item that holds no text: an open, a close, a mark.
  static Item Holding(Kind kind, int structure = -1) {
    Item item;
    item.kind = kind;
    item.structure = structure;
    return item;
  }
  PageBreakKind pageBreak = PageBreakKind::kPage;
};

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kLongestLegendLines = 1000;
constexpr std::size_t kNamedLookBehind = 1 << 12;  // characters
constexpr std::size_t kLongestCarry = 16;          // ranges carried into the next line
constexpr std::string_view kGeta = "〓";
constexpr std::string_view kLegendMarker = "【テキスト中に現れる記号について】";
constexpr std::string_view kNoteMark = "※";
constexpr std::string_view kSquareOpen = "［";
constexpr std::string_view kSquareClose = "］";
constexpr std::string_view kSharp = "＃";
constexpr std::string_view kRubyMarkText = "｜";
constexpr std::string_view kReadingOpen = "《";
constexpr std::string_view kReadingClose = "》";
constexpr std::string_view kAccentOpen = "〔";
constexpr std::string_view kAccentClose = "〕";
constexpr std::size_t kNoteOpenCharacters = 2;  // ［＃

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

constexpr std::uint64_t kHighBits = kEveryByte * 0x80;

std::uint64_t Load(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// 0x80 at each zero byte of word, 0 elsewhere.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = kEveryByte * 0x7F;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// 0x80 at each continuation byte (10xxxxxx) of word.
constexpr std::uint64_t ContinuationBytes(std::uint64_t word) {
  return word & ~(word << 1) & kHighBits;
}

std::size_t CountMarks(std::uint64_t marks) {
  return static_cast<std::size_t>(((marks >> 7) * kEveryByte) >> 56);
}

unsigned CountBits16(unsigned bits) {
  bits = bits - ((bits >> 1) & 0x5555);
  bits = (bits & 0x3333) + ((bits >> 2) & 0x3333);
  bits = (bits + (bits >> 4)) & 0x0F0F;
  return (bits + (bits >> 8)) & 0x1F;
}

std::size_t CountCharacters(std::string_view utf8) {
  // Every byte but the continuation bytes (10xxxxxx) starts a character.
  std::size_t continuations = 0;
  std::size_t at = 0;
  for (; at + 8 <= utf8.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, utf8.data() + at, sizeof word);
    continuations += CountMarks(ContinuationBytes(word));
  }
  for (; at < utf8.size(); ++at) continuations += IsContinuation(utf8[at]) ? 1 : 0;
  return utf8.size() - continuations;
}

// The characters of text (which holds characters) before offset, counted on the shorter side.
std::size_t CharactersBefore(std::string_view text, std::size_t characters, std::size_t offset) {
  if (offset <= text.size() / 2) return CountCharacters(text.substr(0, offset));
  return characters - CountCharacters(text.substr(offset));
}

// Where the character that ends at text[end] starts.
std::size_t PreviousCharacter(std::string_view text, std::size_t end) {
  std::size_t at = end - 1;
  while (at > 0 && IsContinuation(text[at])) --at;
  return at;
}

void AppendUtf32(std::u32string_view text, std::string& out) {
  for (const char32_t c : text) AppendUtf8(c, out);
}

void ToUtf32(std::string_view utf8, std::u32string& out) {
  out.clear();
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = Utf8LengthAt(utf8, at);
    out += CodePointAt(utf8, at, length);
    at += length;
  }
}

// True when text holds what at offset at (a whole UTF-8 sequence matches only where a character
// starts).
bool At(std::string_view text, std::size_t at, std::string_view what) {
  if (at > text.size() || text.size() - at < what.size()) return false;
  for (std::size_t k = 0; k < what.size(); ++k) {
    if (text[at + k] != what[k]) return false;
  }
  return true;
}

// text.rfind(what) for a what of at least one byte: the places that end with what's last byte
// are found many bytes at a time (rfind compares the whole at every place).
std::size_t LastMatch(std::string_view text, std::string_view what) {
  if (what.size() > text.size()) return kNone;
  const std::size_t tail = what.size() - 1;
  std::size_t size = text.size();  // what must end before this
  while (size > tail) {
    const void* found = memrchr(text.data() + tail, what.back(), size - tail);
    if (found == nullptr) return kNone;
    const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    if (std::memcmp(text.data() + end - tail, what.data(), tail) == 0) return end - tail;
    size = end;
  }
  return kNone;
}

// written.find(what) != npos, without a call for a text of a few bytes.
bool Holds(std::string_view text, std::string_view what) {
  for (std::size_t at = 0; at + what.size() <= text.size(); ++at) {
    if (text[at] == what[0] && At(text, at, what)) return true;
  }
  return false;
}

bool StartsNote(std::string_view text, std::size_t at) {
  return At(text, at, kSquareOpen) && At(text, at + kSquareOpen.size(), kSharp);
}

// For each ［ of text the ］ that closes it, counting brackets inside it, in the order of the ［.
// One pass, so that a line of many open ［ costs no more than its length.
void MatchBrackets(std::string_view text, std::vector<AozoraReader::BracketPair>& pairs,
                   std::vector<std::size_t>& open) {
  pairs.clear();
  open.clear();
  const char* const data = text.data();
  std::size_t at = 0;
  while (at < text.size()) {
    const void* found = std::memchr(data + at, kSquareOpen[0], text.size() - at);
    if (found == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    if (At(text, at, kSquareOpen)) {
      open.push_back(pairs.size());
      pairs.push_back({at, kNone});
    } else if (At(text, at, kSquareClose) && !open.empty()) {
      pairs[open.back()].close = at;
      open.pop_back();
    }
    ++at;
  }
}

std::size_t CloseIn(const std::vector<AozoraReader::BracketPair>& pairs, std::size_t open) {
  const auto it = std::lower_bound(
      pairs.begin(), pairs.end(), open,
      [](const AozoraReader::BracketPair& pair, std::size_t at) { return pair.open < at; });
  return it != pairs.end() && it->open == open ? it->close : kNone;
}

// A note that starts at text[at]: ※［＃words］, a character written as a note (gaiji), or
// ［＃words］. next is the byte after its ］.
struct FoundNote {
  std::string_view words;
  std::size_t next = 0;
  bool gaiji = false;
};

// The note at text[at], its ］ found by closeOf (given the ［); nothing when no note starts there
// or it never closes.
template <class CloseOf>
std::optional<FoundNote> NoteAt(std::string_view text, std::size_t at, CloseOf closeOf) {
  const bool gaiji = At(text, at, kNoteMark) && StartsNote(text, at + kNoteMark.size());
  if (!gaiji && !StartsNote(text, at)) return std::nullopt;
  const std::size_t open = gaiji ? at + kNoteMark.size() : at;
  const std::size_t close = closeOf(open);
  if (close == kNone) return std::nullopt;
  const std::size_t start = open + kSquareOpen.size() + kSharp.size();
  return FoundNote{text.substr(start, close - start), close + kSquareClose.size(), gaiji};
}

// The composers ignore control characters other than tab, line feed and form feed, and 0x1A
// ends their text: such a character of a text in Unicode would cut it short, even inside a
// notation.
bool IsDroppedControl(unsigned char c) {
  return c < 0x20 && c != '\t' && c != '\f';
}

// A rule of dashes, as those around the legend block.
bool IsRule(std::string_view line) {
  constexpr std::string_view kWideSpace = "\u3000";
  for (;;) {
    if (!line.empty() && line.back() == ' ') {
      line.remove_suffix(1);
    } else if (line.size() >= kWideSpace.size() &&
               line.substr(line.size() - kWideSpace.size()) == kWideSpace) {
      line.remove_suffix(kWideSpace.size());
    } else {
      break;
    }
  }
  constexpr std::string_view kWideDash = "－";
  std::size_t characters = 0;
  for (std::size_t at = 0; at < line.size(); ++characters) {
    if (line[at] == '-') {
      ++at;
    } else if (At(line, at, kWideDash)) {
      at += kWideDash.size();
    } else {
      return false;
    }
  }
  return characters >= 10;
}

// Whether the three bytes at bytes are ※, ［, ｜, 《 or 〔.
bool EndsSpecial(const char* bytes) {
  const auto byte = [&](int k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]));
  };
  switch (byte(0) << 16 | byte(1) << 8 | byte(2)) {
    case 0xE280BB:  // ※
    case 0xEFBCBB:  // ［
    case 0xEFBD9C:  // ｜
    case 0xE3808A:  // 《
    case 0xE38094:  // 〔
      return true;
    default: return false;
  }
}

struct Run {
  std::size_t end;
  std::size_t characters;
};

// Where a run of text starting at from ends, and its characters: it ends at a control character
// other than tab, or at a ※ (E2 80 BB), ［ (EF BC BB), ｜ (EF BD 9C), 《 (E3 80 8A) or 〔 (E3 80
// 94). Those are found by their last two bytes, which are rare together in Japanese text, many
// bytes at a time; a run's bytes are nearly all of a text's.
Run RunEnd(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  // Where the run ends if what the byte at candidate ends stops it.
  const auto stopAt = [&](std::size_t candidate) {
    const auto c = static_cast<unsigned char>(data[candidate]);
    if (c < 0x20) return c == '\t' ? kNone : candidate;
    if (candidate >= from + 2 && EndsSpecial(data + candidate - 2)) return candidate - 2;
    return kNone;
  };
  std::size_t at = from;
  std::size_t continuations = 0;  // of the bytes before at
  // The run ends at end: its characters are its bytes but the continuation bytes.
  const auto ending = [&](std::size_t end) {
    if (end >= at) {
      continuations += (end - at) - CountCharacters(text.substr(at, end - at));
    } else {
      continuations -= (at - end) - CountCharacters(text.substr(end, at - end));
    }
    return Run{end, end - from - continuations};
  };
#if defined(__SSE2__)
  const auto splat = [](int byte) { return _mm_set1_epi8(static_cast<char>(byte)); };
  const __m128i controlTop = splat(0x1F);
  for (; at + 16 <= size; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    // The byte before each (a zero before the text's first).
    const __m128i before = at > 0 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at - 1))
                                  : _mm_slli_si128(block, 1);
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(block, controlTop), controlTop);
    const __m128i afterZero = _mm_cmpeq_epi8(before, splat(0x80));  // ※ and 《
    const __m128i noteOrSquare =
        _mm_and_si128(_mm_cmpeq_epi8(block, splat(0xBB)),
                      _mm_or_si128(afterZero, _mm_cmpeq_epi8(before, splat(0xBC))));
    const __m128i bar =
        _mm_and_si128(_mm_cmpeq_epi8(block, splat(0x9C)), _mm_cmpeq_epi8(before, splat(0xBD)));
    const __m128i open = _mm_and_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, splat(0x8A)), _mm_cmpeq_epi8(block, splat(0x94))),
        afterZero);
    auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(control, noteOrSquare), _mm_or_si128(bar, open))));
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t end = stopAt(at + static_cast<std::size_t>(std::countr_zero(candidates)));
      if (end != kNone) return ending(end);
    }
    // Continuation bytes are those below 0xC0 as signed bytes below -64.
    continuations +=
        CountBits16(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, splat(0xC0)))));
  }
#endif
  for (; at + 8 <= size; at += 8) {
    const std::uint64_t word = Load(data + at);
    std::uint64_t candidates =
        ZeroBytes(word & (kEveryByte * 0xE0)) | ZeroBytes(word ^ (kEveryByte * 0xBB)) |
        ZeroBytes(word ^ (kEveryByte * 0x9C)) | ZeroBytes(word ^ (kEveryByte * 0x8A)) |
        ZeroBytes(word ^ (kEveryByte * 0x94));
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t end =
          stopAt(at + static_cast<std::size_t>(std::countr_zero(candidates)) / 8);
      if (end != kNone) return ending(end);
    }
    continuations += CountMarks(ContinuationBytes(word));
  }
  for (std::size_t k = at; k < size; ++k) {
    const auto c = static_cast<unsigned char>(data[k]);
    if (c < 0x20 || c == 0xBB || c == 0x9C || c == 0x8A || c == 0x94) {
      if (const std::size_t end = stopAt(k); end != kNone) return ending(end);
    }
  }
  return ending(size);
}

SourcePosition Shifted(SourcePosition at, std::size_t columns) {
  at.column += columns;
  return at;
}

}  // namespace

AozoraReader::AozoraReader(TextEventSink& sink, ImportWarnings& warnings)
    : sink_(sink), warnings_(warnings) {}

AozoraReader::~AozoraReader() = default;

void AozoraReader::ReadLine(std::u32string_view line, std::uint64_t lineNumber,
                            std::uint64_t firstColumn, bool lineEnds) {
  std::string utf8 = std::move(utf8Line_);
  utf8.clear();
  AppendUtf32(line, utf8);
  ReadLine(std::string_view(utf8), lineNumber, firstColumn, lineEnds);
  utf8Line_ = std::move(utf8);
}

void AozoraReader::ReadLine(std::string_view line, std::uint64_t lineNumber,
                            std::uint64_t firstColumn, bool lineEnds) {
  if (legend_ == LegendState::kLooking) {
    if (lineNumber > kLegendStartLines) {
      legend_ = LegendState::kDone;
    } else if (lineEnds && IsRule(line)) {
      legend_ = LegendState::kInside;
      held_.push_back({std::string(line), lineNumber});
      heldCharacters_ = CountCharacters(line);
      return;
    }
  } else if (legend_ == LegendState::kInside) {
    if (lineEnds) {
      held_.push_back({std::string(line), lineNumber});
      heldCharacters_ += CountCharacters(line);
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
  while (!openBlocks_.empty()) {
    sink_.Close(openBlocks_.back());
    openBlocks_.pop_back();
  }
}

std::string_view AozoraReader::TextOf(const Item& item) const {
  const bool inArena =
      item.kind == Item::kGaiji || item.kind == Item::kRuby || item.kind == Item::kAccent;
  return std::string_view(inArena ? std::string_view(arena_) : line_).substr(item.begin, item.size);
}

std::size_t AozoraReader::CloseOf(std::size_t open) {
  // A note's ］ is near its ［: looked for from there, as long as that costs no more than a pass
  // over the whole line would; after that the line's brackets are matched in one pass.
  if (!bracketsFound_ && bracketsScanned_ <= 2 * line_.size()) {
    const std::string_view line = line_;
    std::size_t depth = 1;
    std::size_t k = open + kSquareOpen.size();
    std::size_t close = kNone;
    for (; k + 3 <= line.size(); ++k) {
      if (line[k + 2] != kSquareOpen[2] && line[k + 2] != kSquareClose[2]) continue;
      if (At(line, k, kSquareOpen)) {
        ++depth;
      } else if (At(line, k, kSquareClose) && --depth == 0) {
        close = k;
        break;
      }
    }
    bracketsScanned_ += k - open;
    return close;
  }
  if (!bracketsFound_) {
    MatchBrackets(line_, brackets_, openBrackets_);
    bracketsFound_ = true;
  }
  return CloseIn(brackets_, open);
}

// The 》 that ends a reading starting at start (notes inside it skipped); kNone when another 《
// or the end of the line comes first.
std::size_t AozoraReader::RubyEnd(std::size_t start) {
  const std::string_view line = line_;
  for (std::size_t k = start; k < line.size();) {
    const auto c = static_cast<unsigned char>(line[k]);
    if (c != 0xE3 && c != 0xEF) {  // the leads of 《 and 》, and of ［
      ++k;
      continue;
    }
    if (StartsNote(line, k)) {
      if (const std::size_t close = CloseOf(k); close != kNone) {
        k = close + kSquareClose.size();
        continue;
      }
    }
    if (At(line, k, kReadingClose)) return k;
    if (At(line, k, kReadingOpen)) return kNone;
    ++k;
  }
  return kNone;
}

void AozoraReader::ReadBodyLine(std::string_view line, std::uint64_t lineNumber,
                                std::uint64_t firstColumn, bool lineEnds) {
  line_ = line;
  bracketsFound_ = false;
  bracketsScanned_ = 0;
  arena_.clear();
  // Ranges still open at the end of the last line go on from the start of this one.
  for (const Structure& carried : carriedRanges_) {
    if (carried.kind == StructureKind::kWarichu) lineHasSplitNote_ = true;
    const int id = AddStructure(carried);
    items_.push_back(Item::Holding(Item::kOpen, id));
    openRanges_.push_back(id);
  }
  carriedRanges_.clear();

  const auto at = [&](std::size_t column) {
    return SourcePosition{lineNumber, firstColumn + column};
  };
  const auto* const bytes = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t size = line.size();
  std::size_t i = 0;
  std::size_t column = 0;  // characters before i
  const auto advanceTo = [&](std::size_t to) {
    column += CountCharacters(line.substr(i, to - i));
    i = to;
  };
  while (i < size) {
    // A run of text: up to a control character or a ※, ［, ｜ or 《.
    const std::size_t runStart = i;
    const Run run = RunEnd(line, i);
    i = run.end;
    const std::size_t runCharacters = run.characters;
    column += runCharacters;
    if (i > runStart) AddText(runStart, i - runStart, runCharacters, at(column - runCharacters));
    if (i >= size) break;

    if (const auto note = NoteAt(line, i, [&](std::size_t open) { return CloseOf(open); })) {
      if (note->gaiji) {
        AddGaiji(note->words, at(column));
      } else {
        AddNote(note->words, at(column));
      }
      advanceTo(note->next);
      continue;
    }
    if (At(line, i, kRubyMarkText)) {
      AddRubyMark(i, at(column));
      i += kRubyMarkText.size();
      ++column;
      continue;
    }
    if (At(line, i, kReadingOpen)) {
      const std::size_t start = i + kReadingOpen.size();
      const std::size_t close = RubyEnd(start);
      if (close != kNone && close > start) {
        const std::string_view written = line.substr(start, close - start);
        const std::size_t readingBegin = arena_.size();
        const bool notes = ResolveNotes(written, at(column + 1), /*warn=*/false, arena_);
        const std::size_t readingSize = arena_.size() - readingBegin;
        if (readingSize > 0 && AddRuby(readingBegin, readingSize)) {
          if (notes && Holds(written, kNoteMark)) {
            unused_.clear();
            ResolveNotes(written, at(column + 1), /*warn=*/true, unused_);
          }
          advanceTo(close + kReadingClose.size());
          continue;
        }
        if (readingSize > 0) {
          warnings_.Add(at(column), [&] {
            return Tr("《{}》 has no base text before it; kept as text",
                      {arena_.substr(readingBegin, readingSize)});
          });
        }
      }
      AddText(i, kReadingOpen.size(), 1, at(column));
      i += kReadingOpen.size();
      ++column;
      continue;
    }
    if (At(line, i, kAccentOpen)) {
      const std::size_t close = line.find(kAccentClose, i + kAccentOpen.size());
      if (close != kNone && AddAccents(i + kAccentOpen.size(), close, at(column))) {
        advanceTo(close + kAccentClose.size());
        continue;
      }
    }
    const std::size_t length = Utf8LengthAt(line, i);
    if (bytes[i] == '\f') {
      Item pageBreak;
      pageBreak.kind = Item::kPageBreak;
      items_.push_back(pageBreak);
    } else if (!IsDroppedControl(bytes[i])) {
      AddText(i, length, 1, at(column));
    }
    i += length;
    ++column;
  }
  FlushLine(lineEnds);
}

void AozoraReader::AddText(std::size_t begin, std::size_t size, std::size_t characters,
                           SourcePosition at) {
  lineHasContent_ = true;
  if (!items_.empty()) {
    Item& last = items_.back();
    // Side by side in the source: the bytes follow on too.
    if (last.kind == Item::kText && last.at.line == at.line &&
        last.at.column + last.characters == at.column) {
      last.size += size;
      last.characters += characters;
      return;
    }
  }
  Item item;
  item.kind = Item::kText;
  item.begin = begin;
  item.size = size;
  item.characters = characters;
  item.at = at;
  items_.push_back(item);
}

bool AozoraReader::AddAccents(std::size_t open, std::size_t close, SourcePosition at) {
  Item item;
  item.kind = Item::kAccent;
  item.begin = arena_.size();
  if (!AppendAccented(line_.substr(open, close - open), arena_)) return false;
  lineHasContent_ = true;
  item.size = arena_.size() - item.begin;
  item.characters = CountCharacters(TextOf(item));
  item.at = at;
  items_.push_back(item);
  return true;
}

void AozoraReader::AddGaiji(std::string_view note, SourcePosition at) {
  lineHasContent_ = true;
  ToUtf32(note, note32_);
  GaijiCharacter& gaiji = gaijiRead_;
  gaiji_.Read(note32_, gaiji);
  if (gaiji.character.empty()) {
    warnings_.Add(at,
                  [&] { return Tr("※［＃{}］ gives no character code; written as 〓", {note}); });
  }
  Item item;
  item.kind = Item::kGaiji;
  item.begin = arena_.size();
  AppendUtf32(gaiji.character, arena_);
  item.size = arena_.size() - item.begin;
  item.characters = gaiji.character.size();
  item.extraBegin = arena_.size();
  AppendUtf32(gaiji.description, arena_);
  item.extraSize = arena_.size() - item.extraBegin;
  item.at = at;
  items_.push_back(item);
}

void AozoraReader::AddRubyMark(std::size_t begin, SourcePosition at) {
  lineHasContent_ = true;
  // Only the last ｜ starts a base: an earlier one that began none is a character of the text.
  for (auto it = items_.rbegin(); rubyMarkPending_ && it != items_.rend(); ++it) {
    if (it->kind == Item::kRubyMark) {
      it->kind = Item::kText;
      it->characters = 1;
      break;
    }
  }
  rubyMarkPending_ = true;
  Item mark;
  mark.kind = Item::kRubyMark;
  mark.begin = begin;
  mark.size = kRubyMarkText.size();
  mark.at = at;
  items_.push_back(mark);
}

// Appends an item's text (from byte `from` on) to the base of ruby, which is being written at
// the end of arena_; a character written as a note without code shows as 〓.
void AozoraReader::AppendToBase(Item& ruby, const Item& item, std::size_t from) {
  if (item.kind == Item::kGaiji && item.size == 0) {
    arena_ += kGeta;
    ruby.characters += 1;
    return;
  }
  const std::string_view text = TextOf(item).substr(from);
  ruby.characters += from == 0 ? item.characters : CountCharacters(text);
  if (item.kind == Item::kText) {
    arena_ += text;
  } else {
    // arena_ may move as it grows: the text is copied through an offset.
    arena_.append(arena_, item.begin + from, item.size - from);
  }
}

bool AozoraReader::IsBaseText(const Item& item) {
  return item.kind == Item::kText || item.kind == Item::kGaiji || item.kind == Item::kAccent;
}

// The furigana's base is every character after items_[mark] (a ｜ or the start of a range);
// notes between stay before it. False when no character follows the mark.
bool AozoraReader::RubyAfter(std::size_t mark, Item ruby) {
  others_.clear();
  bool empty = true;
  for (std::size_t k = mark + 1; k < items_.size(); ++k) {
    const Item& item = items_[k];
    if (IsBaseText(item)) {
      if (empty) ruby.at = item.at;
      empty = false;
      AppendToBase(ruby, item, 0);
    } else {
      others_.push_back(item);
    }
  }
  if (empty) return false;
  ruby.size = arena_.size() - ruby.begin;
  items_.resize(mark);
  items_.insert(items_.end(), others_.begin(), others_.end());
  items_.push_back(ruby);
  return true;
}

bool AozoraReader::AddRuby(std::size_t readingBegin, std::size_t readingSize) {
  Item ruby;
  ruby.kind = Item::kRuby;
  ruby.extraBegin = readingBegin;
  ruby.extraSize = readingSize;
  ruby.begin = arena_.size();

  std::size_t mark = kNone;
  for (std::size_t k = items_.size(); rubyMarkPending_ && k-- > 0;) {
    if (items_[k].kind == Item::kRubyMark) {
      mark = k;
      break;
    }
  }
  if (mark != kNone) {
    // ｜base《reading》
    if (!RubyAfter(mark, ruby)) return false;
    rubyMarkPending_ = false;
    return true;
  }
  // Accented letters (〔…〕) right before 《 are the base as one word.
  if (!items_.empty() && items_.back().kind == Item::kAccent) {
    const Item accent = items_.back();
    ruby.at = accent.at;
    AppendToBase(ruby, accent, 0);
    ruby.size = arena_.size() - ruby.begin;
    items_.back() = ruby;
    return true;
  }

  // Without ｜: the run of kanji (a character written as a note counting as one) right before
  // 《, else the run of the class of the character right before it.
  std::size_t startItem = items_.size();
  std::size_t startOffset = 0;  // bytes
  for (std::size_t k = items_.size(); k-- > 0;) {
    const Item& item = items_[k];
    if (item.kind == Item::kGaiji) {
      startItem = k;
      continue;
    }
    if (item.kind != Item::kText) break;
    const std::string_view text = TextOf(item);
    std::size_t run = text.size();
    while (run > 0) {
      const std::size_t previous = PreviousCharacter(text, run);
      if (!IsBaseKanji(CodePointAt(text, previous, run - previous))) break;
      run = previous;
    }
    if (run == text.size()) break;
    startItem = k;
    startOffset = run;
    if (run > 0) break;
  }
  if (startItem == items_.size()) {
    std::uint8_t classes = 0xFF;
    for (std::size_t k = items_.size(); k-- > 0;) {
      const Item& item = items_[k];
      if (item.kind != Item::kText) break;
      const std::string_view text = TextOf(item);
      std::size_t run = text.size();
      while (run > 0) {
        const std::size_t previous = PreviousCharacter(text, run);
        const std::uint8_t classesOf = BaseClassesOf(CodePointAt(text, previous, run - previous));
        if ((classesOf & classes) == 0) break;
        classes &= classesOf;
        run = previous;
      }
      if (run == text.size()) break;
      startItem = k;
      startOffset = run;
      if (run > 0) break;
    }
  }
  if (startItem == items_.size()) return false;
  // Hyphens and apostrophes join the letters of a word; they do not begin one.
  for (;;) {
    const std::string_view text = TextOf(items_[startItem]);
    if (items_[startItem].kind != Item::kText || startOffset >= text.size()) break;
    const std::size_t length = Utf8LengthAt(text, startOffset);
    const char32_t c = CodePointAt(text, startOffset, length);
    if (c != U'-' && c != U'\'' && c != U'’') break;
    if (startOffset + length == text.size() && startItem + 1 == items_.size()) return false;
    startOffset += length;
    if (startOffset == text.size()) {
      ++startItem;
      startOffset = 0;
    }
  }
  const std::size_t startCharacters =
      CharactersBefore(TextOf(items_[startItem]), items_[startItem].characters, startOffset);
  ruby.at = Shifted(items_[startItem].at, startCharacters);
  for (std::size_t k = startItem; k < items_.size(); ++k) {
    AppendToBase(ruby, items_[k], k == startItem ? startOffset : 0);
  }
  ruby.size = arena_.size() - ruby.begin;
  if (startOffset > 0) {
    items_[startItem].size = startOffset;
    items_[startItem].characters = startCharacters;
    items_.resize(startItem + 1);
  } else {
    items_.resize(startItem);
  }
  items_.push_back(ruby);
  return true;
}

bool AozoraReader::ResolveNotes(std::string_view text, SourcePosition at, bool warn,
                                std::string& out) {
  // Most text holds no note and no control character: it stays as it is.
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == kSquareOpen[0];
  });
  if (plain) {
    out += text;
    return false;
  }
  MatchBrackets(text, noteBrackets_, openBrackets_);
  std::size_t i = 0;
  std::size_t column = 0;
  while (i < text.size()) {
    const auto note =
        NoteAt(text, i, [&](std::size_t open) { return CloseIn(noteBrackets_, open); });
    if (note) {
      if (note->gaiji) {
        ToUtf32(note->words, note32_);
        GaijiCharacter& gaiji = gaijiRead_;
        gaiji_.Read(note32_, gaiji);
        if (gaiji.character.empty()) {
          out += kGeta;
          if (warn) {
            warnings_.Add(Shifted(at, column), [&] {
              return Tr("※［＃{}］ gives no character code; written as 〓", {note->words});
            });
          }
        } else {
          AppendUtf32(gaiji.character, out);
        }
      }
      column += CountCharacters(text.substr(i, note->next - i));
      i = note->next;
      continue;
    }
    const std::size_t length = Utf8LengthAt(text, i);
    if (!IsDroppedControl(static_cast<unsigned char>(text[i]))) out += text.substr(i, length);
    i += length;
    ++column;
  }
  return true;
}

int AozoraReader::AddStructure(const Structure& structure) {
  structures_.push_back(structure);
  return static_cast<int>(structures_.size() - 1);
}

void AozoraReader::AddNote(std::string_view note, SourcePosition at) {
  lineHasNote_ = true;
  ToUtf32(note, note32_);
  const AozoraNote read = ReadAozoraNote(note32_);
  std::vector<BlockEvent>& blockEvents = lineHasContent_ ? blockAfter_ : blockBefore_;
  switch (read.kind) {
    case NoteKind::kUnknown:
      if (auto image = ReadImageNote(note32_)) {
        AddImage(*image, at);
        return;
      }
      warnings_.Add(
          at, [&] { return Tr("［＃{}］ is not a note this reader knows; left out", {note}); });
      return;
    case NoteKind::kEditorial: return;
    case NoteKind::kPageBreak: {
      // A page of its own ends where the next page starts.
      for (std::size_t k = openBlocks_.size(); k-- > 0;) {
        if (openBlocks_[k].kind == StructureKind::kCentredPage) EndBlock(k, blockEvents);
      }
      Item pageBreak;
      pageBreak.kind = Item::kPageBreak;
      pageBreak.pageBreak = read.pageBreak;
      items_.push_back(pageBreak);
      return;
    }
    case NoteKind::kNamedStructure:
    case NoteKind::kNamedRuby: {
      std::string& named = unused_;
      named.clear();
      AppendUtf32(read.named, named);
      named_.clear();
      ResolveNotes(named, at, /*warn=*/false, named_);
      const std::optional<NamedRange> range = FindNamed(named_);
      if (!range) {
        warnings_.Add(
            at, [&] { return Tr("［＃{}］ names text not found before it; left out", {note}); });
        return;
      }
      if (read.kind == NoteKind::kNamedStructure) {
        AddNamedStructure(read.structure, *range);
      } else if (!AddNamedRuby(read.reading, read.left, *range)) {
        warnings_.Add(at, [&] {
          return Tr("［＃{}］ names text that holds other furigana or notes; left out", {note});
        });
      }
      return;
    }
    case NoteKind::kRangeStart:
    case NoteKind::kLineStructure: {
      if (read.structure.kind == StructureKind::kWarichu) lineHasSplitNote_ = true;
      const int id = AddStructure(read.structure);
      if (read.kind == NoteKind::kRangeStart) openRanges_.push_back(id);
      items_.push_back(Item::Holding(Item::kOpen, id));
      return;
    }
    case NoteKind::kRangeEnd:
      for (std::size_t k = openRanges_.size(); k-- > 0;) {
        if (EndsRange(read.structure, structures_[openRanges_[k]])) {
          items_.push_back(Item::Holding(Item::kClose, openRanges_[k]));
          openRanges_.erase(openRanges_.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
      }
      return;
    case NoteKind::kRubyRangeStart: {
      lineHasContent_ = true;
      items_.push_back(Item::Holding(Item::kRubyRangeMark));
      items_.back().at = at;
      return;
    }
    case NoteKind::kRubyRangeEnd: {
      std::size_t mark = items_.size();
      while (mark > 0 && items_[mark - 1].kind != Item::kRubyRangeMark) --mark;
      if (mark == 0 || !RubyAfter(mark - 1, RubyOf(read.reading, read.left))) {
        warnings_.Add(at, [&] { return Tr("［＃{}］ ends no range of text; left out", {note}); });
      }
      return;
    }
    case NoteKind::kInsertedText: {
      // The note's own characters stand in the line, set apart by their structure.
      std::size_t begin = static_cast<std::size_t>(note.data() - line_.data());
      for (std::size_t k = 0; k < read.insertedStart; ++k) begin += Utf8LengthAt(line_, begin);
      std::size_t end = begin;
      for (std::size_t k = 0; k < read.insertedSize; ++k) end += Utf8LengthAt(line_, end);
      const int id = AddStructure(read.structure);
      items_.push_back(Item::Holding(Item::kOpen, id));
      AddText(begin, end - begin, read.insertedSize,
              Shifted(at, kNoteOpenCharacters + read.insertedStart));
      items_.back().fromNote = true;
      items_.push_back(Item::Holding(Item::kClose, id));
      return;
    }
    case NoteKind::kNoteBreak: items_.push_back(Item::Holding(Item::kNoteBreak)); return;
    case NoteKind::kBlockStart:
      // A block of a kind already open takes its place (ここから３字下げ after ここから２字下げ).
      for (std::size_t k = openBlocks_.size(); k-- > 0;) {
        if (openBlocks_[k].kind == read.structure.kind) {
          EndBlock(k, blockEvents);
          break;
        }
      }
      blockEvents.push_back({true, read.structure});
      openBlocks_.push_back(read.structure);
      return;
    case NoteKind::kBlockEnd:
      for (std::size_t k = openBlocks_.size(); k-- > 0;) {
        if (EndsRange(read.structure, openBlocks_[k]) ||
            (openBlocks_[k].kind == read.structure.kind &&
             read.structure.kind != StructureKind::kFontSize)) {
          EndBlock(k, blockEvents);
          return;
        }
      }
      return;
  }
}

// Ends openBlocks_[k]: the blocks opened inside it close before it and open again after it.
void AozoraReader::EndBlock(std::size_t k, std::vector<BlockEvent>& blockEvents) {
  for (std::size_t inner = openBlocks_.size(); inner-- > k;) {
    blockEvents.push_back({false, openBlocks_[inner]});
  }
  openBlocks_.erase(openBlocks_.begin() + static_cast<std::ptrdiff_t>(k));
  for (std::size_t inner = k; inner < openBlocks_.size(); ++inner) {
    blockEvents.push_back({true, openBlocks_[inner]});
  }
}

void AozoraReader::AddImage(const ImageNoteWords& words, SourcePosition at) {
  lineHasContent_ = true;
  HeldImage& image = images_.emplace_back();
  AppendUtf32(words.file, image.file);
  AppendUtf32(words.caption, image.caption);
  AppendUtf32(words.text, image.text);
  image.width = words.width;
  image.height = words.height;
  Item item;
  item.kind = Item::kImage;
  item.structure = static_cast<int>(images_.size() - 1);
  item.at = at;
  items_.push_back(item);
}

// Cuts a text item in two at offset (bytes).
void AozoraReader::SplitText(std::size_t k, std::size_t offset) {
  Item& item = items_[k];
  const std::size_t characters = CharactersBefore(TextOf(item), item.characters, offset);
  Item rest = item;
  rest.begin = item.begin + offset;
  rest.size = item.size - offset;
  rest.characters = item.characters - characters;
  rest.at = Shifted(item.at, characters);
  item.size = offset;
  item.characters = characters;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(k + 1), rest);
}

// Where the last text of the line (or so) that reads `named` stands; nothing when none does.
std::optional<AozoraReader::NamedRange> AozoraReader::FindNamed(std::string_view named) {
  if (named.empty()) return std::nullopt;
  // The text is looked for among the last kNamedLookBehind characters of the line or so.
  const std::size_t namedCharacters = CountCharacters(named);
  std::size_t first = items_.size();
  for (std::size_t seen = 0; first > 0 && seen < namedCharacters + kNamedLookBehind;) {
    --first;
    seen += items_[first].characters;
  }
  // The last match in the window is the last match of any end of it that holds one: the search
  // starts with the last few items and takes in more only while it finds nothing.
  std::size_t found = kNone;
  for (std::size_t from = items_.size(), wanted = namedCharacters; found == kNone;) {
    if (from == first) return std::nullopt;
    for (std::size_t seen = 0; from > first && seen < wanted;) {
      --from;
      seen += items_[from].characters;
    }
    wanted *= 4;
    flat_.clear();
    flatPieces_.clear();
    for (std::size_t k = from; k < items_.size(); ++k) {
      const Item& item = items_[k];
      if ((!IsBaseText(item) && item.kind != Item::kRuby) || item.fromNote) continue;
      flatPieces_.push_back({k, flat_.size()});
      flat_ += item.kind == Item::kGaiji && item.size == 0 ? kGeta : TextOf(item);
    }
    // Valid UTF-8 matches only where characters start, so bytes tell where the characters are.
    found = LastMatch(flat_, named);
  }
  const auto pieceOf = [&](std::size_t offset) {
    return *(
        std::upper_bound(flatPieces_.begin(), flatPieces_.end(), offset,
                         [](std::size_t at, const FlatPiece& piece) { return at < piece.start; }) -
        1);
  };
  const FlatPiece startPiece = pieceOf(found);
  const FlatPiece endPiece = pieceOf(found + named.size() - 1);
  const std::size_t startItem = startPiece.item;
  const std::size_t startOffset = found - startPiece.start;
  const std::size_t endItem = endPiece.item;
  const std::size_t endOffset = found + named.size() - endPiece.start;  // just past the text
  return NamedRange{startItem, startOffset, endItem, endOffset};
}

// 「named」 names the last text of the line that reads so: the structure opens before it and
// closes after it. A boundary inside a ruby base or a character written as a note takes it whole.
void AozoraReader::AddNamedStructure(const Structure& structure, const NamedRange& range) {
  const auto [startItem, startOffset, endItem, endOffset] = range;
  const int id = AddStructure(structure);
  if (items_[endItem].kind == Item::kText && endOffset < items_[endItem].size) {
    SplitText(endItem, endOffset);
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(endItem + 1),
                Item::Holding(Item::kClose, id));
  std::size_t openAt = startItem;
  if (items_[startItem].kind == Item::kText && startOffset > 0) {
    SplitText(startItem, startOffset);
    openAt = startItem + 1;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(openAt),
                Item::Holding(Item::kOpen, id));
}

// A furigana item with its reading on the side asked for, whose base is to follow at the end of
// arena_.
AozoraReader::Item AozoraReader::RubyOf(std::u32string_view reading, bool left) {
  Item ruby;
  ruby.kind = Item::kRuby;
  const std::size_t readingBegin = arena_.size();
  AppendUtf32(reading, arena_);
  (left ? ruby.leftBegin : ruby.extraBegin) = readingBegin;
  (left ? ruby.leftSize : ruby.extraSize) = arena_.size() - readingBegin;
  ruby.begin = arena_.size();
  return ruby;
}

// Furigana over the named text: its characters become the base (a character written as a note
// among them too). Over the base of furigana that is there already, the reading goes on the side
// that is free. False when the text holds other furigana or notes.
bool AozoraReader::AddNamedRuby(std::u32string_view reading, bool left, const NamedRange& range) {
  auto [startItem, startOffset, endItem, endOffset] = range;
  if (startItem == endItem && items_[startItem].kind == Item::kRuby) {
    Item& ruby = items_[startItem];
    if (startOffset != 0 || endOffset != ruby.size) return false;
    if (left && ruby.leftSize == 0) {
      ruby.leftBegin = arena_.size();
      AppendUtf32(reading, arena_);
      ruby.leftSize = arena_.size() - ruby.leftBegin;
      return true;
    }
    if (!left && ruby.extraSize == 0) {
      ruby.extraBegin = arena_.size();
      AppendUtf32(reading, arena_);
      ruby.extraSize = arena_.size() - ruby.extraBegin;
      return true;
    }
    return false;
  }
  for (std::size_t k = startItem; k <= endItem; ++k) {
    if (!IsBaseText(items_[k])) return false;
  }
  if (items_[endItem].kind == Item::kText && endOffset < items_[endItem].size) {
    SplitText(endItem, endOffset);
  }
  if (items_[startItem].kind == Item::kText && startOffset > 0) {
    SplitText(startItem, startOffset);
    ++startItem;
    ++endItem;
  }
  Item ruby = RubyOf(reading, left);
  ruby.at = items_[startItem].at;
  for (std::size_t k = startItem; k <= endItem; ++k) AppendToBase(ruby, items_[k], 0);
  ruby.size = arena_.size() - ruby.begin;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(startItem + 1),
               items_.begin() + static_cast<std::ptrdiff_t>(endItem + 1));
  items_[startItem] = ruby;
  return true;
}

// A 割り注 without ［＃改行］ breaks into its second line halfway, so that its two lines are as
// long as each other.
void AozoraReader::BreakSplitNotes() {
  if (!lineHasSplitNote_) return;
  for (std::size_t open = 0; open < items_.size(); ++open) {
    if (items_[open].kind != Item::kOpen ||
        structures_[static_cast<std::size_t>(items_[open].structure)].kind !=
            StructureKind::kWarichu) {
      continue;
    }
    std::size_t end = open + 1;
    std::size_t characters = 0;
    bool broken = false;
    for (; end < items_.size(); ++end) {
      const Item& item = items_[end];
      if (item.kind == Item::kClose && item.structure == items_[open].structure) break;
      if (item.kind == Item::kNoteBreak) broken = true;
      if (IsBaseText(item) || item.kind == Item::kRuby) characters += item.characters;
    }
    if (broken || characters < 2) continue;
    std::size_t wanted = (characters + 1) / 2;
    for (std::size_t k = open + 1; k < end; ++k) {
      Item& item = items_[k];
      if (!IsBaseText(item) && item.kind != Item::kRuby) continue;
      if (item.characters < wanted) {
        wanted -= item.characters;
        continue;
      }
      std::size_t at = k + 1;
      if (item.kind == Item::kText && item.characters > wanted) {
        std::size_t offset = 0;
        for (std::size_t c = 0; c < wanted; ++c) offset += Utf8LengthAt(TextOf(item), offset);
        SplitText(k, offset);
      }
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at),
                    Item::Holding(Item::kNoteBreak));
      break;
    }
  }
}

// Hands the line to the sink. Structures open lazily, right before the first text inside them,
// so that none is empty; one closed while others opened after it are still open closes them
// first and opens them again after it, so that every Close ends the innermost open structure.
void AozoraReader::FlushLine(bool lineEnds) {
  BreakSplitNotes();
  for (const BlockEvent& event : blockBefore_) {
    if (event.open) {
      sink_.Open(event.structure);
    } else {
      sink_.Close(event.structure);
    }
  }

  std::vector<int>& open = open_;  // structures open in the line, innermost last
  open.clear();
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
        sink_.Text(TextOf(item), item.at);
        break;
      case Item::kRubyMark:
        showOpen();
        sink_.Text(kRubyMarkText, item.at);
        break;
      case Item::kGaiji:
        showOpen();
        sink_.Gaiji(TextOf(item), std::string_view(arena_).substr(item.extraBegin, item.extraSize),
                    item.at);
        break;
      case Item::kRuby: {
        showOpen();
        const std::string_view right =
            std::string_view(arena_).substr(item.extraBegin, item.extraSize);
        if (item.leftSize > 0) {
          sink_.LeftRuby(TextOf(item), right,
                         std::string_view(arena_).substr(item.leftBegin, item.leftSize), item.at);
        } else {
          sink_.Ruby(TextOf(item), right, item.at);
        }
        break;
      }
      case Item::kAccent:
        showOpen();
        sink_.Text(TextOf(item), item.at);
        break;
      case Item::kNoteBreak: {
        showOpen();
        constexpr Structure kBreak{.kind = StructureKind::kNoteBreak};
        sink_.Open(kBreak);
        sink_.Close(kBreak);
        break;
      }
      case Item::kRubyRangeMark: break;
      case Item::kImage: {
        showOpen();
        const HeldImage& held = images_[static_cast<std::size_t>(item.structure)];
        sink_.Image({.file = held.file,
                     .width = held.width,
                     .height = held.height,
                     .caption = held.caption,
                     .text = held.text,
                     .at = item.at});
        break;
      }
      case Item::kOpen: open.push_back(item.structure); break;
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
  images_.clear();
  structures_.clear();
  openRanges_.clear();
  blockBefore_.clear();
  blockAfter_.clear();
  lineHasNote_ = false;
  lineHasContent_ = false;
  lineHasSplitNote_ = false;
  rubyMarkPending_ = false;
}

}  // namespace zelvane
