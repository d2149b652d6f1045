#pragma once
// Shift-JIS bytes <-> screen text (QString) at the edge of the windows; the records keep bytes.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

// Screen text of Shift-JIS bytes; a byte without a character shows as "\xNN".
QString FromSjis(std::string_view sjis);
// Shift-JIS of screen text; nullopt when a character has no Shift-JIS form.
std::optional<std::string> ToSjis(const QString& text);
// For naming a text in a message: each character without a Shift-JIS form becomes "?".
std::string ToSjisForMessage(const QString& text);

}  // namespace zelvane
