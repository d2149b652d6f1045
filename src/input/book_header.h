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
  friend bool operator==(const BookHeader&, const BookHeader&) = default;
};

// Bytes of a text's start that are looked at.
inline constexpr std::size_t kHeaderSample = 4096;

// The header of the lines given as the text's first ones (blank ends them), if they are one.
std::optional<BookHeader> HeaderOfLines(const std::string* lines, std::size_t count);

// The header of the text raw holds (a raw stream, read as detected says), if it is Aozora Bunko's
// notation and opens with one; raw is left at its start.
std::optional<BookHeader> ReadBookHeader(InputStream& raw, const InputDetection& detected);

}  // namespace zelvane
