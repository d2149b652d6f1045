#pragma once
// Small operations on Shift-JIS texts and "/"-separated paths that the request and the writers
// share.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/shift_jis_bytes.h"

namespace zelvane {

// The old name, until its last callers move to IsShiftJisLeadByte.
constexpr bool IsLeadByte(unsigned char c) {
  return IsShiftJisLeadByte(c);
}

// The browser title made safe for HTML: " < > & become entities, a line feed "<BR>";
// a byte of IsLooseLeadByte leads a double-byte character that is copied whole.
// EscapeTitle("a<b") == "a&lt;b"
std::string EscapeTitle(std::string_view source);

// Makes an absolute link (drive-letter "C:/..." or "/...") relative to the folder of baseName,
// in place. Anything else, or a result longer than the buffer holds, stays unchanged.
// base "/home/u/out/novels.htm": "/home/u/img/bg.gif" -> "../img/bg.gif"
void MakeRelativeLink(std::string_view baseName, FixedText<256>& link);

// The name with c inserted right before its last ".": ("/out/novel.htm", 'p') -> "/out/novelp.htm".
std::string InsertBeforeExtension(std::string_view name, char c);

}  // namespace zelvane
