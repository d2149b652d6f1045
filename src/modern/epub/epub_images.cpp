#include "modern/epub/epub_images.h"

#include "modern/epub/epub_pieces.h"

namespace zelvane {
namespace {

// The images' folder inside the item folder.
constexpr std::string_view kImageFolder = "image/";
constexpr std::string_view kImageItemStart = "<item media-type=\"";
constexpr std::string_view kImageIdBetween = "\" id=\"";

}  // namespace

std::optional<PlacedImage> EpubImageShelf::Place(const ImageNote& image) {
  if (const auto found = placed_.find(image.file); found != placed_.end()) return found->second;
  std::optional<PlacedImage>& placed = placed_[std::string(image.file)];
  std::optional<LoadedImage> loaded = LoadNotedImage(image, textFolder_, warnings_);
  if (!loaded) return std::nullopt;
  const std::string name = ShelvedImageName(static_cast<int>(images_.size()) + 1, loaded->kind);
  BookImage& stored = images_.emplace_back();
  stored.id = name.substr(0, name.rfind('.'));
  stored.path = std::string(kImageFolder) + name;
  stored.kind = loaded->kind;
  stored.bytes = std::move(loaded->bytes);
  placed = PlacedImage{std::string(kUpFolder) + stored.path};
  return placed;
}

void WriteImageItems(const std::deque<BookImage>& images, OutputStream& out) {
  for (const BookImage& image : images) {
    out.Write(kImageItemStart);
    out.Write(ImageMediaType(image.kind));
    out.Write(kImageIdBetween);
    out.Write(image.id);
    out.Write(kHrefBetween);
    out.Write(image.path);
    out.Write(kEmptyElementEnd);
  }
}

bool IsDeflatedImage(const BookImage& image) {
  return image.kind == ImageKind::kSvg;
}

}  // namespace zelvane
