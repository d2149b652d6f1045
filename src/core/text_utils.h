#pragma once
// Small operations on Shift-JIS texts and "/"-separated paths that the request and the writers share.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace zelvane {

// Lead bytes as the composers and the name operations take them.
constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// Single-byte characters: ASCII 0x20..0x7F and half-width katakana 0xA0..0xDF.
constexpr bool IsSingleByteCharacter(unsigned char c) {
  return (c >= 0x20 && c <= 0x7F) || (c >= 0xA0 && c <= 0xDF);
}

// The browser title made safe for HTML: " < > & become entities, a line feed "<BR>";
// 0x80..0x9F and 0xE0..0xFF lead a double-byte character that is copied whole.
// EscapeTitle("a<b") == "a&lt;b"
std::string EscapeTitle(std::string_view source);

// Makes an absolute link (drive-letter "C:/..." or "/...") relative to the folder of baseName,
// in place. Anything else, or a result longer than the buffer holds, stays unchanged.
// base "/home/u/out/novels.htm": "/home/u/img/bg.gif" -> "../img/bg.gif"
void MakeRelativeLink(std::string_view baseName, FixedText<256>& link);

// The name with c inserted right before its last ".": ("/out/novel.htm", 'p') -> "/out/novelp.htm".
std::string InsertBeforeExtension(std::string_view name, char c);

}  // namespace zelvane
