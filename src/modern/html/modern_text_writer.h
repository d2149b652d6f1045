#pragma once
// The text of the modern edition, written as its events arrive: a paragraph per line, furigana as
// ruby, the structures as HTML elements, page breaks as dividers. Every element it opens it
// closes, also when the events break their nesting contract, and no text acts as mark-up.
//
//   ModernTextWriter writer(out);
//   writer.Ruby("漢字", "かんじ", {1, 1});
//   writer.Text("は12月", {1, 3});
//   writer.LineEnd();
//   writer.Finish();
//   // <p><ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>は<span class="tcy">12</span>月</p>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/text_events.h"
#include "modern/html/modern_images.h"
#include "platform/streams.h"

namespace zelvane {

class ModernTextWriter final : public TextEventSink {
 public:
  // Opens and closes nested deeper than this are dropped (their text is kept).
  static constexpr int kDeepestNesting = 32;

  explicit ModernTextWriter(OutputStream& out) : out_(out) {}

  // Text is valid UTF-8: & < > " ' are escaped, control characters dropped, a run of one or
  // two ASCII digits not joined to an ASCII letter is set upright in one cell, and the long
  // repeat marks written as ／＼ and ／″＼ are 〳〵 and 〴〵.
  void Text(std::string_view utf8, SourcePosition at) override;
  // The character itself, or ※［＃description］ when the note gave none.
  void Gaiji(std::string_view utf8, std::string_view description, SourcePosition at) override;
  void Ruby(std::string_view base, std::string_view reading, SourcePosition at) override;
  // Furigana on both sides: the left reading under the base in vertical writing.
  void LeftRuby(std::string_view base, std::string_view right, std::string_view left,
                SourcePosition at) override;
  // The image where the shelf placed it; one it could not place is shown as its text.
  void Image(const ImageNote& image) override;
  void SetImageShelf(ImageShelf* shelf) { images_ = shelf; }
  // Ends the paragraph; a line with nothing in it is a blank paragraph that keeps its space.
  void LineEnd() override;
  // A page break; with page links on, it names the page it starts (page-2 after the first).
  void PageBreak(PageBreakKind kind) override;
  // A page break the caller made a file of its own: the pages after it keep their numbers.
  void CountPage() { ++page_; }
  // An <a>: to an http or https address, or to a page of the text when page links are on;
  // any other target shows the text alone.
  void Link(std::string_view text, std::string_view target, SourcePosition at) override;
  // Pages have anchors only where all of the text is one page (not in a book's parts).
  void SetPageLinks(bool on) { pageLinks_ = on; }
  // A book's headings: h1 to h3, each with the id h-N (N counts the headings from 1).
  void SetBookHeadings(bool on) { bookHeadings_ = on; }
  // The headings opened so far: the last one's id is h- and this number.
  int HeadingCount() const { return headings_; }
  // Emphasis dots <em>, side lines, bold <b>, italic <i>, upright runs: inside the paragraph.
  // A heading that starts a line (after an indent too) is the line's element (h2 to h4); one
  // within a line a span.
  // An indent that starts a line indents its paragraph; a block indent wraps whole paragraphs.
  void Open(const Structure& structure) override;
  void Close(const Structure& structure) override;

  // Closes whatever is still open.
  void Finish();

 private:
  // What a Close ends.
  enum class Element : std::uint8_t {
    kNothing,
    kEmphasis,
    kSpan,
    kBold,
    kItalic,
    kSuperscript,
    kSubscript,
    kLine,
    kBlock,
  };

  void WriteText(std::string_view utf8);
  // Opens a line for content, or writes the start of an indented one that waited for it.
  void EnsureLine();
  void WriteHeadingId();
  void OpenLine();
  void OpenLineWith(std::string_view start, std::string_view end);
  void CloseLine();
  // Closes the elements within the line (a contract broken: they outlive it).
  void CloseInlineElements();
  void Push(Element element);
  // Writes the end of an element (a block's closes its open line first).
  void End(Element element);
  void WriteIndentStyle(const Structure& structure);
  // start (a tag with its class attribute opened), the structure's class and style, and ">".
  void WriteNoteTag(std::string_view start, const Structure& structure);
  // Writes the digits waiting for what follows them; nextIsLetter when an ASCII letter does.
  void FlushDigits(bool nextIsLetter);
  void DigitAt(char digit, unsigned char before);
  // Anything but text follows: digits are settled and nothing before joins what comes next.
  void Boundary();

  OutputStream& out_;
  ImageShelf* images_ = nullptr;
  std::string repeatMarks_;  // a text with its long repeat marks replaced
  int page_ = 1;             // the page being written
  bool pageLinks_ = false;
  bool bookHeadings_ = false;
  int headings_ = 0;
  bool lineOpen_ = false;
  // An indent that starts a line: its paragraph is written with the first content.
  bool lineStartWaits_ = false;
  Structure lineIndent_{};
  bool lineHadContent_ = false;  // the line put something on the page (before a page break too)
  std::string_view lineEnd_;     // the closing tag of the open line element
  std::array<Element, kDeepestNesting> open_{};
  int depth_ = 0;
  int dropped_ = 0;  // opens beyond kDeepestNesting, closed first

  char digits_[2] = {};
  int digitCount_ = 0;
  bool digitsAfterLetter_ = false;
  bool longDigitRun_ = false;   // three or more digits: they stay sideways
  unsigned char lastByte_ = 0;  // of the text before, while nothing else came between
};

}  // namespace zelvane
