#include "input/zelvane_notation_reader.h"

#include <array>
#include <cstdint>

#include "input/utf8_bytes.h"

namespace zelvane {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";

// ASCII that a run of plain text takes without a second look: printable, and not "(".
constexpr std::array<bool, 128> kPlainAscii = [] {
  std::array<bool, 128> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '(';
  return plain;
}();
// The same inside a notation, where ":" and ")" end a part.
constexpr std::array<bool, 128> kPlainAsciiInNotation = [] {
  std::array<bool, 128> plain = kPlainAscii;
  plain[':'] = false;
  plain[')'] = false;
  return plain;
}();

// p past one ordinary character: an ASCII one kPlain takes, or any whole UTF-8 one; p itself at
// any other, and where the bytes end inside a character. A new pointer, not one changed through a
// reference, keeps p in a register in the loops.
template <const std::array<bool, 128>& kPlain>
inline const unsigned char* AfterPlain(const unsigned char* p, const unsigned char* end,
                                       bool more) {
  if (*p < 0x80) return kPlain[*p] ? p + 1 : p;
  const int length = Utf8SequenceLength(p, static_cast<std::size_t>(end - p), more);
  return length > 0 ? p + length : p;
}

}  // namespace

ZelvaneNotationReader::ZelvaneNotationReader(TextEventSink& sink, bool furigana)
    : sink_(sink), furigana_(furigana) {
  notation_.reserve(kLongestNotation + 8);
}

void ZelvaneNotationReader::Feed(std::string_view block) {
  if (!carry_.empty()) {
    std::size_t taken = 0;
    for (;;) {
      if (taken == block.size()) return;  // still cut
      carry_.push_back(block[taken++]);
      const std::size_t used = FeedSome(carry_, true);
      if (used == 0) continue;
      // A carry is the valid start of a character, so whatever the character did not use came
      // from this block.
      taken -= carry_.size() - used;
      carry_.clear();
      block.remove_prefix(taken);
      break;
    }
  }
  while (!block.empty()) {
    const std::size_t used = FeedSome(block, true);
    if (used == 0) {
      carry_.assign(block);
      return;
    }
    block.remove_prefix(used);
  }
}

void ZelvaneNotationReader::Finish() {
  std::string_view rest = carry_;
  while (!rest.empty()) rest.remove_prefix(FeedSome(rest, false));
  carry_.clear();
  if (state_ != State::kText) AbandonNotation();
}

std::size_t ZelvaneNotationReader::FeedSome(std::string_view text, bool more) {
  const auto* start = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = start + text.size();
  const unsigned char* p = start;
  if (state_ == State::kText) {
    std::uint64_t characters = 0;
    while (p < end) {
      // Most of a Japanese text: eight three-byte characters at a time, then one.
      if (end - p >= 24 && AreEightThreeByteCharacters(p)) {
        p += 24;
        characters += 8;
        continue;
      }
      if (end - p >= 3 && IsPlainThreeByteCharacter(p)) {
        p += 3;
        ++characters;
        continue;
      }
      const unsigned char* next = AfterPlain<kPlainAscii>(p, end, more);
      if (next == p) break;
      p = next;
      ++characters;
    }
    if (p > start) {
      EmitText(text.substr(0, static_cast<std::size_t>(p - start)), {line_, column_});
      column_ += characters;
      return static_cast<std::size_t>(p - start);
    }
  }
  if (state_ != State::kText) {
    // A run of ordinary characters of a base (no further than one past its longest) or a reading.
    const std::uint64_t most = state_ == State::kBase
                                   ? static_cast<std::uint64_t>(kLongestBase - baseCharacters_ + 1)
                                   : static_cast<std::uint64_t>(-1);
    std::uint64_t characters = 0;
    while (p < end && characters < most) {
      const unsigned char* next = AfterPlain<kPlainAsciiInNotation>(p, end, more);
      if (next == p) break;
      p = next;
      ++characters;
    }
    if (p > start) {
      notation_.append(text.substr(0, static_cast<std::size_t>(p - start)));
      column_ += characters;
      if (state_ == State::kBase) {
        baseCharacters_ += static_cast<int>(characters);
        if (baseCharacters_ > kLongestBase) AbandonNotation();
      } else if (notation_.size() > kLongestNotation) {
        AbandonNotation();
      }
      return static_cast<std::size_t>(p - start);
    }
  }
  const int length = Utf8SequenceLength(p, text.size(), more);
  if (length == 0) return 0;
  if (length < 0) {
    Special(kReplacement);
    return static_cast<std::size_t>(-length);
  }
  Special(text.substr(0, static_cast<std::size_t>(length)));
  return static_cast<std::size_t>(length);
}

