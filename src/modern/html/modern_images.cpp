/*
 * Turns image notes into copied image files and img elements. LoadNotedImage reads a noted file
 * from the text's folder under a size limit and accepts it only when its first bytes show PNG,
 * JPEG, GIF, WebP or SVG; ModernImageShelf::Place keeps one result per file name, copies each new
 * image into the image folder under a numbered name and returns its link; ModernTextWriter::Image
 * writes the element or, when that fails, the note's text. Each failure adds a translatable
 * warning whose holes WarnAboutImage fills.
 */
#include "modern/html/modern_images.h"

#include "modern/html/html_text.h"
#include "modern/html/modern_text_writer.h"
#include "platform/encoding.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// Whole sentences, as a translation needs them.
constexpr const char* kNoFolder = N_("image \"{}\" not found: the text has no folder; shown as {}");
constexpr const char* kRefused =
    N_("image \"{}\" refused: only a file inside the text's folder is read; shown as {}");
constexpr const char* kMissing = N_("image \"{}\" not found in the text's folder; shown as {}");
constexpr const char* kUnreadable = N_("image \"{}\" cannot be read{}; shown as {}");
constexpr const char* kTooLarge = N_("image \"{}\" is larger than 32 MB; shown as {}");
constexpr const char* kNoImage =
    N_("image \"{}\" is no PNG, JPEG, GIF, SVG or WebP image; shown as {}");
constexpr const char* kNotCopied = N_("image \"{}\" cannot be copied to {}{}; shown as {}");

// What the system says, in parentheses after a warning; nothing when it said nothing.
std::string Because(int error) {
  return error != 0 ? " (" + ErrorText(error) + ")" : std::string();
}

// A name shown in a message: a control character would act on the terminal.
std::string Shown(std::string_view utf8) {
  std::string shown;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // A C1 control is two bytes in UTF-8, C2 then 80 to 9F; both bytes become one U+FFFD, as does
    // each single C0 control or DEL.
    const bool c1 = c == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) {
      shown += "\xEF\xBF\xBD";  // U+FFFD
      if (c1) ++i;
      continue;
    }
    shown.push_back(utf8[i]);
  }
  return shown;
}

bool StartsWith(std::string_view bytes, std::string_view start) {
  return bytes.substr(0, start.size()) == start;
}

// An SVG file is XML whose root is svg: a prolog (declaration, comments, the svg doctype) may
// come first, an HTML page holding an svg element is no image.
bool IsSvg(std::string_view bytes) {
  // A byte order mark and leading white space are skipped before the start is checked.
  if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  while (!bytes.empty() &&
         (bytes[0] == ' ' || bytes[0] == '\t' || bytes[0] == '\r' || bytes[0] == '\n')) {
    bytes.remove_prefix(1);
  }
  constexpr std::string_view kStarts[] = {"<svg", "<?xml", "<!--", "<!DOCTYPE svg"};
  bool starts = false;
  for (const std::string_view start : kStarts) starts = starts || StartsWith(bytes, start);
  if (!starts) return false;
  // Only the first 4096 bytes are searched, case-sensitively: an svg element after them, or one
  // preceded by "<html", is no image.
  const std::string_view head = bytes.substr(0, 4096);
  const std::size_t svg = head.find("<svg");
  return svg != std::string_view::npos &&
         head.substr(0, svg).find("<html") == std::string_view::npos;
}

// Letters, digits and - . _ ~ stand as they are in a link; every other byte is %XX.
std::string PercentEncoded(std::string_view utf8) {
  // "a b/c" becomes "a%20b%2Fc": the slash is encoded too, so callers pass one path segment.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char byte : utf8) {
    const auto c = static_cast<unsigned char>(byte);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded.push_back(byte);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 0x0F]);
    }
  }
  return encoded;
}

