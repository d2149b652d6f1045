#pragma once
// The title and author an Aozora Bunko text names in its first lines: the title, an optional
// subtitle, the author and an optional translator, each on a line of its own, then a blank line
// or the legend's rule. A text that opens otherwise has no header: its first sentence is no
// title.
//
//   ReadBookHeader("羅生門\n芥川龍之介\n\n　ある日の暮方の事である。\n")
//     -> {title "羅生門", author "芥川龍之介"}
#include <optional>
#include <string>
#include <string_view>

#include "input/import.h"
#include "platform/streams.h"

namespace zelvane {

struct BookHeader {
  std::string title;  // UTF-8, furigana as their bases
  std::string subtitle;
  std::string author;
  std::string translator;
  std::size_t lines = 0;  // the text's lines it takes
  friend bool operator==(const BookHeader&, const BookHeader&) = default;
};

// Hands on the events of a text after its header's lines and the blank line after them: an
// edition that shows the header on its title page does not show it again.
class AfterHeader final : public TextEventSink {
 public:
  AfterHeader(TextEventSink& next, std::size_t lines) : next_(next), skip_(lines) {}

  void Text(std::string_view utf8, SourcePosition at) override {
    if (Shown()) next_.Text(utf8, at);
  }
  void Gaiji(std::string_view utf8, std::string_view description, SourcePosition at) override {
    if (Shown()) next_.Gaiji(utf8, description, at);
  }
  void Ruby(std::string_view base, std::string_view reading, SourcePosition at) override {
    if (Shown()) next_.Ruby(base, reading, at);
  }
  void LeftRuby(std::string_view base, std::string_view right, std::string_view left,
                SourcePosition at) override {
    if (Shown()) next_.LeftRuby(base, right, left, at);
  }
  void Image(const ImageNote& image) override {
    if (Shown()) next_.Image(image);
  }
  void Link(std::string_view text, std::string_view target, SourcePosition at) override {
    if (Shown()) next_.Link(text, target, at);
  }
  void LineEnd() override;
  void PageBreak(PageBreakKind kind) override;
  void Open(const Structure& structure) override {
    if (skip_ == 0) next_.Open(structure);
  }
  void Close(const Structure& structure) override {
    if (skip_ == 0) next_.Close(structure);
  }

 private:
  // Whether content passes: not within the header; after it, it ends the blank line's wait.
  bool Shown() {
    if (skip_ > 0) return false;
    blankAfter_ = false;
    return true;
  }

  TextEventSink& next_;
  std::size_t skip_;
  bool blankAfter_ = skip_ > 0;  // the blank line after the header is the header's
};

// Bytes of a text's start that are looked at.
inline constexpr std::size_t kHeaderSample = 4096;

// The header of the lines given as the text's first ones (blank ends them), if they are one.
std::optional<BookHeader> HeaderOfLines(const std::string* lines, std::size_t count);

// The header of the text raw holds (a raw stream, read as detected says), if it is Aozora Bunko's
// notation and opens with one; raw is left at its start.
std::optional<BookHeader> ReadBookHeader(InputStream& raw, const InputDetection& detected);

}  // namespace zelvane
