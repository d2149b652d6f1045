#include "input/book_header.h"

#include <array>

namespace zelvane {
namespace {

constexpr std::size_t kMostHeaderLines = 4;
// A line longer than this is a sentence, not a name.
constexpr std::size_t kLongestHeaderLine = 40 * 3;
constexpr std::string_view kFullStop = "\xE3\x80\x82";    // 。
constexpr std::string_view kTranslated = "\xE8\xA8\xB3";  // 訳
constexpr std::string_view kLegendRule = "-------";       // the legend's rule
constexpr std::string_view kLegendHeading = "\xE3\x80\x90\xE3\x83\x86\xE3\x82\xAD";  // 【テキ

std::string_view Trimmed(std::string_view utf8) {
  constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    while (!utf8.empty() && (utf8.front() == ' ' || utf8.front() == '\t')) {
      utf8.remove_prefix(1);
      trimmed = true;
    }
    while (!utf8.empty() && (utf8.back() == ' ' || utf8.back() == '\t')) {
      utf8.remove_suffix(1);
      trimmed = true;
    }
    if (utf8.starts_with(kIdeographicSpace)) {
      utf8.remove_prefix(kIdeographicSpace.size());
      trimmed = true;
    }
    if (utf8.ends_with(kIdeographicSpace)) {
      utf8.remove_suffix(kIdeographicSpace.size());
      trimmed = true;
    }
  }
  return utf8;
}

// The characters of the first lines, furigana as their bases, up to the first blank line.
class HeaderLines final : public TextEventSink {
 public:
  void Text(std::string_view utf8, SourcePosition) override { Add(utf8); }
  void Gaiji(std::string_view utf8, std::string_view, SourcePosition) override {
    Add(utf8.empty() ? std::string_view("\xE3\x80\x93") : utf8);  // 〓
  }
  void Ruby(std::string_view base, std::string_view, SourcePosition) override { Add(base); }
  void LineEnd() override {
    if (done_) return;
    const std::string_view line = Trimmed(lines_[count_]);
    if (line.empty() || line.starts_with(kLegendRule) || line.starts_with(kLegendHeading)) {
      ended_ = true;
      done_ = true;
      return;
    }
    if (++count_ == lines_.size()) done_ = true;
  }
  // A header ends at a blank line or the legend, not at a page break or a note's structure.
  void PageBreak(PageBreakKind) override { done_ = true; }
  void Open(const Structure& structure) override {
    if (structure.block || structure.kind == StructureKind::kCentredPage) done_ = true;
  }
  void Close(const Structure&) override {}

  std::optional<BookHeader> Header() const {
    return ended_ ? HeaderOfLines(lines_.data(), count_) : std::nullopt;
  }

 private:
  void Add(std::string_view utf8) {
    if (done_) return;
    std::string& line = lines_[count_];
    if (line.size() + utf8.size() > kLongestHeaderLine + 4) {
      done_ = true;  // a sentence: no header
      return;
    }
    line += utf8;
  }

  std::array<std::string, kMostHeaderLines + 1> lines_;
  std::size_t count_ = 0;
  bool ended_ = false;  // a blank line or the rule ended the lines
  bool done_ = false;
};

}  // namespace

std::optional<BookHeader> HeaderOfLines(const std::string* lines, std::size_t count) {
  if (count < 2 || count > kMostHeaderLines) return std::nullopt;
  std::array<std::string_view, kMostHeaderLines> names{};
  for (std::size_t i = 0; i < count; ++i) {
    names[i] = Trimmed(lines[i]);
    if (names[i].empty() || names[i].size() > kLongestHeaderLine || names[i].ends_with(kFullStop)) {
      return std::nullopt;
    }
  }
  BookHeader header;
  header.title = names[0];
  // The last line names a translator when it says 訳; the author comes before it.
  std::size_t authorLine = count - 1;
  if (count >= 3 && names[count - 1].ends_with(kTranslated)) {
    header.translator = names[count - 1];
    authorLine = count - 2;
  }
  header.author = names[authorLine];
  if (authorLine >= 2) header.subtitle = names[1];
  if (authorLine > 2) return std::nullopt;  // five names: no header of this notation
  header.lines = count;
  return header;
}

void AfterHeader::LineEnd() {
  if (skip_ > 0) {
    --skip_;
    return;
  }
  if (blankAfter_) {
    blankAfter_ = false;
    return;
  }
  next_.LineEnd();
}

void AfterHeader::PageBreak(PageBreakKind kind) {
  skip_ = 0;
  blankAfter_ = false;
  next_.PageBreak(kind);
}

std::optional<BookHeader> ReadBookHeader(InputStream& raw, const InputDetection& detected) {
  if (detected.notation != TextNotation::kAozora) return std::nullopt;
  std::string sample;
  raw.Seek(0);
  for (int c; sample.size() < kHeaderSample && (c = raw.Read()) >= 0;) {
    sample.push_back(static_cast<char>(c));
  }
  raw.Seek(0);
  InputStream start;
  start.OpenMemory(sample, StreamMode::kRaw);
  HeaderLines lines;
  TextReaders readers;
  readers.events = &lines;
  ReadText(start, detected, readers);
  return lines.Header();
}

}  // namespace zelvane
