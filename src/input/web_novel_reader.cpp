#include "input/web_novel_reader.h"

#include <algorithm>
#include <string>

#include "input/character_classes.h"
#include "input/utf8_bytes.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kClippedLength = 40;  // characters of a notation quoted in a warning
constexpr std::uint64_t kLastPage = 999'999'999;

constexpr Structure kDots{.kind = StructureKind::kEmphasisDots};
constexpr Structure kChapter{.kind = StructureKind::kHeading, .headingLevel = 1};

bool IsBar(char32_t c) {
  return c == U'｜' || c == U'|';
}

// The composers ignore control characters other than tab, so a notation holds none.
bool IsControl(char32_t c) {
  return c < 0x20 && c != U'\t';
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\u3000';
}

// What Narou takes in a parenthesis as a reading: kana, ー and spaces, but not ・.
bool IsNarouKana(char32_t c) {
  return (c >= 0x3041 && c <= 0x3096) || (c >= 0x309D && c <= 0x309F) ||
         (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) || IsSpace(c);
}

char32_t AsciiLower(char32_t c) {
  return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

// The line is valid UTF-8 by contract; a bad byte still counts as one character, kept as it is.
void Decode(std::string_view line, std::u32string& characters, std::vector<std::size_t>& offsets) {
  characters.clear();
  offsets.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t i = 0;
  while (i < line.size()) {
    offsets.push_back(i);
    const int length = Utf8SequenceLength(bytes + i, line.size() - i, false);
    if (length <= 0) {
      characters.push_back(U'\uFFFD');
      i += static_cast<std::size_t>(length < 0 ? -length : 1);
      continue;
    }
    char32_t c = bytes[i];
    if (length == 2) c &= 0x1F;
    if (length == 3) c &= 0x0F;
    if (length == 4) c &= 0x07;
    for (int k = 1; k < length; ++k) c = (c << 6) | (bytes[i + static_cast<std::size_t>(k)] & 0x3F);
    characters.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  offsets.push_back(line.size());
}

}  // namespace

WebNovelReader::WebNovelReader(TextEventSink& sink, ImportWarnings& warnings, WebNotation notation)
    : sink_(sink), warnings_(warnings), notation_(notation) {}

void WebNovelReader::ReadLine(std::string_view line, std::uint64_t lineNumber,
                              std::uint64_t firstColumn, bool lineEnds) {
  line_ = line;
  lineNumber_ = lineNumber;
  firstColumn_ = firstColumn;
  Decode(line, characters_, offsets_);
  indexed_.fill(false);
  pending_ = 0;
  const std::size_t size = characters_.size();
  std::size_t i = 0;
  while (i < size) {
    i = notation_ == WebNotation::kPixiv ? ReadPixiv(i, size, false) : ReadRubySite(i);
  }
  FlushTo(size);
  if (lineEnds) {
    if (!(lineHasMark_ && !lineHasContent_)) sink_.LineEnd();
    lineHasContent_ = false;
    lineHasMark_ = false;
  }
}

void WebNovelReader::Finish() {
  lineHasContent_ = false;
  lineHasMark_ = false;
}

std::size_t WebNovelReader::Next(Closer closer, std::size_t from) {
  const std::size_t size = characters_.size();
  if (from >= size) return size;
  std::vector<std::size_t>& next = next_[closer];
  if (!indexed_[closer]) {
    static constexpr char32_t kMarks[kCloserCount] = {U'》', U'》', U')', U'）', U']', U']', U'>'};
    const char32_t mark = kMarks[closer];
    const bool pair = closer == kEmphasisClose || closer == kDoubleTagClose;
    next.assign(size + 1, size);
    for (std::size_t k = size; k-- > 0;) {
      const char32_t c = characters_[k];
      if (c == mark && (!pair || (k + 1 < size && characters_[k + 1] == mark))) {
        next[k] = k;
      } else {
        next[k] = IsControl(c) ? size : next[k + 1];
      }
    }
    indexed_[closer] = true;
  }
  return next[from];
}

SourcePosition WebNovelReader::At(std::size_t index) const {
  return SourcePosition{lineNumber_, firstColumn_ + index};
}

std::string_view WebNovelReader::Bytes(std::size_t begin, std::size_t end) const {
  return line_.substr(offsets_[begin], offsets_[end] - offsets_[begin]);
}

std::string WebNovelReader::Clipped(std::size_t begin, std::size_t end) const {
  if (end - begin <= kClippedLength) return std::string(Bytes(begin, end));
  return std::string(Bytes(begin, begin + kClippedLength)) + "…";
}

bool WebNovelReader::IsAt(std::size_t index, std::u32string_view marks) const {
  return std::u32string_view(characters_)
      .substr(std::min(index, characters_.size()))
      .starts_with(marks);
}

void WebNovelReader::FlushTo(std::size_t end) {
  if (end > pending_) GiveText(pending_, end);
  pending_ = std::max(pending_, end);
}

void WebNovelReader::GiveText(std::size_t begin, std::size_t end) {
  std::size_t run = begin;
  const auto giveRun = [&](std::size_t runEnd) {
    if (runEnd > run) {
      sink_.Text(Bytes(run, runEnd), At(run));
      lineHasContent_ = true;
    }
  };
  for (std::size_t k = begin; k < end; ++k) {
    const char32_t c = characters_[k];
    if (!IsControl(c)) continue;
    giveRun(k);
    if (c == U'\f') sink_.PageBreak(PageBreakKind::kPage);
    run = k + 1;
  }
  giveRun(end);
}

bool WebNovelReader::IsKanji(char32_t c) const {
  // Narou leaves 々 out of the kanji a base runs over: such a base needs its ｜.
  return IsBaseKanji(c) && !(notation_ == WebNotation::kNarou && c == U'々');
}

std::size_t WebNovelReader::ReadRubySite(std::size_t i) {
  const std::size_t size = characters_.size();
  const bool narou = notation_ == WebNotation::kNarou;
  const auto isOpening = [&](char32_t c) {
    return c == U'《' || (narou && (c == U'(' || c == U'（'));
  };
  const auto closeOf = [&](std::size_t opening) {
    const char32_t c = characters_[opening];
    const Closer closer = c == U'《'  ? kReadingClose
                          : c == U'(' ? kParenthesisClose
                                      : kFullParenClose;
    return Next(closer, opening + 1);
  };
  // Text up to the next bar or opening bracket is text: passed over at once.
  if (!IsBar(characters_[i]) && !isOpening(characters_[i])) {
    std::size_t k = i + 1;
    while (k < size && !IsBar(characters_[k]) && !isOpening(characters_[k])) ++k;
    return k;
  }
  const char32_t c = characters_[i];

  if (IsBar(c)) {
    if (i + 1 < size && isOpening(characters_[i + 1])) {
      // ｜ before a bracket: the bracket is text, the bar goes.
      FlushTo(i);
      pending_ = i + 1;
      return i + 2;
    }
    std::size_t k = i + 1;
    while (k < size && !IsBar(characters_[k]) && !IsControl(characters_[k]) &&
           !isOpening(characters_[k])) {
      ++k;
    }
    if (k >= size || !isOpening(characters_[k])) return i + 1;
    if (!narou && IsAt(k, U"《《")) return i + 1;  // dots, not a reading
    const std::size_t close = closeOf(k);
    if (close >= size) return i + 1;
    GiveRuby(i, i + 1, k, k + 1, close);
    return close + 1;
  }

  if (!narou && IsAt(i, U"《《")) {
    const std::size_t close = Next(kEmphasisClose, i + 2);
    if (close >= size || close == i + 2) return i + 1;
    FlushTo(i);
    sink_.Open(kDots);
    GiveText(i + 2, close);
    sink_.Close(kDots);
    lineHasContent_ = true;
    pending_ = close + 2;
    return close + 2;
  }

  if (!isOpening(c)) return i + 1;
  const std::size_t close = closeOf(i);
  if (close >= size) return i + 1;
  if (c != U'《') {
    // A parenthesis is furigana only when it holds a short run of kana; else it is prose.
    const std::size_t length = close - i - 1;
    if (length == 0 || length > kNarouLongest) return i + 1;
    const auto reading = std::u32string_view(characters_).substr(i + 1, length);
    if (!std::all_of(reading.begin(), reading.end(), IsNarouKana) ||
        std::all_of(reading.begin(), reading.end(), IsSpace)) {
      return i + 1;
    }
  }
  std::size_t base = i;
  while (base > pending_ && IsKanji(characters_[base - 1])) --base;
  if (base == i) return i + 1;
  GiveRuby(kNone, base, i, i + 1, close);
  return close + 1;
}

bool WebNovelReader::GiveRuby(std::size_t bar, std::size_t baseBegin, std::size_t baseEnd,
                              std::size_t readingBegin, std::size_t readingEnd) {
  const std::size_t baseLength = baseEnd - baseBegin;
  const std::size_t readingLength = readingEnd - readingBegin;
  if (baseLength == 0 || readingLength == 0) return false;
  const bool kakuyomu = notation_ == WebNotation::kKakuyomu;
  const std::size_t longestBase = kakuyomu ? kKakuyomuLongestBase : kNarouLongest;
  const std::size_t longestReading = kakuyomu ? kKakuyomuLongestReading : kNarouLongest;
  const std::size_t start = bar == kNone ? baseBegin : bar;
  if (baseLength > longestBase || readingLength > longestReading) {
    warnings_.Add(At(start), [&] {
      if (baseLength > longestBase) {
        return Tr("furigana kept as written: its base has {} characters, more than {}",
                  {std::to_string(baseLength), std::to_string(longestBase)});
      }
      return Tr("furigana kept as written: its reading has {} characters, more than {}",
                {std::to_string(readingLength), std::to_string(longestReading)});
    });
    return false;
  }
  FlushTo(start);
  const auto reading = std::u32string_view(characters_).substr(readingBegin, readingLength);
  if (!kakuyomu && readingLength == baseLength &&
      std::all_of(reading.begin(), reading.end(), [](char32_t c) { return c == U'・'; })) {
    // Narou writes dots beside characters as a reading of dots.
    sink_.Open(kDots);
    GiveText(baseBegin, baseEnd);
    sink_.Close(kDots);
  } else {
    sink_.Ruby(Bytes(baseBegin, baseEnd), Bytes(readingBegin, readingEnd), At(baseBegin));
  }
  lineHasContent_ = true;
  pending_ = readingEnd + 1;
  return true;
}

std::size_t WebNovelReader::ReadPixiv(std::size_t i, std::size_t end, bool titleOnly) {
  if (characters_[i] != U'[') {
    // Text up to the next [ is text: passed over at once.
    std::size_t k = i + 1;
    while (k < end && characters_[k] != U'[') ++k;
    return k;
  }
  if (IsAt(i, U"[[rb:")) return ReadPixivRuby(i, end);
  if (titleOnly) return i + 1;
  if (IsAt(i, U"[[jumpuri:")) return ReadPixivLink(i);
  if (IsAt(i, U"[chapter:")) return ReadPixivChapter(i);
  return ReadPixivTag(i);
}

namespace {

// The part of [begin, end) between its spaces.
void Trim(std::u32string_view characters, std::size_t& begin, std::size_t& end) {
  while (begin < end && IsSpace(characters[begin])) ++begin;
  while (end > begin && IsSpace(characters[end - 1])) --end;
}

}  // namespace

std::optional<WebNovelReader::PairedTag> WebNovelReader::PairedTagAt(std::size_t open,
                                                                     std::size_t end) {
  const std::size_t close = Next(kDoubleTagClose, open);
  if (close + 1 >= end) return std::nullopt;
  const std::size_t between = Next(kGreaterThan, open);
  if (between >= close) return std::nullopt;
  PairedTag tag{open, between, between + 1, close, close};
  Trim(characters_, tag.leftBegin, tag.leftEnd);
  Trim(characters_, tag.rightBegin, tag.rightEnd);
  if (tag.leftBegin == tag.leftEnd || tag.rightBegin == tag.rightEnd) return std::nullopt;
  return tag;
}

std::size_t WebNovelReader::ReadPixivRuby(std::size_t i, std::size_t end) {
  const auto tag = PairedTagAt(i + 5, end);  // [[rb:
  if (!tag) return i + 1;
  FlushTo(i);
  sink_.Ruby(Bytes(tag->leftBegin, tag->leftEnd), Bytes(tag->rightBegin, tag->rightEnd),
             At(tag->leftBegin));
  lineHasContent_ = true;
  pending_ = tag->close + 2;
  return tag->close + 2;
}

std::size_t WebNovelReader::ReadPixivLink(std::size_t i) {
  const auto tag = PairedTagAt(i + 10, characters_.size());  // [[jumpuri:
  if (!tag) return i + 1;
  const std::size_t textBegin = tag->leftBegin;
  const std::size_t textEnd = tag->leftEnd;
  const std::size_t targetBegin = tag->rightBegin;
  const std::size_t targetEnd = tag->rightEnd;
  const std::size_t close = tag->close;
  FlushTo(i);
  // Only a web address is followed: javascript:, data: and the like could act in a reader.
  const auto hasScheme = [&](std::u32string_view scheme) {
    if (targetEnd - targetBegin <= scheme.size()) return false;
    for (std::size_t k = 0; k < scheme.size(); ++k) {
      if (AsciiLower(characters_[targetBegin + k]) != scheme[k]) return false;
    }
    return true;
  };
  if (hasScheme(U"http://") || hasScheme(U"https://")) {
    sink_.Link(Bytes(textBegin, textEnd), Bytes(targetBegin, targetEnd), At(textBegin));
    lineHasContent_ = true;
  } else {
    warnings_.Add(At(i), [&] {
      return Tr("a link to {} is not followed: only its text is shown",
                {Clipped(targetBegin, targetEnd)});
    });
    GiveText(textBegin, textEnd);
  }
  pending_ = close + 2;
  return close + 2;
}

std::size_t WebNovelReader::ReadPixivChapter(std::size_t i) {
  const std::size_t size = characters_.size();
  const std::size_t title = i + 9;  // [chapter:
  // The title ends at the first ] that closes no [[rb:…]]; any other [ makes it no title, so
  // that each character is looked at by one chapter at most.
  std::size_t k = title;
  while (k < size && characters_[k] != U']') {
    if (IsControl(characters_[k])) return i + 1;
    if (characters_[k] == U'[') {
      const std::size_t close = IsAt(k, U"[[rb:") ? Next(kDoubleTagClose, k + 5) : size;
      if (close >= size) return i + 1;
      k = close + 2;
      continue;
    }
    ++k;
  }
  if (k >= size || k == title) return i + 1;
  FlushTo(i);
  sink_.Open(kChapter);
  pending_ = title;
  for (std::size_t j = title; j < k;) j = ReadPixiv(j, k, true);
  FlushTo(k);
  sink_.Close(kChapter);
  lineHasContent_ = true;
  pending_ = k + 1;
  return k + 1;
}

std::size_t WebNovelReader::ReadPixivTag(std::size_t i) {
  const std::size_t close = Next(kTagClose, i + 1);
  if (close >= characters_.size()) return i + 1;
  if (IsAt(i, U"[newpage]")) {
    FlushTo(i);
    sink_.PageBreak(PageBreakKind::kPage);
    lineHasMark_ = true;
    pending_ = close + 1;
    return close + 1;
  }
  if (IsAt(i, U"[jump:")) {
    std::uint64_t page = 0;
    std::size_t k = i + 6;
    for (; k < close && characters_[k] >= U'0' && characters_[k] <= U'9'; ++k) {
      page = page * 10 + (characters_[k] - U'0');
      if (page > kLastPage) return i + 1;
    }
    if (k != close || page == 0) return i + 1;
    FlushTo(i);
    const std::string number = std::to_string(page);
    sink_.Link(number, "#page-" + number, At(i));
    lineHasContent_ = true;
    pending_ = close + 1;
    return close + 1;
  }
  if (IsAt(i, U"[pixivimage:") || IsAt(i, U"[uploadedimage:")) {
    FlushTo(i);
    warnings_.Add(
        At(i), [&] { return Tr("no image to be had: {} is left out", {Clipped(i, close + 1)}); });
    lineHasMark_ = true;
    pending_ = close + 1;
    return close + 1;
  }
  return i + 1;
}

}  // namespace zelvane