void ZelvaneNotationReader::Special(std::string_view character) {
  const auto c = static_cast<unsigned char>(character[0]);
  if (c == '\n') {
    if (state_ != State::kText) AbandonNotation();
    EndLine();
    return;
  }
  if (c == '\f') {
    if (state_ != State::kText) AbandonNotation();
    BreakPage();
    return;
  }
  if (c == '\t') {
    character = kFullWidthSpace;
  } else if (c < 0x20 || c == 0x7F) {
    ++column_;  // CR and the other control characters show nothing
    return;
  }
  if (c == '(' && furigana_) {
    if (state_ != State::kText) AbandonNotation();
    state_ = State::kBase;
    notationAt_ = {line_, column_};
    notation_.assign(character);
    baseCharacters_ = 0;
    ++column_;
    return;
  }
  switch (state_) {
    case State::kText:
      EmitText(character, {line_, column_});
      ++column_;
      return;
    case State::kBase:
      if (c == ':' && baseCharacters_ > 0) {
        colon_ = notation_.size();
        notation_.append(character);
        state_ = State::kReading;
        ++column_;
        return;
      }
      if (c == ':' || c == ')') {
        AbandonNotation();
        Special(character);
        return;
      }
      AddToNotation(character);
      if (++baseCharacters_ > kLongestBase) AbandonNotation();
      return;
    case State::kReading:
      if (c == ')') {
        if (notation_.size() == colon_ + 1) {  // no reading: "(字:)" is text
          AbandonNotation();
          Special(character);
          return;
        }
        const std::string_view notation = notation_;
        const SourcePosition baseAt{notationAt_.line, notationAt_.column + 1};
        sink_.Ruby(notation.substr(1, colon_ - 1), notation.substr(colon_ + 1), baseAt);
        lineHasText_ = true;
        state_ = State::kText;
        notation_.clear();
        ++column_;
        return;
      }
      AddToNotation(character);
      if (notation_.size() > kLongestNotation) AbandonNotation();
      return;
  }
}

void ZelvaneNotationReader::AddToNotation(std::string_view character) {
  notation_.append(character);
  ++column_;
}

void ZelvaneNotationReader::AbandonNotation() {
  state_ = State::kText;
  EmitText(notation_, notationAt_);
  notation_.clear();
}

void ZelvaneNotationReader::EmitText(std::string_view utf8, SourcePosition at) {
  sink_.Text(utf8, at);
  lineHasText_ = true;
}

void ZelvaneNotationReader::EndLine() {
  if (lineHasText_ || !lineHasBreak_) sink_.LineEnd();
  lineHasText_ = false;
  lineHasBreak_ = false;
  ++line_;
  column_ = 1;
}

void ZelvaneNotationReader::BreakPage() {
  sink_.PageBreak(PageBreakKind::kPage);
  lineHasBreak_ = true;
  ++column_;
}

void ReadZelvaneNotation(std::string_view utf8, TextEventSink& sink) {
  ZelvaneNotationReader reader(sink);
  reader.Feed(utf8);
  reader.Finish();
}

}  // namespace zelvane
