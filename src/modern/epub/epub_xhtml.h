#pragma once
// The modern text writer's HTML made XML for the book: an e-reader parses every content document
// as XML and shows nothing of one that is not well-formed.
//
//   WriteXhtml("<p><br></p>\n", out)  writes <p><br/></p>
//   WriteXmlText("a<\xEF\xBF\xBE", out) writes a&lt;� (U+FFFE is no XML character)
#include <string>
#include <string_view>

#include "platform/streams.h"

namespace zelvane {

// bytes with every character XML 1.0 refuses or a reading system may stumble on dealt with:
// bytes that are no UTF-8, surrogates, U+FFFE and U+FFFF become U+FFFD; control characters
// other than tab, line feed and carriage return (C1 ones too) are dropped.
//   XmlCharacters("a\x01\xC2\x85" "b\xFF") == "ab\xEF\xBF\xBD"
std::string XmlCharacters(std::string_view bytes);

// HTML as the modern text writer writes it (its text escaped, its tags its own) with the
// characters above dealt with and each void element (br, hr) closed as XML closes it.
void WriteXhtml(std::string_view html, OutputStream& out);

// Text (a title, a heading, a name) as XML character data or a quoted attribute value.
void WriteXmlText(std::string_view utf8, OutputStream& out);

}  // namespace zelvane
