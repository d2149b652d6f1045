#pragma once
// Where the images of a text stand in an edition: the shelf copies each image the text names
// next to the edition (or into the book) and says what a page refers to it by.
#include <optional>
#include <string>

#include "input/text_events.h"

namespace zelvane {

struct PlacedImage {
  std::string source;  // what a page's src names: relative to the page
};

class ImageShelf {
 public:
  virtual ~ImageShelf() = default;
  // The image placed, or nothing (with a warning of the shelf's own) when it cannot be.
  virtual std::optional<PlacedImage> Place(const ImageNote& image) = 0;
};

}  // namespace zelvane
