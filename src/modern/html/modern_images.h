#pragma once
// Where the images of a text stand in an edition: the shelf copies each image the text names
// next to the edition (or into the book) and says what a page refers to it by. An image is read
// only from inside the text's own folder, and only when its first bytes show a PNG, JPEG, GIF,
// SVG or WebP image; its copy gets a name of the shelf's own (img001.png), so no text chooses
// where anything is written. Whatever cannot be placed is shown as the note's text, with a
// warning at the note's place.
//
//   ModernImageShelf shelf(TextFolderOf("/home/u/book/a.txt"), "/out/novelm_images/");
//   writer.SetImageShelf(&shelf);
//   writer.Image({.file = "fig1.png", .width = 320, .height = 240, .text = "［挿絵］"});
//   // <img src="novelm_images/img001.png" alt="［挿絵］" width="320" height="240" style="…">
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "input/import_warnings.h"
#include "input/text_events.h"

namespace zelvane {

struct PlacedImage {
  std::string source;  // what a page's src names: relative to the page, no character to escape
};

class ImageShelf {
 public:
  virtual ~ImageShelf() = default;
  // The image placed, or nothing (with a warning of the shelf's own) when it cannot be.
  virtual std::optional<PlacedImage> Place(const ImageNote& image) = 0;
};

// The images a page may show, as their first bytes tell them; never as their names do.
enum class ImageKind : std::uint8_t { kPng, kJpeg, kGif, kSvg, kWebp };
std::optional<ImageKind> SniffImageKind(std::string_view bytes);
std::string_view ImageExtension(ImageKind kind);  // ".png"
std::string_view ImageMediaType(ImageKind kind);  // "image/png"

// An image is read whole; anything larger is no illustration of a text.
inline constexpr std::uint64_t kLargestImage = 32u << 20;

struct LoadedImage {
  std::string bytes;
  ImageKind kind = ImageKind::kPng;
};

// The image the note names, read from textFolder (Shift-JIS, ending in "/"; empty when the text
// has no folder, as one read from memory); nullopt, with a warning at the note's place, when it
// is refused, missing, unreadable, too large or no image of a kind above.
std::optional<LoadedImage> LoadNotedImage(const ImageNote& image, std::string_view textFolder,
                                          ImportWarnings& warnings);

// A warning about the note's image, a sentence for Tr whose "{}" take, in order: the image's
// file, then the details given (as many as the sentence has room for), then its text:
// `image "fig1.png" cannot be read; shown as ［挿絵］`.
void WarnAboutImage(const ImageNote& image, const char* sentence, ImportWarnings& warnings,
                    std::string_view target = {}, std::string_view because = {});

// The name the shelf stores its number-th image under (from 1): "img001.png".
std::string ShelvedImageName(int number, ImageKind kind);

// The folder of a text file's name, where its images are looked for: "/home/u/book/" for
// "/home/u/book/a.txt", "./" for "a.txt", "" for "" (a text without a file).
std::string TextFolderOf(std::string_view sjisTextName);

// The modern edition's images, copied into imageFolder (Shift-JIS, ending in "/"; made with the
// first copy) beside the page, which names them by that folder's own name.
class ModernImageShelf final : public ImageShelf {
 public:
  ModernImageShelf(std::string textFolder, std::string imageFolder);
  // An image named twice is copied once; one that failed warns once.
  std::optional<PlacedImage> Place(const ImageNote& image) override;
  const ImportWarnings& warnings() const { return warnings_; }
  int copied() const { return copied_; }

 private:
  std::string textFolder_;
  std::string imageFolder_;
  std::string linkFolder_;  // the image folder as a page beside it names it
  std::map<std::string, std::optional<PlacedImage>, std::less<>> placed_;  // by name as written
  ImportWarnings warnings_;
  int copied_ = 0;
};

// ---- The mark-up of an image, in the modern edition and the book alike ----------------------

// An image is never longer than a column nor wider than the page; when the noted size does not
// fit, the picture keeps its proportions inside the box.
inline constexpr std::string_view kImageStart = "<img src=\"";
inline constexpr std::string_view kImageAltBetween = "\" alt=\"";
inline constexpr std::string_view kImageWidthBetween = "\" width=\"";
inline constexpr std::string_view kImageHeightBetween = "\" height=\"";
inline constexpr std::string_view kImageEnd =
    "\" style=\"max-inline-size:100%;max-block-size:100%;object-fit:contain\">";
// A caption follows its image in the column; both stay inside the paragraph of the line.
inline constexpr std::string_view kCaptionedImageStart = "<span class=\"illustration\">";
inline constexpr std::string_view kImageCaptionStart = "<span class=\"caption\">";
inline constexpr std::string_view kCaptionedImageEnd = "</span></span>";

}  // namespace zelvane
