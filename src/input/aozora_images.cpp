#include "input/aozora_images.h"

namespace zelvane {
namespace {

int Number(std::u32string_view digits) {
  int value = 0;
  for (const char32_t c : digits) {
    int digit = -1;
    if (c >= U'0' && c <= U'9') digit = static_cast<int>(c - U'0');
    if (c >= U'０' && c <= U'９') digit = static_cast<int>(c - U'０');
    if (digit < 0 || value > 100000) return 0;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<ImageNoteWords> ReadImageNote(std::u32string_view note) {
  constexpr std::u32string_view kEnd = U"）入る";
  if (note.size() <= kEnd.size() || note.substr(note.size() - kEnd.size()) != kEnd) {
    return std::nullopt;
  }
  const std::size_t open = note.rfind(U'（');
  if (open == std::u32string_view::npos || open == 0) return std::nullopt;
  ImageNoteWords words;
  const std::u32string_view what = note.substr(0, open);
  std::u32string_view inside = note.substr(open + 1, note.size() - kEnd.size() - open - 1);
  const std::size_t comma = inside.find(U'、');
  words.file = inside.substr(0, comma);
  if (words.file.empty()) return std::nullopt;
  if (comma != std::u32string_view::npos) {
    const std::u32string_view size = inside.substr(comma + 1);  // 横320×縦240
    const std::size_t times = size.find(U'×');
    if (times != std::u32string_view::npos && size.size() > 1 && size.front() == U'横' &&
        times + 1 < size.size() && size[times + 1] == U'縦') {
      words.width = Number(size.substr(1, times - 1));
      words.height = Number(size.substr(times + 2));
    }
  }
  constexpr std::u32string_view kCaptioned = U"のキャプション付きの";
  if (!what.empty() && what.front() == U'「') {
    const std::size_t close = what.find(U"」");
    if (close != std::u32string_view::npos &&
        what.substr(close + 1, kCaptioned.size()) == kCaptioned) {
      words.caption = what.substr(1, close - 1);
    }
  }
  words.text = U"［";
  words.text += words.caption.empty() ? what : std::u32string_view(words.caption);
  words.text += U"］";
  return words;
}

}  // namespace zelvane
