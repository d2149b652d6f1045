#include "input/zelvane_notation_reader.h"

#include <array>
#include <cstdint>
#include <cstring>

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

// The UTF-8 sequence at the start of bytes: its length when it is a whole character; 0 when bytes
// end inside one and more may follow; else minus the length of its longest valid start (at least
// 1), which stands for one U+FFFD.
int SequenceLength(const unsigned char* bytes, std::size_t available, bool more) {
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return 1;
  int need = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i <= need; ++i) {
    if (static_cast<std::size_t>(i) >= available) return more ? 0 : -i;
    const unsigned char c = bytes[i];
    if (c < low || c > high) return -i;
    low = 0x80;
    high = 0xBF;
  }
  return need + 1;
}

// Eight bytes of a little-endian word at once: which bits of each byte must match what.
struct WordPattern {
  std::uint64_t mask;
  std::uint64_t expected;
  std::uint64_t notLead;  // 0xFF at the bytes that are no lead byte
};

// 24 bytes that start with a lead byte hold eight three-byte characters when each lead is 1110xxxx
// and each other byte 10xxxxxx, and no lead is E0 or ED (whose second byte has a narrower range).
constexpr WordPattern kThreeByteWords[3] = {
    // bytes: L C C L C C L C
    {0xC0F0C0C0F0C0C0F0ULL, 0x80E08080E08080E0ULL, 0xFF00FFFF00FFFF00ULL},
    // bytes: C L C C L C C L
    {0xF0C0C0F0C0C0F0C0ULL, 0xE08080E08080E080ULL, 0x00FFFF00FFFF00FFULL},
    // bytes: C C L C C L C C
    {0xC0C0F0C0C0F0C0C0ULL, 0x8080E08080E08080ULL, 0xFFFF00FFFF00FFFFULL},
};

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// True when a byte of word is zero.
constexpr bool HasZeroByte(std::uint64_t word) {
  return ((word - kEveryByte) & ~word & (kEveryByte * 0x80)) != 0;
}

bool AreEightThreeByteCharacters(const unsigned char* bytes) {
  for (const WordPattern& pattern : kThreeByteWords) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    bytes += 8;
    if ((word & pattern.mask) != pattern.expected) return false;
    if (HasZeroByte((word ^ (kEveryByte * 0xE0)) | pattern.notLead) ||
        HasZeroByte((word ^ (kEveryByte * 0xED)) | pattern.notLead)) {
      return false;
    }
  }
  return true;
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
      if (end - p >= 3 && p[0] >= 0xE1 && p[0] <= 0xEF && p[0] != 0xED && (p[1] & 0xC0) == 0x80 &&
          (p[2] & 0xC0) == 0x80) {
        p += 3;
        ++characters;
        continue;
      }
      if (*p < 0x80) {
        if (!kPlainAscii[*p]) break;
        ++p;
      } else {
        const int length = SequenceLength(p, static_cast<std::size_t>(end - p), more);
        if (length <= 0) break;
        p += length;
      }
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
      if (*p < 0x80) {
        if (!kPlainAsciiInNotation[*p]) break;
        ++p;
      } else {
        const int length = SequenceLength(p, static_cast<std::size_t>(end - p), more);
        if (length <= 0) break;
        p += length;
      }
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
  const int length = SequenceLength(p, text.size(), more);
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
