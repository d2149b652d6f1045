#include "input/aozora_evidence.h"

#include <string_view>

#include "input/character_classes.h"

namespace zelvane {
namespace {

constexpr std::u32string_view kLegendHeading = U"【テキスト中に現れる記号について】";
// As few dashes as the reader takes for a rule around the legend block.
constexpr std::size_t kShortestRule = 10;

bool IsKana(char32_t c) {
  return (BaseClassesOf(c) & (kHiraganaClass | kKatakanaClass)) != 0;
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

void AozoraEvidence::EndLine() {
  const bool rule = !ruleBroken_ && dashes_ >= kShortestRule;
  *this = AozoraEvidence();
  heading_ = rule;
}

}  // namespace zelvane
