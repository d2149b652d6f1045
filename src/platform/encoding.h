#pragma once
// Shift-JIS (code page 932) <-> UTF-8 at the edges of the system: arguments, edit boxes,
// terminal output and the names handed to the operating system.
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

// Nothing is replaced: a text that cannot be converted gives std::nullopt.
std::optional<std::string> SjisToUtf8(std::string_view sjis);
std::optional<std::string> Utf8ToSjis(std::string_view utf8);

// For messages only: converts what it can and shows each unconvertible byte as "\xNN".
std::string SjisToUtf8Lossy(std::string_view sjis);

// True when the bytes are valid UTF-8 holding at least one multi-byte sequence: such an input
// was very likely saved as UTF-8 instead of Shift-JIS.
bool LooksLikeUtf8(std::string_view bytes);

}  // namespace zelvane