// "novelm_images/" for "/out/novelm_images/".
std::string LinkFolder(std::string_view sjisFolder) {
  while (!sjisFolder.empty() && sjisFolder.back() == '/') sjisFolder.remove_suffix(1);
  // Trailing slashes go first, then only the last segment is kept, converted to UTF-8 and encoded.
  const std::size_t slash = sjisFolder.rfind('/');
  if (slash != std::string_view::npos) sjisFolder.remove_prefix(slash + 1);
  return PercentEncoded(SjisToUtf8Lossy(sjisFolder)) + "/";
}

}  // namespace

std::optional<ImageKind> SniffImageKind(std::string_view bytes) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return ImageKind::kPng;
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return ImageKind::kJpeg;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return ImageKind::kGif;
  // WebP is "RIFF" at the start and "WEBP" at offset 8, so at least 12 bytes are needed; SVG, a
  // text format, is tried last.
  if (bytes.size() >= 12 && StartsWith(bytes, "RIFF") && bytes.substr(8, 4) == "WEBP") {
    return ImageKind::kWebp;
  }
  if (IsSvg(bytes)) return ImageKind::kSvg;
  return std::nullopt;
}

std::string_view ImageExtension(ImageKind kind) {
  switch (kind) {
    case ImageKind::kPng: return ".png";
    case ImageKind::kJpeg: return ".jpg";
    case ImageKind::kGif: return ".gif";
    case ImageKind::kSvg: return ".svg";
    case ImageKind::kWebp: return ".webp";
  }
  // Reached only for a value outside the enumerators, which gets an empty extension.
  return {};
}

std::string_view ImageMediaType(ImageKind kind) {
  switch (kind) {
    case ImageKind::kPng: return "image/png";
    case ImageKind::kJpeg: return "image/jpeg";
    case ImageKind::kGif: return "image/gif";
    case ImageKind::kSvg: return "image/svg+xml";
    case ImageKind::kWebp: return "image/webp";
  }
  return {};
}

void WarnAboutImage(const ImageNote& image, const char* sentence, ImportWarnings& warnings,
                    std::string_view target, std::string_view because) {
  warnings.Add(image.at, [&] {
    const std::string file = Shown(image.file);
    const std::string text = Shown(image.text);
    // The count of "{}" holes picks the arguments: kNotCopied has four (file, target, because,
    // text), kUnreadable three (file, because, text), every other sentence two (file, text).
    std::size_t holes = 0;
    for (std::string_view rest = sentence; rest.find("{}") != std::string_view::npos; ++holes) {
      rest.remove_prefix(rest.find("{}") + 2);
    }
    if (holes >= 4) return Tr(sentence, {file, target, because, text});
    if (holes == 3) return Tr(sentence, {file, because, text});
    return Tr(sentence, {file, text});
  });
}

std::optional<LoadedImage> LoadNotedImage(const ImageNote& image, std::string_view textFolder,
                                          ImportWarnings& warnings) {
  // An empty folder comes from an empty input name; no file is looked for then.
  if (textFolder.empty()) {
    WarnAboutImage(image, kNoFolder, warnings);
    return std::nullopt;
  }
  FolderFile file = ReadFileInFolder(textFolder, image.file, kLargestImage);
  // Each fault of the folder read ends in its own warning and no image; only kNone goes on.
  switch (file.fault) {
    case FolderFileFault::kNone: break;
    case FolderFileFault::kOutside: WarnAboutImage(image, kRefused, warnings); return std::nullopt;
    case FolderFileFault::kMissing: WarnAboutImage(image, kMissing, warnings); return std::nullopt;
    case FolderFileFault::kUnreadable:
      WarnAboutImage(image, kUnreadable, warnings, {}, Because(file.error));
      return std::nullopt;
    case FolderFileFault::kTooLarge:
      WarnAboutImage(image, kTooLarge, warnings);
      return std::nullopt;
  }
  // The kind comes from the bytes, not the name: a PNG named ".jpg" is copied as ".png".
  const std::optional<ImageKind> kind = SniffImageKind(file.bytes);
  if (!kind) {
    WarnAboutImage(image, kNoImage, warnings);
    return std::nullopt;
  }
  return LoadedImage{std::move(file.bytes), *kind};
}

