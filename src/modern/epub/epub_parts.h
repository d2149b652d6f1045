#pragma once
// The text of the book cut into parts, one content document each, as its events arrive: a new
// part at each page break and around a centred page, and one when a part grows past what
// e-readers open quickly (at the end of a paragraph, or inside a paragraph that runs on too long).
// A part that would show nothing (blank lines alone) is dropped. The modern text writer writes each
// part's body; what is open where a part ends is closed there and opened again at the start of the
// next, so every part stands on its own. Memory stays flat: one part is held at a time.
//
//   EpubPartSplitter parts(sink);
//   parts.Text("一", {1, 1}); parts.LineEnd(); parts.PageBreak(PageBreakKind::kPage);
//   parts.Text("二", {3, 1}); parts.LineEnd(); parts.Finish();
//   // sink: Part(1, "<p>一</p>\n"), Part(2, "<p>二</p>\n")
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input/text_events.h"
#include "modern/html/modern_text_writer.h"
#include "platform/streams.h"

namespace zelvane {

// Where the parts and headings go.
class EpubPartSink {
 public:
  virtual ~EpubPartSink() = default;
  // Part number (counted from 1) is complete; html is its body as the modern text writer wrote it
  // (HTML, not yet XML).
  virtual void Part(int number, std::string_view html) = 0;
  // A heading (level 1 大見出し to 3 小見出し) stands in part number with the id h-id; text is
  // its characters and the bases of its furigana (the lines of a heading block joined by a blank).
  virtual void Heading(int level, std::string_view text, int number, int id) = 0;
  // Part number begins with content that no heading of its own introduces; text is the start of
  // it (at most kOpeningText bytes).
  virtual void PartOpens(int /*number*/, std::string_view /*text*/) {}
  // Part number starts on a page of its side: kRecto (改丁) the left-hand page of a book read
  // from right to left, kSpread (改見開き) the right-hand one, the first of a spread.
  virtual void PartStartsOn(int /*number*/, PageBreakKind /*kind*/) {}
};

class EpubPartSplitter final : public TextEventSink {
 public:
  // A part ends with the paragraph that takes it past kParagraphSplit bytes, or inside one as
  // soon as it passes kLineSplit; text reaches the writer in pieces of at most kTextPiece bytes,
  // so that no part grows much past kLineSplit (about 250 KB at most).
  static constexpr std::size_t kParagraphSplit = 192 * 1024;
  static constexpr std::size_t kLineSplit = 224 * 1024;
  static constexpr std::size_t kTextPiece = 2048;
  // Page breaks and headings begin parts until there are this many; after that a page break is a
  // divider within its part, so that a text of a page per line does not become a million files.
  static constexpr int kMostParts = 9999;
  // Bytes kept of a heading's text; a longer one is cut at a character.
  static constexpr std::size_t kLongestHeading = 256;
  static constexpr std::size_t kOpeningText = 60;

  // Where page n of the text (counted from 1) begins: in part `part`, at its start unless
  // `anchored` (then at the divider with the id page-n).
  struct PageStart {
    int part = 1;
    bool anchored = false;
  };

  explicit EpubPartSplitter(EpubPartSink& sink);
  EpubPartSplitter(const EpubPartSplitter&) = delete;
  EpubPartSplitter& operator=(const EpubPartSplitter&) = delete;

  void Text(std::string_view utf8, SourcePosition at) override;
  void Gaiji(std::string_view utf8, std::string_view description, SourcePosition at) override;
  void Ruby(std::string_view base, std::string_view reading, SourcePosition at) override;
  void LeftRuby(std::string_view base, std::string_view right, std::string_view left,
                SourcePosition at) override;
  void Image(const ImageNote& image) override;
  void Link(std::string_view text, std::string_view target, SourcePosition at) override;
  void LineEnd() override;
  void PageBreak(PageBreakKind kind) override;
  void Open(const Structure& structure) override;
  void Close(const Structure& structure) override;

  // Where the images of the text are placed; without one they are shown as their text.
  void SetImageShelf(ImageShelf* shelf) { writer_.SetImageShelf(shelf); }
  // Mark-up of the caller's own, written as it is where the text stands (between paragraphs).
  void Lead(std::string_view html);
  // What came before ends: everything open is closed, and what follows begins a new part
  // (unless the current one holds nothing yet). Between the title page, the text and the
  // afterword, so that none inherits what another left open.
  void BreakPart();
  // The text ended: the last part goes to the sink (the first one also when it holds nothing,
  // so that a book always has a part).
  void Finish();
  // The parts handed to the sink so far.
  int PartCount() const { return emitted_; }
  // Where each page begins, page 1 first; page links in the parts name pages as #page-n.
  const std::vector<PageStart>& Pages() const { return pages_; }

 private:
  static constexpr int kDeepestNesting = ModernTextWriter::kDeepestNesting;

  void ForwardOpen(const Structure& structure);
  void ForwardPending();
  std::size_t PartBytes();
  void SplitIfLong();
  // The part ends: handed on when it shows something, else let go; what is open opens again.
  void NextPart();
  void EmitPart();
  void CollectHeading(std::string_view utf8);
  // Something the reader sees comes: a part it opens is announced.
  void Shows(std::string_view utf8);
  // Lets go of a part that shows nothing, keeping what is open.
  void DropPart();
  void BeforeContent(std::string_view headingText);
  // The heading ends: its entry waits for a heading on the next line that goes on with it.
  void EndHeading();
  void FlushEntry();

  EpubPartSink& sink_;
  OutputStream out_;
  ModernTextWriter writer_{out_};
  int number_ = 1;  // of the part being written
  int emitted_ = 0;
  bool shows_ = false;  // the part holds something to see
  std::vector<PageStart> pages_{PageStart{}};
  bool lineHasText_ = false;
  // Opens at the start of a line wait for the line's first text, so that a heading among them
  // can begin a new part before any of them reaches the writer.
  std::array<Structure, kDeepestNesting> pending_{};
  int pendingCount_ = 0;
  // What the writer has open, to be opened again in the next part; beyond its nesting it drops.
  std::array<Structure, kDeepestNesting> open_{};
  int openDepth_ = 0;
  int dropped_ = 0;
  // The heading whose text is being gathered: level 0 when none.
  int headingLevel_ = 0;
  int headingDepth_ = 0;  // the open structures, itself included, while it is open
  int headingPart_ = 0;
  int headingId_ = 0;
  bool headingBlock_ = false;  // a block of heading lines: one heading
  std::string headingText_;
  // The last heading's entry, not yet handed to the sink.
  bool entryWaiting_ = false;
  int entryLevel_ = 0;
  int entryPart_ = 0;
  int entryId_ = 0;
  int linesSinceEntry_ = 0;
  std::string entryText_;
};

}  // namespace zelvane
