#pragma once
// The cover a book gets when none is given: its title and author set vertically on a plain
// page, as an SVG image that any reading system can show and scale.
//
//   DrawnCover("坊っちゃん", "夏目漱石")  // <svg ...><text ...>坊っちゃん</text>...</svg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "modern/epub/epub_book.h"

namespace zelvane {

// title and author in UTF-8; a title too long for the page is cut with "…", an empty author
// leaves its column out.
std::string DrawnCover(std::string_view title, std::string_view author);

// The cover image the user named (sjisName): JPEG or PNG, at most kLargestCover bytes. Without a
// cover, problem says why, an English text to translate with the name for its "{}" ("the cover
// {} is not a JPEG or PNG image"), and error holds the system's reason when there was one.
inline constexpr std::uint64_t kLargestCover = 32 << 20;
struct CoverReading {
  std::optional<EpubSource::Cover> cover;
  std::string problem;
  int error = 0;
};
CoverReading ReadCoverImage(std::string_view sjisName);

}  // namespace zelvane
