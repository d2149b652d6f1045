#pragma once
// What shows that a text is written in Aozora Bunko notation, found one character at a time, a
// line at a time: a note ［＃…］; a ruby mark, a base and a reading, ｜…《…》; a reading of kana
// only (hiragana, katakana, ー) right after a kanji, 漢字《かんじ》; the legend block's heading
// 【テキスト中に現れる記号について】 at the start of the line after a rule of dashes. 《…》 on its
// own proves nothing: plenty of texts use it as a bracket (彼は《魔王》と呼ばれた).
//
// DetectInput decides with it, and the importer's writer keeps what it writes as text from
// holding any of it, so that an imported text is never read as Aozora Bunko notation again.
//
//   AozoraEvidence evidence;
//   for (const char32_t c : std::u32string_view(U"漢字《かんじ》")) found = evidence.Add(c);
//   // found == AozoraEvidence::Found::kReading, at the 》
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelvane {

class AozoraEvidence {
 public:
  enum class Found : std::uint8_t { kNothing, kNote, kReading, kLegend };
  // Brackets around more than this are no reading.
  static constexpr std::size_t kLongestReading = 100;

  // The next character of the line: what it completes.
  Found Add(char32_t c);
  // What Add(c) would return, without adding it.
  Found Peek(char32_t c) const {
    AozoraEvidence copy = *this;
    return copy.Add(c);
  }
  void EndLine();
  // Adds a run of text at once when nothing in it can complete or start evidence: no ［＃…］,
  // ｜, 《 or 》 waits, no legend's heading is under way, utf8 (valid UTF-8) holds none of
  // ＃ ｜ 《 》 】, and something in it other than dashes and spaces (a rule's) ends any rule the
  // line might be. False, adding nothing, when the run must go a character at a time.
  bool AddQuietRun(std::string_view utf8);
  // Adds one of the ASCII marks of Zelvane's notation, ( : ), which no evidence holds.
  void AddNotationMark(char mark) {
    if (noteOpen_ || barOpen_ || reading_ != Reading::kNone || heading_ || !ruleBroken_) {
      Add(static_cast<char32_t>(mark));
      return;
    }
    last_ = static_cast<char32_t>(mark);
    ++position_;
  }

  // Whether the last 《 may still open a reading that a 》 would complete.
  bool readingOpen() const { return reading_ != Reading::kNone; }
  // The character added last on this line; 0 at its start.
  char32_t last() const { return last_; }

 private:
  enum class Reading : std::uint8_t { kNone, kAfterBar, kAfterKanji };

  char32_t last_ = 0;
  std::size_t position_ = 0;  // characters added on this line
  bool noteOpen_ = false;     // a ［＃ waits for its ］
  bool barOpen_ = false;      // a ｜ waits for its 《
  bool barHasBase_ = false;
  Reading reading_ = Reading::kNone;
  std::size_t readingCharacters_ = 0;
  bool heading_ = false;  // after a rule, the line so far is the start of the legend's heading
  // This line as a rule of dashes: its dashes, whether spaces have followed them, or broken.
  std::size_t dashes_ = 0;
  bool ruleSpaces_ = false;
  bool ruleBroken_ = false;
};

}  // namespace zelvane
