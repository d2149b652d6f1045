#include "modern/epub/epub_parts.h"

#include <algorithm>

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
  ForwardPending();
  writer_.LineEnd();
  lineHasText_ = false;
  if (PartBytes() > kParagraphSplit) StartNextPart();
}

void EpubPartSplitter::PageBreak(PageBreakKind kind) {
  EndHeading();
  lineHasText_ = false;
  if (number_ < kMostParts) {
    if (HasContent()) StartNextPart();
    if (kind == PageBreakKind::kRecto || kind == PageBreakKind::kSpread) {
      sink_.PartStartsOn(number_, kind);
    }
    return;
  }
  writer_.PageBreak(kind);
}

void EpubPartSplitter::Open(const Structure& structure) {
  // A centred page is a page of its own.
  if (structure.kind == StructureKind::kCentredPage && number_ < kMostParts && HasContent()) {
    StartNextPart();
  }
  if (structure.kind == StructureKind::kHeading && headingLevel_ == 0) {
    if (!lineHasText_ && number_ < kMostParts && HasContent()) StartNextPart();
    headingLevel_ = std::clamp(structure.headingLevel, 1, 3);
    headingDepth_ = openDepth_ + dropped_ + pendingCount_ + 1;
    headingPart_ = number_;
    headingText_.clear();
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
  if (structure.kind == StructureKind::kCentredPage && number_ < kMostParts) StartNextPart();
}

void EpubPartSplitter::Lead(std::string_view html) {
  out_.Write(html);
}

void EpubPartSplitter::BreakPart() {
  EndHeading();
  pendingCount_ = 0;
  writer_.Finish();
  openDepth_ = 0;
  dropped_ = 0;
  lineHasText_ = false;
  if (HasContent()) StartNextPart();
}

void EpubPartSplitter::Finish() {
  EndHeading();
  ForwardPending();
  writer_.Finish();
  openDepth_ = 0;
  dropped_ = 0;
  if (HasContent() || emitted_ == 0) EmitPart();
}

void EpubPartSplitter::ForwardOpen(const Structure& structure) {
  writer_.Open(structure);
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

bool EpubPartSplitter::HasContent() {
  return PartBytes() > reopenedBytes_;
}

void EpubPartSplitter::SplitIfLong() {
  if (PartBytes() > kLineSplit) StartNextPart();
}

void EpubPartSplitter::StartNextPart() {
  writer_.Finish();
  EmitPart();
  ++number_;
  out_.OpenMemory(StreamMode::kRaw);
  // The writer dropped what it had no room for; it drops them again.
  for (int i = 0; i < openDepth_; ++i) writer_.Open(open_[static_cast<std::size_t>(i)]);
  for (int i = 0; i < dropped_; ++i) writer_.Open(Structure{});
  reopenedBytes_ = PartBytes();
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
  sink_.Heading(headingLevel_, headingText_, headingPart_);
  headingLevel_ = 0;
}

}  // namespace zelvane
