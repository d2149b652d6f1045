#pragma once
// The template pieces of the modern edition, each spelt here once, as it is written to the page.
#include <array>
#include <cstdint>
#include <string_view>

namespace zelvane {

// ---- Bytes of text --------------------------------------------------------------------------

enum HtmlByteKind : std::uint8_t {
  kPlainByte = 0,
  kEscapedByte = 1,  // & < > " '
  kDigitByte = 2,    // 0-9: a run of one or two is set upright
  kDroppedByte = 3,  // control characters
};

inline constexpr std::array<std::uint8_t, 256> kHtmlByteKind = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 0x20; ++c) kinds[c] = kDroppedByte;
  kinds[0x7F] = kDroppedByte;
  for (const char c : {'&', '<', '>', '"', '\''})
    kinds[static_cast<unsigned char>(c)] = kEscapedByte;
  for (int c = '0'; c <= '9'; ++c) kinds[c] = kDigitByte;
  return kinds;
}();

// The entity of an escaped byte; nothing for a dropped one.
constexpr std::string_view HtmlEntity(unsigned char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return {};
  }
}

// ---- The page around the text ------------------------------------------------------------------

// A phone widens its layout viewport to a page wider than the screen and opens it at that
// viewport's left, which in vertical writing is the end of the text: minimum-scale keeps the
// viewport as wide as the screen.
inline constexpr std::string_view kModernHeadStart =
    "<!DOCTYPE html>\n"
    "<html lang=\"ja\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, minimum-scale=1\">\n"
    "<meta name=\"generator\" content=\"Zelvane\">\n"
    "<title>";
inline constexpr std::string_view kModernTitleEnd = "</title>\n<style>\n";

// The fixed part of the style sheet: vertical writing set up for Japanese, the structures of the
// text, and print as book pages. The rules the settings decide follow it.
// The root writes vertically, so the body's columns are as long as the window is high, less its
// padding, with no 100vh that a phone's toolbars would make too long; a column capped shorter
// stands in the middle of the window. Furigana are half the text's size.
inline constexpr std::string_view kModernStyleSheet =
    "html{writing-mode:vertical-rl;-webkit-writing-mode:vertical-rl;"
    "text-orientation:mixed;-webkit-text-orientation:mixed}\n"
    "body{margin-block:0;margin-inline:auto;padding-block:2rem;padding-inline:2rem;"
    "line-break:strict;-webkit-line-break:strict;"
    "word-break:normal;overflow-wrap:anywhere;hanging-punctuation:allow-end}\n"
    "h1,h2,h3,h4,p{margin:0}\n"
    "h1,h2,h3,h4{font-family:inherit;font-weight:bold}\n"
    "rt{font-size:0.5em}\n"
    "header,.links,aside{margin-block-end:1.5em}\n"
    "main{margin-block-end:1.5em}\n"
    "h2,h3,h4{margin-block:0.5em}\n"
    "hr{margin-block:1em}\n"
    ".tcy{text-combine-upright:all;-webkit-text-combine:horizontal}\n"
    "em{font-style:normal;-webkit-text-emphasis-style:sesame;text-emphasis-style:sesame}\n"
    "em.white-sesame{-webkit-text-emphasis-style:open sesame;text-emphasis-style:open sesame}\n"
    "em.filled-circle{-webkit-text-emphasis-style:filled circle;text-emphasis-style:filled "
    "circle}\n"
    "em.white-circle{-webkit-text-emphasis-style:open circle;text-emphasis-style:open circle}\n"
    "em.filled-triangle{-webkit-text-emphasis-style:filled triangle;"
    "text-emphasis-style:filled triangle}\n"
    "em.white-triangle{-webkit-text-emphasis-style:open triangle;"
    "text-emphasis-style:open triangle}\n"
    "em.double-circle{-webkit-text-emphasis-style:filled double-circle;"
    "text-emphasis-style:filled double-circle}\n"
    "em.bullseye{-webkit-text-emphasis-style:\"\\25c9\";text-emphasis-style:\"\\25c9\"}\n"
    "em.cross{-webkit-text-emphasis-style:\"\\d7\";text-emphasis-style:\"\\d7\"}\n"
    "em.left{-webkit-text-emphasis-position:over left;text-emphasis-position:over left}\n"
    ".side-line{text-decoration-line:overline}\n"
    ".side-line.left{text-decoration-line:underline;text-underline-position:left}\n"
    ".side-line.double{text-decoration-style:double}\n"
    ".side-line.chain{text-decoration-style:dotted}\n"
    ".side-line.dashed{text-decoration-style:dashed}\n"
    ".side-line.wavy{text-decoration-style:wavy}\n"
    ".heading-1{font-size:1.5em;font-weight:bold}\n"
    ".heading-2{font-size:1.17em;font-weight:bold}\n"
    ".heading-3{font-weight:bold}\n"
    ".gaiji-note{font-size:0.75em}\n"
    ".align-start{text-align:start}\n"
    ".align-center{text-align:center}\n"
    ".align-end{text-align:end}\n"
    "hr.page-break{border:0;border-block-start:1px dashed;opacity:0.5;margin-block:2em}\n"
    "@page{size:A5;margin:15mm 12mm}\n"
    "@media print{\n"
    "body{max-inline-size:none;margin:0;padding:0}\n"
    ".links,.top-link{display:none}\n"
    "hr.page-break{break-before:page;border:0;margin:0}\n"
    "hr.page-break.recto{break-before:recto}\n"
    "}\n";

