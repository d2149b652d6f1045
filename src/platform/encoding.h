#pragma once
// Shift-JIS (code page 932) <-> UTF-8 at the edges of the system: arguments, edit boxes,
// terminal output and the names handed to the operating system.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

// Nothing is replaced: a text that cannot be converted gives std::nullopt.
std::optional<std::string> SjisToUtf8(std::string_view sjis);
std::optional<std::string> Utf8ToSjis(std::string_view utf8);

// A name for the system's file functions: SjisToUtf8, and nullopt also for a name holding a NUL
// byte, which the system would read only up to it (another file).
std::optional<std::string> SystemFileName(std::string_view sjisName);

// For messages only: converts what it can and shows each unconvertible byte as "\xNN".
std::string SjisToUtf8Lossy(std::string_view sjis);

// True when the bytes are valid UTF-8 holding at least one multi-byte sequence: such an input
// was very likely saved as UTF-8 instead of Shift-JIS.
bool LooksLikeUtf8(std::string_view bytes);

// UTF-8 sequences of two to four bytes in bytes, and the places that start none (a sequence cut
// by the end is not counted). A text of many sequences and a few bad bytes is UTF-8 gone wrong
// in places; Shift-JIS Japanese is mostly bad bytes read so.
struct Utf8Census {
  std::size_t sequences = 0;
  std::size_t badBytes = 0;
  std::size_t firstBad = 0;  // offset of the first bad byte, when there is one
};
Utf8Census CountUtf8(std::string_view bytes);

}  // namespace zelvane
