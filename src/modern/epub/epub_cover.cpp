#include "modern/epub/epub_cover.h"

#include <algorithm>
#include <vector>

#include "modern/epub/epub_xhtml.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// The page: 1200 by 1600, a frame, the title's columns from the right, the author's at the left.
constexpr std::string_view kCoverStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 1200 1600\" "
    "width=\"1200\" height=\"1600\">\n"
    "<rect width=\"1200\" height=\"1600\" fill=\"#f3ede1\"/>\n"
    "<rect x=\"48\" y=\"48\" width=\"1104\" height=\"1504\" fill=\"none\" stroke=\"#6b1d1d\" "
    "stroke-width=\"6\"/>\n"
    "<rect x=\"68\" y=\"68\" width=\"1064\" height=\"1464\" fill=\"none\" stroke=\"#6b1d1d\" "
    "stroke-width=\"2\"/>\n";
constexpr std::string_view kColumnStart = "<text writing-mode=\"tb\" x=\"";
constexpr std::string_view kColumnY = "\" y=\"";
constexpr std::string_view kColumnSize = "\" font-size=\"";
constexpr std::string_view kColumnEnd =
    "\" fill=\"#1d1d1d\" font-family=\"'Noto Serif CJK JP','IPAexMincho','IPAmincho',"
    "'Hiragino Mincho ProN','Yu Mincho',serif\">";
constexpr std::string_view kTextEnd = "</text>\n";
constexpr std::string_view kCoverEnd = "</svg>\n";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

constexpr int kTitleTop = 180;
constexpr int kTitleLength = 1160;  // the height a title column may fill
constexpr int kMostTitleColumns = 4;

// utf8 cut into its characters.
std::vector<std::string_view> Characters(std::string_view utf8) {
  std::vector<std::string_view> characters;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= utf8.size(); ++i) {
    if (i == utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      characters.push_back(utf8.substr(start, i - start));
      start = i;
    }
  }
  return characters;
}

void WriteColumn(std::string_view text, int x, int y, int size, OutputStream& out) {
  out.Write(kColumnStart);
  out.WriteNumber(x);
  out.Write(kColumnY);
  out.WriteNumber(y);
  out.Write(kColumnSize);
  out.WriteNumber(size);
  out.Write(kColumnEnd);
  WriteXmlText(text, out);
  out.Write(kTextEnd);
}

}  // namespace

std::string DrawnCover(std::string_view title, std::string_view author) {
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  out.Write(kCoverStart);
  const std::vector<std::string_view> characters = Characters(title);
  // Larger type for a short title; a long one takes up to four columns of smaller type.
  const int count = static_cast<int>(characters.size());
  int size = 132;
  while (size > 64 && count > (kTitleLength / size) * (size >= 110 ? 1 : kMostTitleColumns)) {
    size -= 8;
  }
  const int perColumn = std::max(1, kTitleLength / size);
  const int columns = std::min(kMostTitleColumns, (count + perColumn - 1) / perColumn);
  for (int column = 0; column < columns; ++column) {
    std::string text;
    const int first = column * perColumn;
    const int last = std::min(count, first + perColumn);
    for (int i = first; i < last; ++i) {
      const bool cut = column == columns - 1 && i == last - 1 && last < count;
      text += cut ? kEllipsis : characters[static_cast<std::size_t>(i)];
    }
    WriteColumn(text, 960 - column * (size + size / 3), kTitleTop, size, out);
  }
  if (!author.empty()) {
    std::vector<std::string_view> name = Characters(author);
    std::string text;
    for (std::size_t i = 0; i < name.size() && i < 16; ++i) text += name[i];
    if (name.size() > 16) text += kEllipsis;
    WriteColumn(text, 220, 1480 - 64 * static_cast<int>(std::min<std::size_t>(name.size(), 17)), 64,
                out);
  }
  out.Write(kCoverEnd);
  out.Close();
  return out.Captured();
}

CoverReading ReadCoverImage(std::string_view sjisName) {
  CoverReading reading;
  const FolderFile file = ReadWholeFile(sjisName, kLargestCover);
  switch (file.fault) {
    case FolderFileFault::kNone: break;
    case FolderFileFault::kTooLarge:
      reading.problem = N_("the cover {} is larger than 32 MB");
      return reading;
    case FolderFileFault::kMissing:
    case FolderFileFault::kUnreadable:
    case FolderFileFault::kOutside:
      reading.problem = N_("the cover {} cannot be read");
      reading.error = file.error;
      return reading;
  }
  const std::optional<ImageKind> kind = SniffImageKind(file.bytes);
  if (!kind || (*kind != ImageKind::kJpeg && *kind != ImageKind::kPng)) {
    reading.problem = N_("the cover {} is not a JPEG or PNG image");
    return reading;
  }
  reading.cover = EpubSource::Cover{*kind, file.bytes};
  return reading;
}

}  // namespace zelvane