inline constexpr std::string_view kModernHeadEnd = "</style>\n</head>\n<body id=\"top\">\n";

// Mincho and Gothic as today's systems name them (IPA's faces under their English and Japanese
// names, as either may be the one installed), ending with the generic family.
inline constexpr std::string_view kMinchoFamilies =
    "\"Noto Serif CJK JP\", \"Noto Serif JP\", \"IPAexMincho\", \"IPAMincho\", "
    "\"IPAex\xE6\x98\x8E\xE6\x9C\x9D\", \"IPA\xE6\x98\x8E\xE6\x9C\x9D\", "  // IPAex明朝, IPA明朝
    "\"Hiragino Mincho ProN\", \"Yu Mincho\", \"YuMincho\", serif";
inline constexpr std::string_view kGothicFamilies =
    "\"Noto Sans CJK JP\", \"Noto Sans JP\", \"IPAexGothic\", \"IPAGothic\", \"Yu Gothic\", "
    "\"YuGothic\", \"Hiragino Sans\", sans-serif";

// HTML font sizes 1..7 as CSS keywords.
inline constexpr std::array<std::string_view, 7> kFontSizeKeywords = {
    "x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large"};

inline constexpr std::string_view kHeaderStart = "<header>\n";
inline constexpr std::string_view kHeaderEnd = "</header>\n";
inline constexpr std::string_view kMainStart = "<main>\n";
inline constexpr std::string_view kMainEnd = "</main>\n";
inline constexpr std::string_view kAsideStart = "<aside class=\"afterword\">\n";
inline constexpr std::string_view kAsideEnd = "</aside>\n";

// The book's title and author at the start of the text, in columns like it: the title at the
// head, the author at the foot.
inline constexpr std::string_view kTitleBlockStyleSheet =
    ".title-block{margin-block-end:2em}\n"
    ".book-title{font-size:1.5em;margin-block-end:1em}\n"
    ".book-author,.book-translator{text-align:end;padding-inline-end:1em}\n";
inline constexpr std::string_view kTitleBlockStart = "<header class=\"title-block\">\n";
inline constexpr std::string_view kTitleBlockTitleStart = "<h1 class=\"book-title\">";
inline constexpr std::string_view kTitleBlockTitleEnd = "</h1>\n";
inline constexpr std::string_view kTitleBlockAuthorStart = "<p class=\"book-author\">";
inline constexpr std::string_view kTitleBlockSubtitleStart = "<p class=\"book-subtitle\">";
inline constexpr std::string_view kTitleBlockTranslatorStart = "<p class=\"book-translator\">";
inline constexpr std::string_view kTitleBlockAuthorEnd = "</p>\n";

