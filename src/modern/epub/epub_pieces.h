#pragma once
// The template pieces of the EPUB book, each spelt here once, as it is written into the archive.
// The layout follows the Japanese publishers' way: item/standard.opf, item/nav.xhtml,
// item/xhtml/p-001.xhtml..., item/style/book-style.css.
#include <string_view>

namespace zelvane {

// ---- The archive ---------------------------------------------------------------------------

inline constexpr std::string_view kMimetypeName = "mimetype";
inline constexpr std::string_view kMimetype = "application/epub+zip";
inline constexpr std::string_view kContainerName = "META-INF/container.xml";
// Every other file stands in this folder; links between them are relative to it.
inline constexpr std::string_view kItemFolder = "item/";
inline constexpr std::string_view kPackageName = "standard.opf";
inline constexpr std::string_view kNavName = "nav.xhtml";
inline constexpr std::string_view kNcxName = "toc.ncx";
inline constexpr std::string_view kCoverPageName = "xhtml/cover.xhtml";
inline constexpr std::string_view kTitlePageName = "xhtml/title.xhtml";
// The drawn cover's name; a given one is "image/cover" + its extension.
inline constexpr std::string_view kCoverImageStem = "image/cover";
inline constexpr std::string_view kStyleSheetName = "style/book-style.css";
// Part n is kPartFolder + kPartPrefix + n (three digits at least) + kPartSuffix.
inline constexpr std::string_view kPartFolder = "xhtml/";
inline constexpr std::string_view kPartPrefix = "p-";
inline constexpr std::string_view kPartSuffix = ".xhtml";
// A content document reaches the style sheet from kPartFolder.
inline constexpr std::string_view kUpFolder = "../";

inline constexpr std::string_view kContainerStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "<rootfiles>\n"
    "<rootfile full-path=\"";
inline constexpr std::string_view kContainerEnd =
    "\" media-type=\"application/oebps-package+xml\"/>\n"
    "</rootfiles>\n"
    "</container>\n";

// ---- The package document ------------------------------------------------------------------

inline constexpr std::string_view kPackageStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" xml:lang=\"ja\" "
    "unique-identifier=\"unique-id\" "
    "prefix=\"ibooks: http://vocabulary.itunes.apple.com/rdf/ibooks/vocabulary-extensions-1.0/\">\n"
    "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "<dc:title id=\"title\">";
inline constexpr std::string_view kBookTitleEnd = "</dc:title>\n";
inline constexpr std::string_view kCreatorStart = "<dc:creator id=\"creator01\">";
inline constexpr std::string_view kCreatorEnd =
    "</dc:creator>\n"
    "<meta refines=\"#creator01\" property=\"role\" scheme=\"marc:relators\">aut</meta>\n";
inline constexpr std::string_view kIdentifierStart =
    "<dc:language>ja</dc:language>\n"
    "<dc:identifier id=\"unique-id\">urn:uuid:";
inline constexpr std::string_view kModifiedStart =
    "</dc:identifier>\n"
    "<meta property=\"dcterms:modified\">";
// The reading systems of one large store set a book vertically by primary-writing-mode alone;
// another uses the book's fonts (mincho) only when told to; older ones find the cover by name.
inline constexpr std::string_view kMetadataEnd =
    "</meta>\n"
    "<meta name=\"primary-writing-mode\" content=\"vertical-rl\"/>\n"
    "<meta property=\"ibooks:specified-fonts\">true</meta>\n"
    "<meta name=\"cover\" content=\"cover-image\"/>\n"
    "</metadata>\n"
    "<manifest>\n";
inline constexpr std::string_view kNcxItemStart =
    "<item media-type=\"application/x-dtbncx+xml\" id=\"ncx\" href=\"";
inline constexpr std::string_view kCoverImageItemStart = "<item media-type=\"";
inline constexpr std::string_view kCoverImageItemBetween =
    "\" id=\"cover-image\" properties=\"cover-image\" href=\"";
inline constexpr std::string_view kFrontItems =
    "<item media-type=\"application/xhtml+xml\" id=\"cover\" href=\"xhtml/cover.xhtml\"/>\n"
    "<item media-type=\"application/xhtml+xml\" id=\"titlepage\" href=\"xhtml/title.xhtml\"/>\n";
inline constexpr std::string_view kNavItemStart =
    "<item media-type=\"application/xhtml+xml\" id=\"toc\" properties=\"nav\" href=\"";
inline constexpr std::string_view kStyleSheetItemStart =
    "<item media-type=\"text/css\" id=\"book-style\" href=\"";
inline constexpr std::string_view kPartItemStart =
    "<item media-type=\"application/xhtml+xml\" id=\"";
inline constexpr std::string_view kHrefBetween = "\" href=\"";
inline constexpr std::string_view kEmptyElementEnd = "\"/>\n";
// The cover, the title page and the contents open the book.
inline constexpr std::string_view kSpineStart =
    "</manifest>\n"
    "<spine page-progression-direction=\"rtl\" toc=\"ncx\">\n"
    "<itemref linear=\"yes\" idref=\"cover\"/>\n"
    "<itemref linear=\"yes\" idref=\"titlepage\"/>\n"
    "<itemref linear=\"yes\" idref=\"toc\"/>\n";
inline constexpr std::string_view kPartItemRefStart = "<itemref linear=\"yes\" idref=\"";
// Written after a part's idref: the side of the spread it starts on.
inline constexpr std::string_view kLeftPageProperty = "\" properties=\"page-spread-left";
inline constexpr std::string_view kRightPageProperty = "\" properties=\"page-spread-right";
inline constexpr std::string_view kPackageEnd =
    "</spine>\n"
    "</package>\n";

// ---- Content documents ---------------------------------------------------------------------

inline constexpr std::string_view kPartStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE html>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"ja\" lang=\"ja\" class=\"vrtl\">\n"
    "<head>\n"
    "<meta charset=\"UTF-8\"/>\n"
    "<title>";
inline constexpr std::string_view kPartTitleEnd =
    "</title>\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"";
inline constexpr std::string_view kPartHeadEnd =
    "\"/>\n"
    "</head>\n"
    "<body>\n";
inline constexpr std::string_view kPartEnd =
    "</body>\n"
    "</html>\n";
// The title page and the cover: a part whose body has a class of its own.
inline constexpr std::string_view kFrontHeadEnd =
    "\"/>\n"
    "</head>\n"
    "<body class=\"";
inline constexpr std::string_view kTitlePageBodyStart =
    "title-page\">\n"
    "<div class=\"title-block\">\n";
inline constexpr std::string_view kBookTitleStart = "<h1 class=\"book-title\">";
inline constexpr std::string_view kBookTitleHeadingEnd = "</h1>\n";
inline constexpr std::string_view kBookAuthorStart = "<p class=\"book-author\">";
inline constexpr std::string_view kBookSubtitleStart = "<p class=\"book-subtitle\">";
inline constexpr std::string_view kBookTranslatorStart = "<p class=\"book-translator\">";
inline constexpr std::string_view kTitlePageBodyEnd = "</div>\n";
inline constexpr std::string_view kCoverBodyStart =
    "cover\">\n"
    "<div class=\"cover-image\"><img src=\"../";
inline constexpr std::string_view kCoverAltBetween = "\" alt=\"";
inline constexpr std::string_view kCoverBodyEnd = "\"/></div>\n";

// The title page the settings make: the main title and two subtitles, each aligned as set.
inline constexpr std::string_view kMainTitleStart = "<h1 class=\"main-title ";
inline constexpr std::string_view kMainTitleEnd = "</h1>\n";
inline constexpr std::string_view kSubtitleStart = "<p class=\"subtitle ";
inline constexpr std::string_view kSecondSubtitleStart = "<p class=\"subtitle-2 ";
inline constexpr std::string_view kSubtitleEnd = "</p>\n";
inline constexpr std::string_view kClassEnd = "\">";
inline constexpr std::string_view kTitleAlignClasses[] = {"align-start", "align-center",
                                                          "align-end"};

// ---- The navigation document ---------------------------------------------------------------

inline constexpr std::string_view kNavStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE html>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
    "xml:lang=\"ja\" lang=\"ja\" class=\"vrtl\">\n"
    "<head>\n"
    "<meta charset=\"UTF-8\"/>\n"
    "<title>\xE7\x9B\xAE\xE6\xAC\xA1</title>\n"  // 目次
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"style/book-style.css\"/>\n"
    "</head>\n"
    "<body>\n"
    "<nav epub:type=\"toc\" id=\"toc\" class=\"contents\">\n"
    "<h1>\xE7\x9B\xAE\xE6\xAC\xA1</h1>\n"  // 目次
    "<ol>\n";
// Every page of the book is reached from the contents: the pages before the text are, hidden.
inline constexpr std::string_view kFrontEntries[][2] = {
    {"\xE8\xA1\xA8\xE7\xB4\x99", "xhtml/cover.xhtml"},  // 表紙
    {"\xE6\x89\x89", "xhtml/title.xhtml"},              // 扉
    {"\xE7\x9B\xAE\xE6\xAC\xA1", "nav.xhtml"},          // 目次
};
inline constexpr std::string_view kNavEntryStart = "<li><a href=\"";
inline constexpr std::string_view kHiddenNavEntryStart = "<li hidden=\"hidden\"><a href=\"";
inline constexpr std::string_view kNavEntryTextStart = "\">";
inline constexpr std::string_view kNavEntryTextEnd = "</a>";
inline constexpr std::string_view kNavListStart = "\n<ol>\n";
inline constexpr std::string_view kNavListEnd = "</ol>\n";
inline constexpr std::string_view kNavEntryEnd = "</li>\n";
// Digits set upright in an entry (kUprightStart of the text), by this class.
inline constexpr std::string_view kUprightClass = "tcy";
// The cover, title page, contents and where the text begins, for the reading systems that
// open a book there or offer to go to them.
inline constexpr std::string_view kLandmarksStart =
    "</ol>\n"
    "</nav>\n"
    "<nav epub:type=\"landmarks\" id=\"landmarks\" hidden=\"hidden\">\n"
    "<ol>\n"
    "<li><a epub:type=\"cover\" href=\"xhtml/cover.xhtml\">\xE8\xA1\xA8\xE7\xB4\x99</a></li>\n"  // 表紙
    "<li><a epub:type=\"titlepage\" href=\"xhtml/title.xhtml\">\xE6\x89\x89</a></li>\n"    // 扉
    "<li><a epub:type=\"toc\" href=\"nav.xhtml#toc\">\xE7\x9B\xAE\xE6\xAC\xA1</a></li>\n"  // 目次
    "<li><a epub:type=\"bodymatter\" href=\"";
inline constexpr std::string_view kNavEnd =
    "\">\xE6\x9C\xAC\xE6\x96\x87</a></li>\n"  // 本文
    "</ol>\n"
    "</nav>\n"
    "</body>\n"
    "</html>\n";

// ---- The table of contents for older reading systems -------------------------------------

inline constexpr std::string_view kNcxStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" xml:lang=\"ja\">\n"
    "<head>\n"
    "<meta name=\"dtb:uid\" content=\"urn:uuid:";
inline constexpr std::string_view kNcxDepthStart =
    "\"/>\n"
    "<meta name=\"dtb:depth\" content=\"";
inline constexpr std::string_view kNcxTitleStart =
    "\"/>\n"
    "<meta name=\"dtb:totalPageCount\" content=\"0\"/>\n"
    "<meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n"
    "</head>\n"
    "<docTitle><text>";
inline constexpr std::string_view kNcxMapStart =
    "</text></docTitle>\n"
    "<navMap>\n";
inline constexpr std::string_view kNcxPointStart = "<navPoint id=\"np-";
inline constexpr std::string_view kNcxPlayOrder = "\" playOrder=\"";
inline constexpr std::string_view kNcxLabelStart = "\">\n<navLabel><text>";
inline constexpr std::string_view kNcxContentStart = "</text></navLabel>\n<content src=\"";
inline constexpr std::string_view kNcxPointEnd = "</navPoint>\n";
inline constexpr std::string_view kNcxEnd =
    "</navMap>\n"
    "</ncx>\n";

// ---- Texts ---------------------------------------------------------------------------------

// A character written as a note that gives no code, in a title or a heading.
inline constexpr std::string_view kGeta = "\xE3\x80\x93";  // 〓
// Between the lines of a heading set on two lines, in its entry.
inline constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // 　
// The title of a book that has none.
inline constexpr std::string_view kNoTitle = "\xE7\x84\xA1\xE9\xA1\x8C";  // 無題

// ---- The style sheet -----------------------------------------------------------------------

// The fixed rules: vertical writing for Japanese under each property name a reading system may
// know, and the structures the modern text writer marks. The rules the settings make follow.
inline constexpr std::string_view kBookStyleSheet =
    "@charset \"UTF-8\";\n"
    "html,body{margin:0;padding:0}\n"
    ".vrtl{-epub-writing-mode:vertical-rl;-webkit-writing-mode:vertical-rl;"
    "writing-mode:vertical-rl}\n"
    "body{-epub-line-break:strict;-webkit-line-break:strict;line-break:strict;"
    "-epub-word-break:normal;word-break:normal;word-wrap:break-word;overflow-wrap:break-word}\n"
    "p,div,h1,h2,h3,h4{margin:0;padding:0}\n"
    "h1,h2,h3,h4{font-weight:bold}\n"
    "h1{font-size:1.5em;margin:0 0.5em}\n"
    "h2{font-size:1.17em;margin:0 0.5em}\n"
    "h3{font-size:1em;margin:0 0.5em}\n"
    ".main-title{font-size:1.5em;margin:0 0.5em}\n"
    ".subtitle,.subtitle-2{font-size:1.17em}\n"
    ".align-start{text-align:start}\n"
    ".align-center{text-align:center}\n"
    ".align-end{text-align:end}\n"
    ".heading-1{font-size:1.5em;font-weight:bold}\n"
    ".heading-2{font-size:1.17em;font-weight:bold}\n"
    ".heading-3{font-weight:bold}\n"
    ".tcy{-epub-text-combine:horizontal;-webkit-text-combine:horizontal;"
    "text-combine-upright:all}\n"
    "em{font-style:normal;-epub-text-emphasis-style:sesame;-webkit-text-emphasis-style:sesame;"
    "text-emphasis-style:sesame}\n"
    "em.white-sesame{-epub-text-emphasis-style:open sesame;"
    "-webkit-text-emphasis-style:open sesame;text-emphasis-style:open sesame}\n"
    "em.filled-circle{-epub-text-emphasis-style:filled circle;"
    "-webkit-text-emphasis-style:filled circle;text-emphasis-style:filled circle}\n"
    "em.white-circle{-epub-text-emphasis-style:open circle;"
    "-webkit-text-emphasis-style:open circle;text-emphasis-style:open circle}\n"
    "em.filled-triangle{-epub-text-emphasis-style:filled triangle;"
    "-webkit-text-emphasis-style:filled triangle;text-emphasis-style:filled triangle}\n"
    "em.white-triangle{-epub-text-emphasis-style:open triangle;"
    "-webkit-text-emphasis-style:open triangle;text-emphasis-style:open triangle}\n"
    "em.double-circle{-epub-text-emphasis-style:filled double-circle;"
    "-webkit-text-emphasis-style:filled double-circle;"
    "text-emphasis-style:filled double-circle}\n"
    "em.bullseye{-epub-text-emphasis-style:\"\\25c9\";-webkit-text-emphasis-style:\"\\25c9\";"
    "text-emphasis-style:\"\\25c9\"}\n"
    "em.cross{-epub-text-emphasis-style:\"\\d7\";-webkit-text-emphasis-style:\"\\d7\";"
    "text-emphasis-style:\"\\d7\"}\n"
    "em.left{-webkit-text-emphasis-position:over left;text-emphasis-position:over left}\n"
    ".side-line{text-decoration:overline}\n"
    ".side-line.left{text-decoration:underline;-epub-text-underline-position:left;"
    "-webkit-text-underline-position:left;text-underline-position:left}\n"
    ".side-line.double{text-decoration-style:double}\n"
    ".side-line.chain{text-decoration-style:dotted}\n"
    ".side-line.dashed{text-decoration-style:dashed}\n"
    ".side-line.wavy{text-decoration-style:wavy}\n"
    ".gaiji-note{font-size:0.75em}\n"
    ".indent{display:block}\n"
    "hr.page-break{border:0;margin:0;page-break-before:always;break-before:page}\n"
    // The title page: the title a little in from the right, centred from top to bottom, the
    // author after it at the foot. Nothing is sized to the window: a reading system's page is
    // smaller than its window.
    ".title-page{margin:0;padding:0}\n"
    ".title-block{padding-block-start:3em}\n"
    ".book-title{font-size:1.8em;margin:0 0 0 1em;text-align:center}\n"
    ".book-subtitle{font-size:1.2em;margin:0 0 0 1em;text-align:center}\n"
    ".book-author,.book-translator{font-size:1.2em;margin:0 0 0 0.5em;text-align:end}\n"
    // The cover: the picture whole, set as a picture rather than as a column of text.
    ".cover{margin:0;padding:0;-epub-writing-mode:horizontal-tb;-webkit-writing-mode:horizontal-tb;"
    "writing-mode:horizontal-tb}\n"
    ".cover-image{text-align:center}\n"
    ".cover-image img{max-width:100%;max-height:85vh;height:auto;object-fit:contain}\n"
    ".contents h1{margin:0 0 0 1em}\n"
    ".contents ol{list-style:none;margin:0;padding:0}\n"
    ".contents a{color:inherit;text-decoration:none}\n"
    ".contents li{margin:0 0.2em}\n"
    ".contents ol ol{padding-inline-start:1em}\n";

inline constexpr std::string_view kBodyFontStart = "body{font-family:";
inline constexpr std::string_view kLineHeightStart = ";line-height:";
inline constexpr std::string_view kRuleEnd = "}\n";

}  // namespace zelvane
