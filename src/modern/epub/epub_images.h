#pragma once
// The images of the book: each one the text names is read once from the text's folder, stored as
// item/image/img001.png (the book's own name for it) and listed in the package document's
// manifest with the media type its bytes show; a part names it as ../image/img001.png.
//
//   EpubImageShelf images(TextFolderOf(job.InputPath.view()));
//   parts.SetImageShelf(&images);
//   ...
//   WriteImageItems(images.images(), package);
//   // <item media-type="image/png" id="img001" href="image/img001.png"/>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "input/import_warnings.h"
#include "input/text_events.h"
#include "modern/html/modern_images.h"
#include "platform/streams.h"

namespace zelvane {

struct BookImage {
  std::string id;    // in the manifest: "img001"
  std::string path;  // relative to the item folder: "image/img001.png"
  ImageKind kind = ImageKind::kPng;
  std::string bytes;
};

class EpubImageShelf final : public ImageShelf {
 public:
  // textFolder: Shift-JIS, ending in "/"; empty when the text has no folder.
  explicit EpubImageShelf(std::string textFolder) : textFolder_(std::move(textFolder)) {}
  // An image named twice is stored once; one that failed warns once.
  std::optional<PlacedImage> Place(const ImageNote& image) override;
  // In the order they were placed; their bytes stay where they are until the shelf goes (the
  // archive reads them when it is closed).
  const std::deque<BookImage>& images() const { return images_; }
  const ImportWarnings& warnings() const { return warnings_; }

 private:
  std::string textFolder_;
  std::map<std::string, std::optional<PlacedImage>, std::less<>> placed_;  // by name as written
  std::deque<BookImage> images_;
  ImportWarnings warnings_;
};

// The manifest's item of each image.
void WriteImageItems(const std::deque<BookImage>& images, OutputStream& out);

// Whether an image's entry in the archive is worth deflating: only SVG is not compressed already.
bool IsDeflatedImage(const BookImage& image);

}  // namespace zelvane