// Reading by wheel and keys: forward is to the left. A sideways wheel or trackpad, zoom, and keys
// typed into a field keep their own meaning; a swipe scrolls the page sideways by itself. Home
// goes to the scroll origin, where the page opened, which a column may overhang by a fraction.
// The reader's place is kept in this browser only, under the page's path, as the share of the way
// through, so that a window of another size opens at about the same text; a link to a place in
// the page goes there instead. Without storage (refused, or no script) the page reads the same.
inline constexpr std::string_view kReadingScript =
    "<script>\n"
    "(function(){\n"
    "var root=document.scrollingElement||document.documentElement;\n"
    "function column(){return parseFloat(getComputedStyle(document.body).lineHeight)||24;}\n"
    "function forward(x){window.scrollBy(-x,0);}\n"
    "addEventListener(\"wheel\",function(e){\n"
    "if(e.ctrlKey||e.defaultPrevented||Math.abs(e.deltaX)>=Math.abs(e.deltaY)||"
    "root.scrollHeight>root.clientHeight+1)return;\n"
    "forward(e.deltaY*(e.deltaMode===1?column():e.deltaMode===2?root.clientWidth:1));\n"
    "e.preventDefault();\n"
    "},{passive:false});\n"
    "addEventListener(\"keydown\",function(e){\n"
    "var t=e.target;\n"
    "if(e.altKey||e.ctrlKey||e.metaKey||e.defaultPrevented||"
    "(t&&(t.isContentEditable||/^(INPUT|TEXTAREA|SELECT)$/.test(t.nodeName))))return;\n"
    "var page=Math.max(root.clientWidth-column(),column());\n"
    "switch(e.key){\n"
    "case \"ArrowDown\":case \"ArrowLeft\":forward(2*column());break;\n"
    "case \"ArrowUp\":case \"ArrowRight\":forward(-2*column());break;\n"
    "case \"PageDown\":forward(page);break;\n"
    "case \"PageUp\":forward(-page);break;\n"
    "case \" \":forward(e.shiftKey?-page:page);break;\n"
    "case \"Home\":window.scrollTo(0,0);break;\n"
    "case \"End\":window.scrollTo(-root.scrollWidth,0);break;\n"
    "default:return;\n"
    "}\n"
    "e.preventDefault();\n"
    "});\n"
    "var key=\"zelvane-place:\"+location.pathname,store=null,timer=0;\n"
    "try{store=window.localStorage;store.getItem(key);}catch(e){store=null;}\n"
    "if(!store)return;\n"
    "function travel(){return root.scrollWidth-root.clientWidth;}\n"
    "function keep(){\n"
    "timer=0;\n"
    "try{store.setItem(key,String(travel()>0?Math.abs(window.scrollX)/travel():0));}catch(e){}\n"
    "}\n"
    "var place=parseFloat(store.getItem(key));\n"
    "if(\"scrollRestoration\" in history)history.scrollRestoration=\"manual\";\n"
    "if(place>0&&!location.hash){\n"
    "var go=function(){window.scrollTo(-place*travel(),0);return window.scrollX;};\n"
    "var at=go();\n"
    "addEventListener(\"load\",function(){if(window.scrollX===at)go();});\n"
    "}\n"
    "addEventListener(\"scroll\",function(){if(!timer)timer=setTimeout(keep,250);},"
    "{passive:true});\n"
    "addEventListener(\"pagehide\",keep);\n"
    "})();\n"
    "</script>\n";

inline constexpr std::string_view kModernDocumentEnd = "</body>\n</html>\n";

// ---- The text ------------------------------------------------------------------------------

