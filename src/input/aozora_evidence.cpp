#include "input/aozora_evidence.h"

#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "input/character_classes.h"

namespace zelvane {
namespace {

constexpr std::u32string_view kLegendHeading = U"【テキスト中に現れる記号について】";
// As few dashes as the reader takes for a rule around the legend block.
constexpr std::size_t kShortestRule = 10;

bool IsKana(char32_t c) {
  return (BaseClassesOf(c) & (kHiraganaClass | kKatakanaClass)) != 0;
}

// Whether utf8 holds ＃ (EF BC 83), ｜ (EF BD 9C), 《 (E3 80 8A), 》 (E3 80 8B) or 】 (E3 80 91),
// sixteen bytes at a time where the processor can: nearly every run of text holds none.
bool HoldsEvidenceCharacter(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t i = 2;
#if defined(__SSE2__)
  const auto splat = [](int byte) { return _mm_set1_epi8(static_cast<char>(byte)); };
  for (; i + 16 <= size || (i < size && size >= 18); i += 16) {
    // The last block ends where the text does, overlapping the one before.
    if (i + 16 > size) i = size - 16;
    const auto load = [&](std::size_t at) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    };
    const __m128i last = load(i);
    const __m128i middle = load(i - 1);
    const __m128i first = load(i - 2);
    const auto is = [&](__m128i v, int byte) { return _mm_cmpeq_epi8(v, splat(byte)); };
    const __m128i fullWidth = _mm_and_si128(
        is(first, 0xEF), _mm_or_si128(_mm_and_si128(is(middle, 0xBC), is(last, 0x83)),
                                      _mm_and_si128(is(middle, 0xBD), is(last, 0x9C))));
    const __m128i brackets =
        _mm_and_si128(_mm_and_si128(is(first, 0xE3), is(middle, 0x80)),
                      _mm_or_si128(_mm_or_si128(is(last, 0x8A), is(last, 0x8B)), is(last, 0x91)));
    if (_mm_movemask_epi8(_mm_or_si128(fullWidth, brackets)) != 0) return true;
  }
#endif
  for (; i < size; ++i) {
    const unsigned first = bytes[i - 2];
    const unsigned middle = bytes[i - 1];
    const unsigned last = bytes[i];
    if ((first == 0xEF && ((middle == 0xBC && last == 0x83) || (middle == 0xBD && last == 0x9C))) ||
        (first == 0xE3 && middle == 0x80 && (last == 0x8A || last == 0x8B || last == 0x91))) {
      return true;
    }
  }
  return false;
}

}  // namespace

AozoraEvidence::Found AozoraEvidence::Add(char32_t c) {
  Found found = Found::kNothing;
  if (c == '-' || c == U'－') {
    if (ruleSpaces_) ruleBroken_ = true;
    ++dashes_;
  } else if (c == ' ' || c == U'\u3000') {
    ruleSpaces_ = true;
  } else {
    ruleBroken_ = true;
  }

  if (heading_) {
    heading_ = kLegendHeading[position_] == c;
    if (heading_ && position_ + 1 == kLegendHeading.size()) {
      heading_ = false;
      found = Found::kLegend;
    }
  }

  switch (c) {
    case U'＃':
      if (last_ == U'［') noteOpen_ = true;
      break;
    case U'］':
      if (noteOpen_) found = Found::kNote;
      noteOpen_ = false;
      break;
    default: break;
  }

  if (c == U'《') {
    // A ｜ marks the start of the base of the next reading only.
    reading_ = barOpen_ && barHasBase_ ? Reading::kAfterBar
               : IsBaseKanji(last_)    ? Reading::kAfterKanji
                                       : Reading::kNone;
    readingCharacters_ = 0;
    barOpen_ = false;
  } else if (c == U'》') {
    if (reading_ != Reading::kNone && readingCharacters_ > 0) found = Found::kReading;
    reading_ = Reading::kNone;
    barOpen_ = false;
  } else {
    barHasBase_ = barOpen_ && c != U'｜';
    barOpen_ = barOpen_ || c == U'｜';
    if (reading_ != Reading::kNone) {
      ++readingCharacters_;
      if (readingCharacters_ > kLongestReading ||
          (reading_ == Reading::kAfterKanji && !IsKana(c))) {
        reading_ = Reading::kNone;
      }
    }
  }
  last_ = c;
  ++position_;
  return found;
}

bool AozoraEvidence::AddQuietRun(std::string_view utf8) {
  if (utf8.empty() || noteOpen_ || barOpen_ || reading_ != Reading::kNone || heading_) {
    return false;
  }
  if (!ruleBroken_) {
    // A character other than a dash or a space breaks the rule the line might be; what comes
    // before it no longer counts.
    static constexpr std::string_view kRuleCharacters[] = {"-", " ", "－", "\u3000", "\u2212"};
    std::size_t at = 0;
    for (bool more = true; more && at < utf8.size();) {
      more = false;
      for (const std::string_view rule : kRuleCharacters) {
        if (utf8.substr(at, rule.size()) == rule) {
          at += rule.size();
          more = true;
          break;
        }
      }
    }
    if (at == utf8.size()) return false;
    ruleBroken_ = true;
  }
  if (HoldsEvidenceCharacter(utf8)) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  // The last character, for a 《 or ＃ that follows.
  std::size_t start = utf8.size() - 1;
  while (start > 0 && (bytes[start] & 0xC0) == 0x80) --start;
  char32_t last = bytes[start] < 0x80   ? bytes[start]
                  : bytes[start] < 0xE0 ? bytes[start] & 0x1Fu
                  : bytes[start] < 0xF0 ? bytes[start] & 0x0Fu
                                        : bytes[start] & 0x07u;
  for (std::size_t k = start + 1; k < utf8.size(); ++k) last = last << 6 | (bytes[k] & 0x3Fu);
  last_ = last;
  position_ += utf8.size();  // only a heading counts its characters, and none is under way
  return true;
}

void AozoraEvidence::EndLine() {
  const bool rule = !ruleBroken_ && dashes_ >= kShortestRule;
  *this = AozoraEvidence();
  heading_ = rule;
}

}  // namespace zelvane