std::string ShelvedImageName(int number, ImageKind kind) {
  std::string digits = std::to_string(number);
  // Padded to three digits: 7 gives img007.png, 1234 gives img1234.png.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "img" + digits + std::string(ImageExtension(kind));
}

std::string TextFolderOf(std::string_view sjisTextName) {
  // "/a/b.txt" gives "/a/", "b.txt" gives "./", and an empty name gives an empty folder.
  if (sjisTextName.empty()) return {};
  const std::size_t slash = sjisTextName.rfind('/');
  if (slash == std::string_view::npos) return "./";
  return std::string(sjisTextName.substr(0, slash + 1));
}

ModernImageShelf::ModernImageShelf(std::string textFolder, std::string imageFolder)
    : textFolder_(std::move(textFolder)),
      imageFolder_(std::move(imageFolder)),
      linkFolder_(LinkFolder(imageFolder_)) {}

std::optional<PlacedImage> ModernImageShelf::Place(const ImageNote& image) {
  // One result per file name: the entry is made before loading and stays empty on any failure, so
  // a file named again gets the same link, or nothing without a second warning.
  if (const auto found = placed_.find(image.file); found != placed_.end()) return found->second;
  std::optional<PlacedImage>& placed = placed_[std::string(image.file)];
  std::optional<LoadedImage> loaded = LoadNotedImage(image, textFolder_, warnings_);
  if (!loaded) return std::nullopt;
  // copied_ grows only after a file is written, so a failed image takes no number and the next one
  // reuses it.
  const std::string target = imageFolder_ + ShelvedImageName(copied_ + 1, loaded->kind);
  int error = 0;
  // The folder is made before the first copy only; a failure is accepted when the folder already
  // exists.
  if (copied_ == 0 && !MakeDirectory(imageFolder_, &error) && !IsDirectory(imageFolder_)) {
    WarnAboutImage(image, kNotCopied, warnings_, SjisToUtf8Lossy(target), Because(error));
    return std::nullopt;
  }
  OutputStream out;
  bool written = out.Open(target, StreamMode::kRaw);
  if (written) {
    out.Write(loaded->bytes);
    written = out.Close();
  }
  if (!written) {
    WarnAboutImage(image, kNotCopied, warnings_, SjisToUtf8Lossy(target), Because(out.LastError()));
    // A partly written file is removed so no broken image stays in the folder.
    DeleteFile(target);
    return std::nullopt;
  }
  // The page links to the encoded folder name plus the same numbered name, while target is the
  // Shift-JIS path on disk.
  placed = PlacedImage{linkFolder_ + ShelvedImageName(++copied_, loaded->kind)};
  return placed;
}

void ModernTextWriter::Image(const ImageNote& image) {
  const std::optional<PlacedImage> placed =
      images_ != nullptr ? images_->Place(image) : std::nullopt;
  // Without a shelf, or when the image cannot be placed, the note's text goes into the line as
  // ordinary text.
  if (!placed) {
    Text(image.text, image.at);
    return;
  }
  Boundary();
  // The image joins the current line, opening one first when none is open.
  if (!lineOpen_) OpenLine();
  const bool captioned = !image.caption.empty();
  if (captioned) out_.Write(kCaptionedImageStart);
  out_.Write(kImageStart);
  WriteEscapedHtml(placed->source, out_);
  out_.Write(kImageAltBetween);
  // alt is the caption when there is one, which is also written below the image, else the note's
  // text.
  WriteEscapedHtml(captioned ? image.caption : image.text, out_);
  // Size attributes are written only when width and height are both positive.
  if (image.width > 0 && image.height > 0) {
    out_.Write(kImageWidthBetween);
    out_.WriteNumber(image.width);
    out_.Write(kImageHeightBetween);
    out_.WriteNumber(image.height);
  }
  out_.Write(kImageEnd);
  if (captioned) {
    out_.Write(kImageCaptionStart);
    WriteEscapedHtml(image.caption, out_);
    out_.Write(kCaptionedImageEnd);
  }
}

}  // namespace zelvane
