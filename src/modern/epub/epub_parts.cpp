#include "modern/epub/epub_parts.h"

#include <algorithm>

#include "modern/epub/epub_metadata.h"
#include "modern/epub/epub_pieces.h"

namespace zelvane {
namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the longest start of utf8 of at most limit bytes that ends at a character: 0
// when the first character is longer than limit.
std::size_t PieceLength(std::string_view utf8, std::size_t limit) {
  if (utf8.size() <= limit) return utf8.size();
  std::size_t length = limit;
  while (length > 0 && IsContinuationByte(utf8[length])) --length;
  return length;
}

}  // namespace

EpubPartSplitter::EpubPartSplitter(EpubPartSink& sink) : sink_(sink) {
  out_.OpenMemory(StreamMode::kRaw);
  writer_.SetBookHeadings(true);
  writer_.SetPageLinks(true);
}

void EpubPartSplitter::Text(std::string_view utf8, SourcePosition at) {
  if (utf8.empty()) return;
  CollectHeading(utf8);
  ForwardPending();
  lineHasText_ = true;
  while (!utf8.empty()) {
    std::size_t length = PieceLength(utf8, kTextPiece);
    if (length == 0) length = kTextPiece;  // no character ends in reach: bytes that are no UTF-8
    SplitIfLong();
    Shows(utf8.substr(0, length));
    writer_.Text(utf8.substr(0, length), at);
    utf8.remove_prefix(length);
  }
}

// What comes before anything the line shows: its characters count for a heading under way, the
// opens waiting for the line's first text reach the writer, and a long part ends.
void EpubPartSplitter::BeforeContent(std::string_view headingText) {
  CollectHeading(headingText);
  ForwardPending();
  lineHasText_ = true;
  SplitIfLong();
  Shows(headingText.empty() ? kGeta : headingText);
}

void EpubPartSplitter::Gaiji(std::string_view utf8, std::string_view description,
                             SourcePosition at) {
  BeforeContent(utf8.empty() ? kGeta : utf8);
  writer_.Gaiji(utf8, description, at);
}

void EpubPartSplitter::Ruby(std::string_view base, std::string_view reading, SourcePosition at) {
  BeforeContent(base);
  writer_.Ruby(base, reading, at);
}

void EpubPartSplitter::LeftRuby(std::string_view base, std::string_view right,
                                std::string_view left, SourcePosition at) {
  BeforeContent(base);
  writer_.LeftRuby(base, right, left, at);
}

void EpubPartSplitter::Image(const ImageNote& image) {
  BeforeContent({});
  writer_.Image(image);
}

void EpubPartSplitter::Link(std::string_view text, std::string_view target, SourcePosition at) {
  BeforeContent(text);
  writer_.Link(text, target, at);
}

void EpubPartSplitter::LineEnd() {
  EndHeading();
  // A heading on the next line may go on this one's entry; after that line, none does.
  if (entryWaiting_ && ++linesSinceEntry_ > 1) FlushEntry();
  ForwardPending();
  writer_.LineEnd();
  lineHasText_ = false;
  if (PartBytes() > kParagraphSplit) NextPart();
}

void EpubPartSplitter::PageBreak(PageBreakKind kind) {
  EndHeading();
  FlushEntry();
  lineHasText_ = false;
  if (number_ < kMostParts) {
    NextPart();
    pages_.push_back({number_, false});
    writer_.CountPage();
    if (kind == PageBreakKind::kRecto || kind == PageBreakKind::kSpread) {
      sink_.PartStartsOn(number_, kind);
    }
    return;
  }
  writer_.PageBreak(kind);
  pages_.push_back({number_, true});
}

void EpubPartSplitter::Open(const Structure& structure) {
  // A centred page is a page of its own.
  if (structure.kind == StructureKind::kCentredPage && number_ < kMostParts) NextPart();
  if (structure.kind == StructureKind::kHeading && headingLevel_ == 0) {
    const int level = std::clamp(structure.headingLevel, 1, 3);
    // A heading set on two lines is one heading.
    const bool goesOn = entryWaiting_ && !lineHasText_ && linesSinceEntry_ == 1 &&
                        entryLevel_ == level && entryPart_ == number_;
    if (goesOn) {
      headingText_ = std::move(entryText_);
      headingText_ += kIdeographicSpace;
      headingId_ = entryId_;
      entryWaiting_ = false;
    } else {
      FlushEntry();
      headingText_.clear();
      headingId_ = 0;
    }
    headingLevel_ = level;
    headingDepth_ = openDepth_ + dropped_ + pendingCount_ + 1;
    headingPart_ = number_;
  }
  if (!lineHasText_ && pendingCount_ < kDeepestNesting) {
    pending_[static_cast<std::size_t>(pendingCount_++)] = structure;
    return;
  }
  ForwardPending();
  ForwardOpen(structure);
}