inline constexpr std::string_view kParagraphStart = "<p>";
inline constexpr std::string_view kParagraphEnd = "</p>\n";
inline constexpr std::string_view kBlankLine = "<p><br></p>\n";
inline constexpr std::string_view kLineBreakTag = "<br>";
inline constexpr std::string_view kUprightStart = "<span class=\"tcy\">";
inline constexpr std::string_view kSpanEnd = "</span>";
inline constexpr std::string_view kRubyStart = "<ruby>";
// Furigana on the left: an outer ruby set under (left of, in vertical writing) its base.
inline constexpr std::string_view kLeftRubyStart = "<ruby class=\"left\">";
inline constexpr std::string_view kRubyReadingStart =
    "<rp>\xEF\xBC\x88</rp><rt>";  // <rp>（</rp><rt>
inline constexpr std::string_view kRubyEnd =
    "</rt><rp>\xEF\xBC\x89</rp></ruby>";  // </rt><rp>）</rp></ruby>
inline constexpr std::string_view kGaijiNoteStart =
    "<span class=\"gaiji-note\">\xE2\x80\xBB\xEF\xBC\xBB\xEF\xBC\x83";    // ※［＃
inline constexpr std::string_view kGaijiNoteEnd = "\xEF\xBC\xBD</span>";  // ］
// Headings 1..3 (大見出し, 中見出し, 小見出し): a line of their own, or a span within a line.
// Each start is followed by the heading's id and style, if any, and ">".
inline constexpr std::array<std::string_view, 3> kHeadingTagStarts = {"<h2", "<h3", "<h4"};
inline constexpr std::array<std::string_view, 3> kHeadingEnds = {"</h2>\n", "</h3>\n", "</h4>\n"};
// A book's part has no page title above its headings.
inline constexpr std::array<std::string_view, 3> kBookHeadingTagStarts = {"<h1", "<h2", "<h3"};
inline constexpr std::array<std::string_view, 3> kBookHeadingEnds = {"</h1>\n", "</h2>\n",
                                                                     "</h3>\n"};
inline constexpr std::array<std::string_view, 3> kHeadingSpanStarts = {
    "<span class=\"heading-1\"", "<span class=\"heading-2\"", "<span class=\"heading-3\""};
// h-1 for the first heading of the text: the book's contents link to it.
inline constexpr std::string_view kHeadingIdStart = " id=\"h-";

// The classes of the emphasis dots, in the order of EmphasisDots (sesame is the plain <em>).
inline constexpr std::array<std::string_view, 9> kEmphasisClasses = {"",
                                                                     "white-sesame",
                                                                     "filled-circle",
                                                                     "white-circle",
                                                                     "filled-triangle",
                                                                     "white-triangle",
                                                                     "double-circle",
                                                                     "bullseye",
                                                                     "cross"};
// The side-line styles, in the order of SideLineStyle (solid is the plain side line).
inline constexpr std::array<std::string_view, 5> kSideLineClasses = {"", " double", " chain",
                                                                     " dashed", " wavy"};
inline constexpr std::string_view kEmphasisStart = "<em";
inline constexpr std::string_view kEmphasisEnd = "</em>";
inline constexpr std::string_view kSideLineStart = "<span class=\"side-line";
inline constexpr std::string_view kLeftClass = "left";
inline constexpr std::string_view kBoldStart = "<b>";
inline constexpr std::string_view kBoldEnd = "</b>";
inline constexpr std::string_view kItalicStart = "<i>";
inline constexpr std::string_view kItalicEnd = "</i>";
inline constexpr std::string_view kClassAttribute = " class=\"";
inline constexpr std::string_view kAttributeEnd = "\"";
inline constexpr std::string_view kTagEnd = ">";

