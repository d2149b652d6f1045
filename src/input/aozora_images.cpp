#include "input/aozora_images.h"

namespace zelvane {
namespace {

// Sizes beyond this are no sizes a page could show: they are left out.
constexpr int kLargestSize = 100000;

int Number(std::u32string_view digits) {
  if (digits.empty()) return 0;
  int value = 0;
  for (const char32_t c : digits) {
    int digit = -1;
    if (c >= U'0' && c <= U'9') digit = static_cast<int>(c - U'0');
    if (c >= U'０' && c <= U'９') digit = static_cast<int>(c - U'０');
    if (digit < 0) return 0;
    value = value * 10 + digit;
    if (value > kLargestSize) return 0;
  }
  return value;
}

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'　';
}

std::u32string_view Trimmed(std::u32string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsAsciiLetterOrDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// A file's name ends in an extension; a note such as ［＃ここに図（省略）入る］ names none.
bool LooksLikeFileName(std::u32string_view name) {
  if (name.empty() || name.size() > kLongestImageName) return false;
  for (const char32_t c : name) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  }
  const std::size_t dot = name.rfind(U'.');
  if (dot == std::u32string_view::npos || dot + 1 == name.size() || name.size() - dot - 1 > 5) {
    return false;
  }
  for (const char32_t c : name.substr(dot + 1)) {
    if (!IsAsciiLetterOrDigit(c)) return false;
  }
  return true;
}

// 横320×縦240 or 縦240×横320 into width and height; anything else leaves them 0.
void ReadSize(std::u32string_view size, ImageNoteWords& words) {
  size = Trimmed(size);
  const std::size_t times = size.find(U'×');
  if (times == std::u32string_view::npos || times == 0 || times + 1 >= size.size()) return;
  const std::u32string_view first = size.substr(0, times);
  const std::u32string_view second = size.substr(times + 1);
  const char32_t firstAxis = first.front();
  const char32_t secondAxis = second.front();
  int across = 0;
  int down = 0;
  if (firstAxis == U'横' && secondAxis == U'縦') {
    across = Number(first.substr(1));
    down = Number(second.substr(1));
  } else if (firstAxis == U'縦' && secondAxis == U'横') {
    down = Number(first.substr(1));
    across = Number(second.substr(1));
  }
  // Half a size is none: a page would stretch the image to it.
  if (across > 0 && down > 0) {
    words.width = across;
    words.height = down;
  }
}

}  // namespace

std::optional<ImageNoteWords> ReadImageNote(std::u32string_view note) {
  constexpr std::u32string_view kEnd = U"）入る";
  if (note.size() <= kEnd.size() || note.substr(note.size() - kEnd.size()) != kEnd) {
    return std::nullopt;
  }
  const std::size_t open = note.rfind(U'（');
  if (open == std::u32string_view::npos) return std::nullopt;
  ImageNoteWords words;
  const std::u32string_view what = Trimmed(note.substr(0, open));
  const std::u32string_view inside = note.substr(open + 1, note.size() - kEnd.size() - open - 1);
  const std::size_t comma = inside.find(U'、');
  const std::u32string_view file = Trimmed(inside.substr(0, comma));
  if (!LooksLikeFileName(file)) return std::nullopt;
  words.file = file;
  if (comma != std::u32string_view::npos) ReadSize(inside.substr(comma + 1), words);
  constexpr std::u32string_view kCaptioned = U"」のキャプション付きの";
  if (!what.empty() && what.front() == U'「') {
    const std::size_t close = what.rfind(kCaptioned);
    if (close != std::u32string_view::npos && close > 1) words.caption = what.substr(1, close - 1);
  }
  words.text = U"［";
  if (!words.caption.empty()) {
    words.text += words.caption;
  } else {
    words.text += what.empty() ? std::u32string_view(U"挿絵") : what;
  }
  words.text += U"］";
  return words;
}

}  // namespace zelvane