void EpubPartSplitter::Close(const Structure& structure) {
  const int open = openDepth_ + dropped_ + pendingCount_;
  if (open == 0) return;
  if (headingLevel_ != 0 && open == headingDepth_) EndHeading();
  ForwardPending();
  writer_.Close(structure);
  if (dropped_ > 0) {
    --dropped_;
  } else {
    --openDepth_;
  }
  if (structure.kind == StructureKind::kCentredPage && number_ < kMostParts) NextPart();
}

void EpubPartSplitter::Lead(std::string_view html) {
  out_.Write(html);
  shows_ = true;
}

void EpubPartSplitter::BreakPart() {
  EndHeading();
  FlushEntry();
  pendingCount_ = 0;
  writer_.Finish();
  openDepth_ = 0;
  dropped_ = 0;
  lineHasText_ = false;
  NextPart();
}

void EpubPartSplitter::Finish() {
  EndHeading();
  FlushEntry();
  ForwardPending();
  writer_.Finish();
  openDepth_ = 0;
  dropped_ = 0;
  if (shows_ || emitted_ == 0) EmitPart();
}

void EpubPartSplitter::ForwardOpen(const Structure& structure) {
  writer_.Open(structure);
  if (structure.kind == StructureKind::kHeading && headingLevel_ != 0 && headingId_ == 0) {
    headingId_ = writer_.HeadingCount();
  }
  if (openDepth_ < kDeepestNesting) {
    open_[static_cast<std::size_t>(openDepth_++)] = structure;
  } else {
    ++dropped_;
  }
}

void EpubPartSplitter::ForwardPending() {
  const int count = pendingCount_;
  pendingCount_ = 0;
  for (int i = 0; i < count; ++i) ForwardOpen(pending_[static_cast<std::size_t>(i)]);
}

std::size_t EpubPartSplitter::PartBytes() {
  out_.Flush();
  return out_.Captured().size();
}

void EpubPartSplitter::SplitIfLong() {
  if (PartBytes() > kLineSplit) NextPart();
}

void EpubPartSplitter::NextPart() {
  writer_.Finish();
  if (shows_) {
    EmitPart();
    ++number_;
  }
  out_.OpenMemory(StreamMode::kRaw);
  shows_ = false;
  // The writer dropped what it had no room for; it drops them again.
  for (int i = 0; i < openDepth_; ++i) writer_.Open(open_[static_cast<std::size_t>(i)]);
  for (int i = 0; i < dropped_; ++i) writer_.Open(Structure{});
}

void EpubPartSplitter::Shows(std::string_view utf8) {
  if (shows_ || WithoutBlanksAround(utf8).empty()) return;
  shows_ = true;
  if (headingLevel_ != 0) return;
  FlushEntry();
  sink_.PartOpens(number_, utf8.substr(0, PieceLength(utf8, kOpeningText)));
}

void EpubPartSplitter::EmitPart() {
  out_.Close();
  sink_.Part(number_, out_.Captured());
  ++emitted_;
}

void EpubPartSplitter::CollectHeading(std::string_view utf8) {
  if (headingLevel_ == 0 || headingText_.size() >= kLongestHeading) return;
  headingText_.append(utf8.substr(0, PieceLength(utf8, kLongestHeading - headingText_.size())));
}

void EpubPartSplitter::EndHeading() {
  if (headingLevel_ == 0) return;
  entryLevel_ = headingLevel_;
  entryPart_ = headingPart_;
  entryId_ = headingId_;
  entryText_ = std::move(headingText_);
  headingText_.clear();
  entryWaiting_ = true;
  linesSinceEntry_ = 0;
  headingLevel_ = 0;
}

void EpubPartSplitter::FlushEntry() {
  if (!entryWaiting_) return;
  entryWaiting_ = false;
  sink_.Heading(entryLevel_, entryText_, entryPart_, entryId_);
}

}  // namespace zelvane
