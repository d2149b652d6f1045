#pragma once
// What a book says of its text beside the text itself: an identifier that the same text always
// gives, and when it was last changed.
//
//   TextDigest digest(parts);       // forwards every event to parts
//   ReadZelvaneNotation("坊っちゃん\n夏目漱石\n本文\n", digest);
//   BookIdentifier(digest): the same events always give the same identifier
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/text_events.h"

namespace zelvane {

class TextDigest final : public TextEventSink {
 public:
  explicit TextDigest(TextEventSink& next) : next_(next) {}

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

  // 128 bits of FNV-1a over every event, high half first.
  std::array<std::uint64_t, 2> Fingerprint() const;

 private:
  void Hash(std::string_view bytes);
  void HashByte(unsigned char byte);

  TextEventSink& next_;
  std::uint64_t high_ = 0x6c62272e07bb0142ull;  // the FNV-1a 128-bit offset basis
  std::uint64_t low_ = 0x62b821756295c58dull;
};

// The fingerprint as a UUID of the kind an application defines itself (version 8), for
// "urn:uuid:": "6c62272e-07bb-8142-a2b8-21756295c58d".
std::string BookIdentifier(const TextDigest& digest);

// utf8 without the blanks at its ends (ASCII blanks, tabs and the full-width space), as a title
// or a heading stands in a list.
//   WithoutBlanksAround("　題 ") == "題"
std::string_view WithoutBlanksAround(std::string_view utf8);

// A moment as the calendar shows it in UTC.
struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
CivilTime UtcCivilTime(std::int64_t secondsSince1970);

// "2024-03-09T05:06:07Z", as dcterms:modified wants it; a year outside 0..9999 is clamped.
std::string ModifiedTimeText(std::int64_t secondsSince1970);

}  // namespace zelvane
