#pragma once
// The modern text writer's HTML made XML for the book: an e-reader parses every content document
// as XML and shows nothing of one that is not well-formed.
//
//   WriteXhtml("<p><br></p>\n", out)  writes <p><br/></p>
//   WriteXmlText("a<\xEF\xBF\xBE", out) writes a&lt;� (U+FFFE is no XML character)
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/streams.h"

namespace zelvane {

// bytes with every character XML 1.0 refuses or a reading system may stumble on dealt with:
// bytes that are no UTF-8, surrogates, U+FFFE and U+FFFF become U+FFFD; control characters
// other than tab, line feed and carriage return (C1 ones too) are dropped.
//   XmlCharacters("a\x01\xC2\x85" "b\xFF") == "ab\xEF\xBF\xBD"
std::string XmlCharacters(std::string_view bytes);

// The styles of elements made classes: class name ("s-" and a hash) to the style.
using StyleClasses = std::map<std::string, std::string, std::less<>>;

// HTML as the modern text writer writes it (its text escaped, its tags its own) with the
// characters above dealt with, named references numeric, and each void element (br, hr) closed
// as XML closes it. Given styles, a style attribute becomes a class of it there (reading systems
// and checkers prefer the style sheet).
//   WriteXhtml("<p style=\"x:1\">", out, &styles)  writes <p class="s-…"> and keeps x:1
void WriteXhtml(std::string_view html, OutputStream& out, StyleClasses* styles = nullptr);

// The class that stands for a style: "s-" and eight hex digits of a hash of it.
std::string StyleClassName(std::string_view style);

// The rules of the style classes: ".s-…{x:1}\n" each.
std::string StyleRules(const StyleClasses& styles);

// Text (a title, a heading, a name) as XML character data or a quoted attribute value.
void WriteXmlText(std::string_view utf8, OutputStream& out);

// Adds the class names the class attributes of xhtml hold to classes.
//   CollectClasses("<p class=\"a b\">", classes)  adds "a" and "b"
void CollectClasses(std::string_view xhtml, std::set<std::string, std::less<>>& classes);

// The rules of sheet (one selector list and block each, as this program writes them) whose
// selectors name only classes in used; a selector that names another class is left out, and a
// rule left without one. At-rules without a block (@charset) stay.
//   OnlyRulesFor(".a,.b{x}\np{y}\n", {"a"}) == ".a{x}\np{y}\n"
std::string OnlyRulesFor(std::string_view sheet, const std::set<std::string, std::less<>>& used);

// Whether xhtml holds a link to a page of the text (href="#page-n" or "#top", page 1).
bool HoldsPageLinks(std::string_view xhtml);

// xhtml with each link to page n of the text pointed at targetOf(n) (a file, maybe with a
// fragment); a link whose page has no target (empty) becomes its text alone.
//   ResolvePageLinks("<a href=\"#page-2\">次</a>", f) == "<a href=\"p-002.xhtml\">次</a>"
std::string ResolvePageLinks(std::string_view xhtml,
                             const std::function<std::string(int page)>& targetOf);

// A part's body for Kobo's reader: each sentence of each paragraph in a span of the class
// koboSpan with the id kobo.P.S (paragraph P, sentence S, each from 1), the readings of furigana
// left as they are, and the whole in the two divs that reader lays its pages out in.
//   KoboSpans("<p>一。二</p>\n") == "<div id=\"book-columns\"><div id=\"book-inner\">\n"
//     "<p><span class=\"koboSpan\" id=\"kobo.1.1\">一。</span><span class=\"koboSpan\"
//     id=\"kobo.1.2\">二</span></p>\n</div></div>\n"
std::string KoboSpans(std::string_view body);

}  // namespace zelvane
