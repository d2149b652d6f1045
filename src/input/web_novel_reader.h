#pragma once
// Reading a text in the plain-text notation of a novel site, line by line, into text events.
//
// Kakuyomu: ｜base《reading》 (｜ or |), or the run of kanji (IsBaseKanji: 々〆ヶ〇 too) right
//   before 《; 《《text》》 puts sesame dots beside text; ｜《 is a literal 《. A base of up to 20
//   characters, a reading of up to 50.
// Narou: ｜base《reading》 and ｜base(reading) or （reading）, or the run of kanji (not 々, which
//   the site does not count) before 《, or before a parenthesis that holds only kana, ー and
//   spaces; ｜《, ｜( and ｜（ are the literal bracket. Base and reading of up to 10 characters.
//   Dots as the site writes them, a reading of one ・ per character of the base (｜傍点《・・》),
//   come as sesame dots.
// pixiv: [[rb:base > reading]], [newpage], [chapter:title] (a heading, whose title may hold
//   [[rb:…]]), [[jumpuri:text > http(s) address]], [jump:N] (a link to page N) and
//   [pixivimage:…] or [uploadedimage:…], which are left out with a warning (there is no image).
//   A link to any other kind of address shows only its text, with a warning.
//
// A notation never runs across the end of a line (nor across the cut of one too long, which the
// caller hands on in pieces); whatever is not a whole notation is text, and a base or reading
// longer than the site takes is kept as written with a warning: no character of the text is lost.
// Control characters other than tab are dropped, a form feed giving a page break (as Aozora's
// reader does); a line holding only notations that show nothing ([newpage] alone) gives no line
// end.
//
// Memory: the current line as code points and a few indexes of it; nothing is kept across lines.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/import_warnings.h"
#include "input/notation_line_reader.h"
#include "input/text_events.h"

namespace zelvane {

enum class WebNotation : std::uint8_t { kKakuyomu, kNarou, kPixiv };

//   WebNovelReader reader(sink, warnings, WebNotation::kKakuyomu);
//   reader.ReadLine("吾輩《わがはい》は《《猫》》", 1, 1, true);
//   reader.Finish();
//   // sink: Ruby("吾輩", "わがはい"), Text("は"), Open(sesame dots), Text("猫"),
//   //       Close(sesame dots), LineEnd()
class WebNovelReader final : public NotationLineReader {
 public:
  static constexpr std::size_t kKakuyomuLongestBase = 20;  // characters
  static constexpr std::size_t kKakuyomuLongestReading = 50;
  static constexpr std::size_t kNarouLongest = 10;  // base and reading alike

  WebNovelReader(TextEventSink& sink, ImportWarnings& warnings, WebNotation notation);

  void ReadLine(std::string_view line, std::uint64_t lineNumber, std::uint64_t firstColumn,
                bool lineEnds) override;
  void Finish() override;

 private:
  // The closing marks looked for ahead, each indexed once a line (a line of many unclosed
  // openings then costs no more than one of few).
  enum Closer : std::uint8_t {
    kReadingClose,      // 》
    kEmphasisClose,     // 》》
    kParenthesisClose,  // )
    kFullParenClose,    // ）
    kTagClose,          // ]
    kDoubleTagClose,    // ]]
    kGreaterThan,       // >
    kCloserCount,
  };

  std::size_t Next(Closer closer, std::size_t from);
  SourcePosition At(std::size_t index) const;
  std::string_view Bytes(std::size_t begin, std::size_t end) const;
  std::string Clipped(std::size_t begin, std::size_t end) const;
  bool IsAt(std::size_t index, std::u32string_view marks) const;
  // Gives the characters from pending_ to end as text.
  void FlushTo(std::size_t end);
  void GiveText(std::size_t begin, std::size_t end);

  // Each reads what starts at index i and returns where reading goes on; text stays pending.
  std::size_t ReadRubySite(std::size_t i);
  std::size_t ReadPixiv(std::size_t i, std::size_t end, bool titleOnly);
  // The two sides of a [[name:left > right]] tag whose words start at open, without the blanks
  // around them, and where its ]] is; nothing when it does not close before end or a side is
  // empty.
  struct PairedTag {
    std::size_t leftBegin;
    std::size_t leftEnd;
    std::size_t rightBegin;
    std::size_t rightEnd;
    std::size_t close;
  };
  std::optional<PairedTag> PairedTagAt(std::size_t open, std::size_t end);
  std::size_t ReadPixivRuby(std::size_t i, std::size_t end);
  std::size_t ReadPixivChapter(std::size_t i);
  std::size_t ReadPixivLink(std::size_t i);
  std::size_t ReadPixivTag(std::size_t i);

  // The furigana from base [baseBegin, baseEnd) with the reading [readingBegin, readingEnd),
  // bar at the ｜ when it has one; false (with a warning when the site's limits were passed) when
  // it is none.
  bool GiveRuby(std::size_t bar, std::size_t baseBegin, std::size_t baseEnd,
                std::size_t readingBegin, std::size_t readingEnd);
  bool IsKanji(char32_t c) const;

  TextEventSink& sink_;
  ImportWarnings& warnings_;
  WebNotation notation_;

  // The current line.
  std::string_view line_;
  std::uint64_t lineNumber_ = 1;
  std::uint64_t firstColumn_ = 1;
  std::u32string characters_;
  std::vector<std::size_t> offsets_;  // of each character in line_, then line_.size()
  std::array<std::vector<std::size_t>, kCloserCount> next_;
  std::array<bool, kCloserCount> indexed_{};
  std::size_t pending_ = 0;  // the first character not yet given

  // Across the pieces of one line.
  bool lineHasContent_ = false;
  bool lineHasMark_ = false;  // a notation that shows nothing, such as [newpage]
};

}  // namespace zelvane
