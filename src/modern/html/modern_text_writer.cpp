/*
 * Turns the text events of an Aozora Bunko text into the modern edition's HTML, writing each piece
 * from the modern pieces through out_. Plain text is escaped byte by byte, control bytes are
 * dropped, and runs of one or two ASCII digits not touching a letter are set upright. A paragraph
 * is opened lazily by EnsureLine with the first content and closed by LineEnd, PageBreak or
 * Finish. Open and Close work as a stack: open_ up to depth_ records what each Close must end, and
 * dropped_ counts opens beyond kDeepestNesting. Every event other than text calls Boundary first,
 * and Finish must come last to close whatever is still open.
 */
#include "modern/html/modern_text_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "modern/html/html_text.h"
#include "modern/html/modern_pieces.h"

namespace zelvane {
namespace {

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether text starts with prefix, letters in either case.
bool StartsWithLetters(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// Indents from a note are small; anything else is kept within what a page can show.
int ClampedIndent(int cells) {
  // Negative cells become 0 and, for example, 250 becomes 100.
  return std::clamp(cells, 0, 100);
}

// The long repeat marks written with slashes, ／＼ and ／″＼, as the characters they stand for.
bool ReplaceLongRepeatMarks(std::string_view utf8, std::string& out) {
  constexpr std::string_view kSlash = "／";
  constexpr struct {
    std::string_view written;
    std::string_view mark;
  } kMarks[] = {{"／＼", "〳〵"}, {"／″＼", "〴〵"}};
  // Returns false, leaving out unused, when no slash is found or none starts a mark. For example,
  // "あ／＼い" gives "あ〳〵い". A match at the very start still leaves copied above 0, so copied == 0
  // means no match.
  std::size_t at = utf8.find(kSlash);
  if (at == std::string_view::npos) return false;
  out.clear();
  std::size_t copied = 0;
  for (; at != std::string_view::npos; at = utf8.find(kSlash, at + 1)) {
    for (const auto& mark : kMarks) {
      if (utf8.compare(at, mark.written.size(), mark.written) != 0) continue;
      out.append(utf8, copied, at - copied);
      out += mark.mark;
      copied = at + mark.written.size();
      break;
    }
  }
  if (copied == 0) return false;
  out.append(utf8, copied);
  return true;
}

}  // namespace

void ModernTextWriter::Text(std::string_view utf8, SourcePosition) {
  // repeatMarks_ is reused as the buffer, so the view passed on is only valid until the next Text.
  WriteText(ReplaceLongRepeatMarks(utf8, repeatMarks_) ? std::string_view(repeatMarks_) : utf8);
}

void ModernTextWriter::WriteText(std::string_view utf8) {
  if (utf8.empty()) return;
  EnsureLine();
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  // run is the start of the plain bytes not yet written. Plain bytes are only copied out in runs,
  // just before a special byte or at the end.
  std::size_t run = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Eight bytes at a time while all are above ASCII: none of them needs a look.
    while (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      if ((word & 0x8080808080808080ULL) != 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i == size) break;
    const std::uint8_t kind = kHtmlByteKind[bytes[i]];
    if (kind == kPlainByte) continue;
    // Pending digits are decided here: if the plain run that follows them starts with a letter,
    // they stay in that word.
    if (i > run) {
      FlushDigits(IsAsciiLetter(bytes[run]));
      out_.Write(utf8.substr(run, i - run));
    }
    if (kind == kDigitByte) {
      // lastByte_ stands in for the byte before the first one, so a digit that opens this call
      // still sees a letter that ended the previous call.
      DigitAt(static_cast<char>(bytes[i]), i > 0 ? bytes[i - 1] : lastByte_);
    } else if (kind == kEscapedByte) {
      FlushDigits(false);
      out_.Write(HtmlEntity(bytes[i]));
    }  // a control character shows nothing and parts nothing
    run = i + 1;
  }
  // The last byte of utf8 is not checked for emptiness of the run, because a trailing special byte
  // already set run to size.
  if (run < size) {
    FlushDigits(IsAsciiLetter(bytes[run]));
    out_.Write(utf8.substr(run));
  }
  lastByte_ = bytes[size - 1];
}

void ModernTextWriter::DigitAt(char digit, unsigned char before) {
  // After a third digit, the rest of the run is written as it comes, until the next FlushDigits.
  // For example, "2024" holds "20", writes "202" at the third digit, then writes "4".
  if (longDigitRun_) {
    out_.WriteByte(digit);
    return;
  }
  // Whether a letter came before is taken only at the first digit of a run.
  if (digitCount_ == 0) digitsAfterLetter_ = IsAsciiLetter(before);
  if (digitCount_ < 2) {
    digits_[digitCount_++] = digit;
    return;
  }
  out_.Write(std::string_view(digits_, 2));
  out_.WriteByte(digit);
  digitCount_ = 0;
  longDigitRun_ = true;
}

// Every run of digits ends here, so the long-run state is reset even when nothing is pending. For
// example, "12" becomes <span class="tcy">12</span>, while "A4" and "4A" stay plain.
void ModernTextWriter::FlushDigits(bool nextIsLetter) {
  longDigitRun_ = false;
  if (digitCount_ == 0) return;
  const std::string_view digits(digits_, static_cast<std::size_t>(digitCount_));
  digitCount_ = 0;
  if (digitsAfterLetter_ || nextIsLetter) {
    out_.Write(digits);  // part of a word such as "A4": it stays with its letters
    return;
  }
  out_.Write(kUprightStart);
  out_.Write(digits);
  out_.Write(kSpanEnd);
}

// Flushes pending digits upright and forgets the last byte, so a digit after a ruby or a note is
// never taken as following a letter.
void ModernTextWriter::Boundary() {
  FlushDigits(false);
  lastByte_ = 0;
}

void ModernTextWriter::Gaiji(std::string_view utf8, std::string_view description, SourcePosition) {
  Boundary();
  EnsureLine();
  // A gaiji with a character is written as that character. Without one, its description is shown
  // as a note, ※［＃description］.
  if (!utf8.empty()) {
    WriteEscapedHtml(utf8, out_);
    return;
  }
  out_.Write(kGaijiNoteStart);
  WriteEscapedHtml(description, out_);
  out_.Write(kGaijiNoteEnd);
}

void ModernTextWriter::Ruby(std::string_view base, std::string_view reading, SourcePosition) {
  Boundary();
  EnsureLine();
  // A ruby with no reading shows only its base.
  if (reading.empty()) {
    WriteEscapedHtml(base, out_);
    return;
  }
  out_.Write(kRubyStart);
  WriteEscapedHtml(base, out_);
  out_.Write(kRubyReadingStart);
  WriteEscapedHtml(reading, out_);
  out_.Write(kRubyEnd);
}

void ModernTextWriter::LeftRuby(std::string_view base, std::string_view right,
                                std::string_view left, SourcePosition at) {
  // With no left reading, this is a plain ruby. Otherwise the outer ruby, with the left class,
  // carries the left reading, and an inner ruby, if any, carries the right one.
  if (left.empty()) {
    Ruby(base, right, at);
    return;
  }
  Boundary();
  EnsureLine();
  out_.Write(kLeftRubyStart);
  if (right.empty()) {
    WriteEscapedHtml(base, out_);
  } else {
    out_.Write(kRubyStart);
    WriteEscapedHtml(base, out_);
    out_.Write(kRubyReadingStart);
    WriteEscapedHtml(right, out_);
    out_.Write(kRubyEnd);
  }
  out_.Write(kRubyReadingStart);
  WriteEscapedHtml(left, out_);
  out_.Write(kRubyEnd);
}

void ModernTextWriter::LineEnd() {
  Boundary();
  CloseInlineElements();
  // A line that was opened and then closed within this line, for example by a page break, still
  // counts as content, so no blank paragraph is written for it.
  if (lineOpen_) {
    CloseLine();
  } else if (!lineHadContent_) {
    out_.Write(kBlankLine);
  }
  lineHadContent_ = false;
}

void ModernTextWriter::PageBreak(PageBreakKind kind) {
  Boundary();
  CloseInlineElements();
  CloseLine();
  out_.Write(kind == PageBreakKind::kRecto ? kRectoBreakStart : kPageBreakStart);
  // The count goes up before its id is written, so each break names the page it starts.
  ++page_;
  if (pageLinks_) {
    out_.Write(kPageIdStart);
    out_.WriteNumber(page_);
    out_.Write(kAttributeEnd);
  }
  out_.Write(kPageBreakEnd);
}

void ModernTextWriter::Link(std::string_view text, std::string_view target, SourcePosition at) {
  // Only a web address, or a page of this text where pages have anchors, becomes a link.
  const bool web =
      (StartsWithLetters(target, "http://") || StartsWithLetters(target, "https://")) &&
      IsAllowedLink(target);
  // page is the part after "#page-". It becomes a link only where pages have anchors and it is one
  // to nine digits, so it needs no escaping.
  std::string_view page = target.substr(0, kPageLinkStart.size()) == kPageLinkStart
                              ? target.substr(kPageLinkStart.size())
                              : std::string_view();
  const bool pageLink = pageLinks_ && !page.empty() && page.size() <= 9 &&
                        page.find_first_not_of("0123456789") == std::string_view::npos;
  // Any other target shows only its text, through Text, so its repeat marks and digits are handled
  // as usual.
  if (!web && !pageLink) {
    Text(text, at);
    return;
  }
  Boundary();
  EnsureLine();
  out_.Write(kLinkStart);
  if (pageLink) {
    // The first page has no break of its own to anchor it, so a link to it goes to the body's id
    // instead.
    out_.Write(page == "1" ? kFirstPageLink : target);
  } else {
    WriteEscapedHtml(target, out_);
  }
  out_.Write(kLinkTargetEnd);
  WriteText(text);
  // Pending digits of the link's text are flushed inside the anchor.
  Boundary();
  out_.Write(kLinkEnd);
}

void ModernTextWriter::Open(const Structure& structure) {
  Boundary();
  // Beyond the deepest nesting, opens are only counted. Close consumes this count before the
  // stack, which matches because the deepest ones close first.
  if (depth_ == kDeepestNesting) {
    ++dropped_;
    return;
  }
  if (structure.block) {
    // Between lines only: inside one it would split the line.
    const bool inLine =
        lineOpen_ || std::any_of(open_.begin(), open_.begin() + depth_, [](Element e) {
          return e != Element::kNothing && e != Element::kBlock;
        });
    // A block opened inside a line pushes nothing to end, so its Close writes nothing and the line
    // stays whole.
    if (inLine) {
      Push(Element::kNothing);
      return;
    }
    if (structure.kind == StructureKind::kIndent) {
      out_.Write(kIndentBlockStart);
      WriteIndentStyle(structure);
      out_.Write(kTagEnd);
    } else {
      WriteNoteTag(kBlockWithClass, structure);
    }
    out_.WriteByte('\n');
    Push(Element::kBlock);
    return;
  }
  switch (structure.kind) {
    case StructureKind::kIndent:
      // A line that is already open keeps its own start, so the indent is ignored there.
      if (!lineOpen_) {
        // Written with the line's first content: a heading then takes the paragraph's place.
        lineIndent_ = structure;
        lineStartWaits_ = true;
        lineOpen_ = true;
        lineHadContent_ = true;
        lineEnd_ = kParagraphEnd;
      }
      Push(Element::kNothing);  // the paragraph ends with its line, not with the indent
      return;
    case StructureKind::kAlignEnd:
      if (!lineOpen_) {
        WriteNoteTag(kParagraphWithClass, structure);
        lineOpen_ = true;
        lineHadContent_ = true;
        lineEnd_ = kParagraphEnd;
        Push(Element::kNothing);  // the paragraph ends with its line
        return;
      }
      // Within a line, this falls through to a span, which WriteNoteTag classes "foot-rest"
      // because a line is open.
      break;
    case StructureKind::kNoteBreak:
      EnsureLine();
      out_.Write(kLineBreakTag);
      // The break itself is written now; its Close ends nothing.
      Push(Element::kNothing);
      return;
    case StructureKind::kHeading: {
      const int level = std::clamp(structure.headingLevel, 1, 3) - 1;
      if (structure.headingForm != HeadingForm::kOwnLine) {
        EnsureLine();
        WriteNoteTag(kSpanWithClass, structure);
        Push(Element::kSpan);
        return;
      }
      ++headings_;
      // An own-line heading takes the place of the paragraph when no line has been written yet,
      // carrying any waiting indent in its style. Its kLine entry makes its Close end the line.
      // Otherwise, it becomes a heading span inside the line.
      if (!lineOpen_ || lineStartWaits_) {
        const bool indented = lineStartWaits_;
        lineStartWaits_ = false;
        const auto& starts = bookHeadings_ ? kBookHeadingTagStarts : kHeadingTagStarts;
        out_.Write(starts[level]);
        WriteHeadingId();
        if (indented) WriteIndentStyle(lineIndent_);
        out_.Write(kTagEnd);
        lineOpen_ = true;
        lineHadContent_ = true;
        lineEnd_ = (bookHeadings_ ? kBookHeadingEnds : kHeadingEnds)[level];
        Push(Element::kLine);
      } else {
        out_.Write(kHeadingSpanStarts[level]);
        WriteHeadingId();
        out_.Write(kTagEnd);
        Push(Element::kSpan);
      }
      return;
    }
    default: break;
  }
  EnsureLine();
  Element element = Element::kSpan;
  switch (structure.kind) {
    case StructureKind::kEmphasisDots: {
      out_.Write(kEmphasisStart);
      const std::string_view dots =
          kEmphasisClasses[static_cast<std::size_t>(structure.dots) % kEmphasisClasses.size()];
      if (!dots.empty() || structure.leftSide) {
        out_.Write(kClassAttribute);
        out_.Write(dots);
        if (structure.leftSide) {
          if (!dots.empty()) out_.WriteByte(' ');
          out_.Write(kLeftClass);
        }
        out_.Write(kAttributeEnd);
      }
      out_.Write(kTagEnd);
      element = Element::kEmphasis;
      break;
    }
    case StructureKind::kSideLine:
      out_.Write(kSideLineStart);
      if (structure.leftSide) {
        out_.WriteByte(' ');
        out_.Write(kLeftClass);
      }
      out_.Write(
          kSideLineClasses[static_cast<std::size_t>(structure.line) % kSideLineClasses.size()]);
      out_.Write(kAttributeEnd);
      out_.Write(kTagEnd);
      break;
    case StructureKind::kBold:
      out_.Write(kBoldStart);
      element = Element::kBold;
      break;
    case StructureKind::kItalic:
      out_.Write(kItalicStart);
      element = Element::kItalic;
      break;
    case StructureKind::kUpright: out_.Write(kUprightStart); break;
    case StructureKind::kSuperscript:
      out_.Write(kSuperscriptStart);
      element = Element::kSuperscript;
      break;
    case StructureKind::kSubscript:
      out_.Write(kSubscriptStart);
      element = Element::kSubscript;
      break;
    default: WriteNoteTag(kSpanWithClass, structure); break;
  }
  Push(element);
}

void ModernTextWriter::WriteNoteTag(std::string_view start, const Structure& structure) {
  out_.Write(start);
  switch (structure.kind) {
    case StructureKind::kKaeriten: out_.Write("kaeriten"); break;
    case StructureKind::kOkurigana: out_.Write("okurigana"); break;
    case StructureKind::kAlignEnd: out_.Write(lineOpen_ ? "foot-rest" : "foot"); break;
    case StructureKind::kLineLength: out_.Write("line-length"); break;
    case StructureKind::kCentredPage: out_.Write("middle-page"); break;
    case StructureKind::kFontSize:
      out_.Write(structure.step > 0 ? kLargerClass : kSmallerClass);
      // A step of 0 counts as smaller-1, and steps past 5 are capped. For example, -7 gives
      // smaller-5.
      out_.WriteNumber(std::clamp(std::abs(structure.step), 1, kLargestSizeStep));
      break;
    case StructureKind::kSmallRight: out_.Write("small-right"); break;
    case StructureKind::kSmallLeft: out_.Write("small-left"); break;
    case StructureKind::kBox: out_.Write("box"); break;
    case StructureKind::kHorizontal: out_.Write("horizontal"); break;
    case StructureKind::kWarichu: out_.Write("warichu"); break;
    case StructureKind::kCaption: out_.Write("caption"); break;
    case StructureKind::kHeading:
      out_.Write(structure.headingForm == HeadingForm::kWindow ? kWindowHeadingClass
                                                               : kRunInHeadingClass);
      out_.WriteNumber(std::clamp(structure.headingLevel, 1, 3));
      break;
    default: break;
  }
  out_.Write(kAttributeEnd);
  // Only a positive cell count adds a style. For example, a foot of 3 cells gives
  // padding-inline-end:3em;.
  const bool foot = structure.kind == StructureKind::kAlignEnd && structure.cells > 0;
  const bool length = structure.kind == StructureKind::kLineLength && structure.cells > 0;
  if (foot || length) {
    out_.Write(kIndentStyleStart);
    out_.Write(foot ? kFootProperty : kLineLengthProperty);
    out_.WriteNumber(ClampedIndent(structure.cells));
    out_.Write(kEmUnit);
    out_.Write(kAttributeEnd);
  }
  out_.Write(kTagEnd);
}

void ModernTextWriter::Close(const Structure&) {
  Boundary();
  if (dropped_ > 0) {
    --dropped_;
    return;
  }
  // A Close with nothing open is ignored.
  if (depth_ == 0) return;
  End(open_[--depth_]);
}

void ModernTextWriter::End(Element element) {
  switch (element) {
    case Element::kNothing: break;
    case Element::kEmphasis: out_.Write(kEmphasisEnd); break;
    case Element::kSpan: out_.Write(kSpanEnd); break;
    case Element::kBold: out_.Write(kBoldEnd); break;
    case Element::kItalic: out_.Write(kItalicEnd); break;
    case Element::kSuperscript: out_.Write(kSuperscriptEnd); break;
    case Element::kSubscript: out_.Write(kSubscriptEnd); break;
    case Element::kLine: CloseLine(); break;
    // Any line still open inside the block is closed before the block's own end tag.
    case Element::kBlock:
      CloseLine();
      out_.Write(kIndentBlockEnd);
      break;
  }
}

void ModernTextWriter::Finish() {
  Boundary();
  CloseInlineElements();
  CloseLine();
  // CloseInlineElements stopped at the nearest block, so only blocks are left to end. Other
  // entries under a block write nothing here, since the line is already closed.
  while (depth_ > 0) {
    if (open_[--depth_] == Element::kBlock) out_.Write(kIndentBlockEnd);
  }
  // Any closes still owed for dropped opens are forgotten.
  dropped_ = 0;
}

void ModernTextWriter::OpenLine() {
  OpenLineWith(kParagraphStart, kParagraphEnd);
}

void ModernTextWriter::OpenLineWith(std::string_view start, std::string_view end) {
  out_.Write(start);
  lineOpen_ = true;
  lineHadContent_ = true;
  lineEnd_ = end;
}

void ModernTextWriter::EnsureLine() {
  if (!lineOpen_) {
    OpenLine();
  } else if (lineStartWaits_) {
    lineStartWaits_ = false;
    out_.Write(kIndentedParagraphStart);
    WriteIndentStyle(lineIndent_);
    out_.Write(kTagEnd);
  }
}

void ModernTextWriter::WriteHeadingId() {
  // Ids are written only for book headings. headings_ counts every own-line heading, so the first
  // one is h-1, as the book's contents expect.
  if (!bookHeadings_) return;
  out_.Write(kHeadingIdStart);
  out_.WriteNumber(headings_);
  out_.Write(kAttributeEnd);
}

void ModernTextWriter::CloseLine() {
  if (!lineOpen_) return;
  // A line whose indented start is still waiting gets that start written first, so its end tag
  // always has a matching start.
  EnsureLine();
  out_.Write(lineEnd_);
  lineOpen_ = false;
}

void ModernTextWriter::CloseInlineElements() {
  // Ends the open elements from the innermost outwards, stopping at the nearest block. Ending a
  // kLine closes the line itself.
  for (int i = depth_ - 1; i >= 0 && open_[i] != Element::kBlock; --i) {
    End(open_[i]);
    open_[i] = Element::kNothing;  // its Close, when it comes, ends nothing
  }
}

void ModernTextWriter::Push(Element element) {
  // Open checks depth_ against kDeepestNesting before any path that pushes.
  open_[depth_++] = element;
}

void ModernTextWriter::WriteIndentStyle(const Structure& structure) {
  const int wrap = ClampedIndent(structure.wrapIndent);
  // The wrap indent becomes padding, and the first line is set relative to it. For example, an
  // indent of 1 with a wrap of 3 gives padding-inline-start:3em; and text-indent:-2em;.
  const int first = ClampedIndent(structure.indent) - wrap;
  if (wrap == 0 && first == 0) return;
  out_.Write(kIndentStyleStart);
  if (wrap != 0) {
    out_.Write(kWrapIndentProperty);
    out_.WriteNumber(wrap);
    out_.Write(kEmUnit);
  }
  if (first != 0) {
    out_.Write(kFirstLineProperty);
    out_.WriteNumber(first);
    out_.Write(kEmUnit);
  }
  out_.Write(kAttributeEnd);
}

}  // namespace zelvane
