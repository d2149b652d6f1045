#pragma once
// A Unicode text in Zelvane's notation read as it was typed, for editions that can show every
// character: (base:reading) with ASCII "(", ":" and ")" is furigana, and every other "(" is text.
//
// A "(" opens furigana when, within its line, 1..10 characters of base without "(" or ")" follow
// it, then ":", then a reading of at least one character without "(", up to ")". A reading of
// any length is furigana. Anything else, the "(" included, is text as typed. A form feed is a
// page break, a line feed a line end, a tab a full-width space; CR and the other control
// characters are dropped. Bytes that are no UTF-8 become U+FFFD, so every event carries valid
// UTF-8.
//
//   (漢字:かんじ)です\n  gives Ruby("漢字", "かんじ"), Text("です"), LineEnd()
//   彼は言った(笑)。     gives Text("彼は言った"), Text("(笑)。")
//   \f\nあ              gives PageBreak(kPage), Text("あ"): a line that held nothing but page
//                       breaks gives no LineEnd, as the Aozora Bunko reader does for notes
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/text_events.h"

namespace zelvane {

// Reads a text block by block; a block may end anywhere, even inside a character. Memory stays
// flat: only a notation waiting for its ")" is held, and at most kLongestNotation bytes of it;
// past that its "(" is text.
//   ZelvaneNotationReader reader(sink);
//   reader.Feed("(漢字:か");
//   reader.Feed("んじ)\n");  // Ruby("漢字", "かんじ"), LineEnd()
//   reader.Finish();
class ZelvaneNotationReader {
 public:
  static constexpr std::size_t kLongestNotation = 4096;
  static constexpr int kLongestBase = 10;  // characters

  // Without furigana, every "(" is text: for texts written without the notation.
  explicit ZelvaneNotationReader(TextEventSink& sink, bool furigana = true);
  ZelvaneNotationReader(const ZelvaneNotationReader&) = delete;
  ZelvaneNotationReader& operator=(const ZelvaneNotationReader&) = delete;

  void Feed(std::string_view utf8);
  // The text ended: a notation still open is text, a cut character U+FFFD.
  void Finish();

 private:
  enum class State : std::uint8_t { kText, kBase, kReading };

  // Reads a run of plain text, or else one other character, from the start of bytes; returns how
  // many bytes it used: 0 when bytes end inside a character and more may follow.
  std::size_t FeedSome(std::string_view bytes, bool more);
  // One character that is not plain text, or U+FFFD for bad bytes.
  void Special(std::string_view character);
  void AddToNotation(std::string_view character);
  // The open notation is none: all it held is text.
  void AbandonNotation();
  void EmitText(std::string_view utf8, SourcePosition at);
  void EndLine();
  void BreakPage();

  TextEventSink& sink_;
  const bool furigana_;
  State state_ = State::kText;
  std::string notation_;   // "(" base [":" reading] of a notation waiting for its ")"
  std::size_t colon_ = 0;  // where its ":" stands
  int baseCharacters_ = 0;
  SourcePosition notationAt_;
  std::uint64_t line_ = 1;
  std::uint64_t column_ = 1;
  bool lineHasText_ = false;
  bool lineHasBreak_ = false;
  std::string carry_;  // the start of a character cut by the end of a block
};

// A whole text at once.
void ReadZelvaneNotation(std::string_view utf8, TextEventSink& sink);

}  // namespace zelvane
