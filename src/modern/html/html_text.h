#pragma once
// Text into the modern edition so that it never acts as mark-up: HTML text and attribute values,
// CSS strings, and the links a page may hold.
#include <string>
#include <string_view>

#include "platform/streams.h"

namespace zelvane {

// utf8 (valid UTF-8) with & < > " ' as entities and control characters dropped; the same escaping
// serves text and quoted attribute values.
//   WriteEscapedHtml("a<b & \"c\"", out) writes a&lt;b &amp; &quot;c&quot;
void WriteEscapedHtml(std::string_view utf8, OutputStream& out);

// A Shift-JIS text of the settings as UTF-8; bytes that are no Shift-JIS are shown as "\xNN".
std::string SettingsTextUtf8(std::string_view sjis);

// A settings text in a page: escaped as above, and a line end (CR LF, LF) as <br>.
void WriteSettingsText(std::string_view sjis, OutputStream& out);

// A double-quoted CSS string in which quotes, "\", "<", ">", "&" and control characters are hex
// escapes, so that it can close neither the string, the style sheet nor an attribute.
//   WriteCssString("a\"</style>", out) writes "a\22 \3c /style\3e "
void WriteCssString(std::string_view utf8, OutputStream& out);

// A link target a page may follow: http, https, mailto, or one without a scheme (relative, or
// "//host/..."). "javascript:", "data:", "file:" and every other scheme are refused, also when
// spelt with capitals or with the blanks and control characters a browser skips.
//   IsAllowedLink("http://a.jp/") == true; IsAllowedLink(" JavaScript:x") == false
bool IsAllowedLink(std::string_view utf8);

// "#" and 3 or 6 hex digits; anything else is no colour and is left out of the style sheet.
bool IsHexColor(std::string_view text);

}  // namespace zelvane