// The notes of Aozora Bunko texts beyond emphasis and headings: a span within a line, a
// paragraph, or a block of paragraphs, with a class each (see kNoteStyleSheet).
inline constexpr std::string_view kSpanWithClass = "<span class=\"";
inline constexpr std::string_view kParagraphWithClass = "<p class=\"";
inline constexpr std::string_view kBlockWithClass = "<div class=\"";
inline constexpr std::string_view kSuperscriptStart = "<sup>";
inline constexpr std::string_view kSuperscriptEnd = "</sup>";
inline constexpr std::string_view kSubscriptStart = "<sub>";
inline constexpr std::string_view kSubscriptEnd = "</sub>";
inline constexpr std::string_view kFootProperty = "padding-inline-end:";
inline constexpr std::string_view kLineLengthProperty = "max-inline-size:";
inline constexpr std::string_view kLargerClass = "larger-";
inline constexpr std::string_view kSmallerClass = "smaller-";
inline constexpr std::string_view kWindowHeadingClass = "window-heading heading-";
inline constexpr std::string_view kRunInHeadingClass = "heading-";
inline constexpr int kLargestSizeStep = 5;

// Vertical writing: "under" is the left of the column, "super" its right.
inline constexpr std::string_view kNoteStyleSheet =
    ".kaeriten{font-size:0.5em;vertical-align:sub}\n"
    ".okurigana{font-size:0.5em;vertical-align:super}\n"
    ".foot{text-align:end}\n"
    ".foot-rest{float:right}\n"
    ".middle-page{display:flex;flex-direction:column;justify-content:center;"
    "min-block-size:80vw}\n"
    ".larger-1{font-size:1.2em}\n.larger-2{font-size:1.44em}\n.larger-3{font-size:1.73em}\n"
    ".larger-4{font-size:2.07em}\n.larger-5{font-size:2.49em}\n"
    ".smaller-1{font-size:0.83em}\n.smaller-2{font-size:0.69em}\n"
    ".smaller-3{font-size:0.58em}\n.smaller-4{font-size:0.48em}\n.smaller-5{font-size:0.4em}\n"
    "sup,sub{font-size:0.6em}\n"
    ".small-right{font-size:0.6em;vertical-align:super}\n"
    ".small-left{font-size:0.6em;vertical-align:sub}\n"
    ".box{border:1px solid;padding:0.1em}\n"
    "div.box{padding:0.5em}\n"
    ".horizontal{-webkit-writing-mode:horizontal-tb;writing-mode:horizontal-tb;"
    "display:inline-block}\n"
    "div.horizontal{display:block}\n"
    ".warichu{display:inline-block;font-size:0.5em;line-height:1.2;vertical-align:middle}\n"
    ".caption{font-size:0.8em}\n"
    ".window-heading{float:left;border:1px solid;padding:0.2em;margin:0 0 0.2em 0.5em}\n"
    "ruby.left{-webkit-ruby-position:after;ruby-position:under}\n"
    "ruby.left ruby{-webkit-ruby-position:before;ruby-position:over}\n";

// Indents in characters: a paragraph of its own, or a block of paragraphs.
inline constexpr std::string_view kIndentedParagraphStart = "<p";
inline constexpr std::string_view kIndentBlockStart = "<div class=\"indent\"";
inline constexpr std::string_view kIndentBlockEnd = "</div>\n";
inline constexpr std::string_view kIndentStyleStart = " style=\"";
inline constexpr std::string_view kWrapIndentProperty = "padding-inline-start:";
inline constexpr std::string_view kFirstLineProperty = "text-indent:";
inline constexpr std::string_view kEmUnit = "em;";

// Where pages have anchors, a page break names the page it starts (page-2 after the first).
inline constexpr std::string_view kPageBreakStart = "<hr class=\"page-break\"";
inline constexpr std::string_view kRectoBreakStart = "<hr class=\"page-break recto\"";
inline constexpr std::string_view kPageIdStart = " id=\"page-";
inline constexpr std::string_view kPageBreakEnd = ">\n";
inline constexpr std::string_view kPageLinkStart = "#page-";
inline constexpr std::string_view kFirstPageLink = "#top";
inline constexpr std::string_view kLinkStart = "<a href=\"";
inline constexpr std::string_view kLinkTargetEnd = "\">";
inline constexpr std::string_view kLinkEnd = "</a>";

}  // namespace zelvane
