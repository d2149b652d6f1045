/*
 * Writes the start of a page of every document kind: the head with its title, meta tags and a
 * style block chosen by kind, then the body tag, base font, top anchor, start links, titles and
 * the font face script. Browser differences are settled at view time by the emitted JavaScript,
 * which tests navigator.appName, appVersion and userAgent, so one file serves several browsers. On
 * the C++ side only sizes, the body font family and, for NN, the position of the ruby class are
 * chosen. WriteDocumentStart writes the pieces in document order and reads job.EscapedTitle and
 * job.RelativeBackgroundPath as the caller left them.
 */
#include "classic/document/document_head.h"

#include "classic/document/document_body.h"
#include "classic/document/document_pieces.h"

namespace zelvane {
namespace {

// "ＭＳ ゴシック" and "ＭＳ 明朝" with their double quotes; the gap is an ASCII space.
constexpr std::string_view kGothicFamily =
    "\"\x82l\x82r \x83S\x83V\x83"
    "b\x83N\"";
constexpr std::string_view kMinchoFamily = "\"\x82l\x82r \x96\xBE\x92\xA9\"";

constexpr std::string_view kFontFamilyAttribute = ";font-family:";

}  // namespace

// A row with ruby in the IE body is written as rub8, rub0, tx00 and rub8 lines. Their line heights
// add up to 8 + 0 + 0 + 8 = 16 px, the same as one plain tx16 row, so rows with and without ruby
// keep one pitch; tx00 is also pulled up 8 px. Every class gets the same body font family
// appended.
void WriteIEStyleSheet(int bodyFont, OutputStream& out) {
  const std::string_view family = BodyFontFamily(bodyFont);
  out.Write("<style type=\"text/css\">\n<!--\n");
  // The blanks before some semicolons belong to the rules as browsers were tuned to them.
  constexpr std::string_view kClasses[] = {
      ".tx16{font-size:16px;line-height:16px",
      ".tx00{font-size:16px;line-height:0px ;margin-top:-8px",
      ".rub0{font-size:8px ;line-height:0px",
      ".rub8{font-size:8px ;line-height:8px",
  };
  for (const std::string_view rule : kClasses) {
    out.Write(rule);
    out.Write(kFontFamilyAttribute);
    out.Write(family);
    out.Write(kBlockEnd);
  }
  out.Write("//-->\n</style>\n");
}

namespace {

// The Opera ruby class sits lower when the pages carry in-document page links.
void WriteNNStyleScript(const TFormatSettings& settings, OutputStream& out) {
  out.Write(kScriptStart);
  out.Write("\tdocument.write('<style type=\"text/css\"><!--')\n");
  out.Write("\t\tif(navigator.userAgent.indexOf(\"Ope\") != -1){\n");
  out.Write(
      "\t\t\tdocument.write(\".bs16 { FONT-SIZE: 16px; LINE-HEIGHT:0px; position:absolute; "
      "z-index:0;}\")\n");
  out.Write(
      "\t\t\tdocument.write(\".tx16 { FONT-SIZE: 16px; LINE-HEIGHT:15px; position:absolute; "
      "z-index:2;}\")\n");
  out.Write(
      "\t\t\tdocument.write(\".rub16{ FONT-SIZE: 16px; LINE-HEIGHT:15px; position:relative; "
      "z-index:1;}\")\n");
  // This is the same test as HasPageLinks in the browser emission. With a next or previous page
  // link text, the ruby class is shifted down (top:10) instead of up (top:-10).
  if (!settings.NextLinkText.empty() || !settings.PrevPageLinkText.empty()) {
    out.Write(
        "\t\t\tdocument.write(\".rub6 { FONT-SIZE: 8px; LINE-HEIGHT:5px;  position:relative; "
        "left:4;top:10; z-index:1;}\")\n");
  } else {
    out.Write(
        "\t\t\tdocument.write(\".rub6 { FONT-SIZE: 8px; LINE-HEIGHT:5px;  position:relative; "
        "left:4;top:-10; z-index:1;}\")\n");
  }
  constexpr std::string_view kElse = "\t\t}else\n";
  constexpr std::string_view kInnerElse = "\t\t\t}else\n";
  constexpr std::string_view kVersion5OrLater =
      "\t\t\tif((navigator.appVersion.charAt(0)>=\"5\")\n";
  // The emitted script is an if/else-if chain: Opera by userAgent, then Netscape 4, then version 5
  // or later split by whether userAgent contains "Net". A browser that matches none of these
  // writes an empty style element.
  out.Write(kElse);
  out.Write("\t\tif(navigator.appName.charAt(0)==\"N\"){\n");
  out.Write("\t\t\tif(navigator.appVersion.charAt(0)==\"4\"){\n");
  out.Write("\t\t\t\tdocument.write(\".bs16 {\tFONT-SIZE:16px; LINE-HEIGHT: 0px; }\")\n");
  out.Write("\t\t\t\tdocument.write(\".tx16 {\tFONT-SIZE:16px; LINE-HEIGHT: 15px;}\")\n");
  out.Write("\t\t\t\tdocument.write(\".rub16{\tFONT-SIZE:16px; LINE-HEIGHT: 15px;}\")\n");
  out.Write("\t\t\t\tdocument.write(\".rub6 {\tFONT-SIZE: 8px; LINE-HEIGHT: 5px; }\")\n");
  out.Write(kInnerElse);
  out.Write(kVersion5OrLater);
  out.Write("\t\t\t  &&(navigator.userAgent.indexOf(\"Net\") != -1)){\n");
  out.Write("\t\t\t\tdocument.write(\".bs16 {\tFONT-SIZE: 16px; LINE-HEIGHT: 15px}\")\n");
  out.Write(
      "\t\t\t\tdocument.write(\".tx16 {\tFONT-SIZE: 16px; LINE-HEIGHT: 15px; "
      "position:absolute;z-index:1;}\")\n");
  out.Write(
      "\t\t\t\tdocument.write(\".rub16{\tFONT-SIZE: 16px; LINE-HEIGHT: 15px; "
      "position:absolute;z-index:2;}\")\n");
  out.Write(
      "\t\t\t\tdocument.write(\".rub6 {\tFONT-SIZE: 8px; LINE-HEIGHT: 5px;   "
      "position:absolute;z-index:2;}\")\n");
  out.Write(kInnerElse);
  out.Write(kVersion5OrLater);
  out.Write("\t\t\t  &&(navigator.userAgent.indexOf(\"Net\") == -1)){\n");
  out.Write(
      "\t\t\t\tdocument.write(\".bs16 {\tFONT-SIZE: 16px; LINE-HEIGHT: 15px; "
      "margin:auto;z-index:0;}\")\n");
  out.Write(
      "\t\t\t\tdocument.write(\".tx16 {\tFONT-SIZE: 16px; LINE-HEIGHT: 15px; margin:auto; "
      "position:absolute;z-index:2;}\")\n");
  out.Write(
      "\t\t\t\tdocument.write(\".rub16{\tFONT-SIZE: 16px; LINE-HEIGHT: 15px; margin:auto; "
      "position:absolute;z-index:1;}\")\n");
  out.Write(
      "\t\t\t\tdocument.write(\".rub6 {\tFONT-SIZE: 8px; LINE-HEIGHT: 5px;   margin:auto; "
      "position:absolute;z-index:1;}\")\n");
  out.Write("\t\t\t}\n");
  out.Write("\t\t}\n");
  out.Write("\tdocument.write('//--></style>')\n");
  out.Write(kScriptEnd);
}

// One TT rule line of the font-size script; family is empty when the rule names no font.
void WriteTTRule(int size, std::string_view lineHeight, std::string_view family,
                 OutputStream& out) {
  out.Write("\t\tdocument.write('<!--TT {font-size:");
  out.WriteNumber(size);
  out.Write("px;line-height:");
  out.Write(lineHeight);
  // Only the Windows branch for appName "M" passes a family; every other branch gets size and line
  // height alone.
  if (!family.empty()) {
    out.Write(kFontFamilyAttribute);
    out.Write(family);
  }
  out.Write("}//-->')\n");
}

void WriteFontFaceScript(int bodyFont, OutputStream& out) {
  out.Write(kScriptStart);
  out.Write(kIfWindows);
  // This opens a font face that WriteWindowsFontEndScript closes at the document end under the
  // same Windows test. Both scripts are written only for standard and horizontal documents.
  out.Write("\tdocument.write('<font face=");
  out.Write(BodyFontFamily(bodyFont));
  out.Write(">')\n");
  out.Write(kBlockEnd);
  out.Write(kScriptEnd);
}

}  // namespace

std::string_view BodyFontFamily(int bodyFont) {
  // Any bodyFont other than 1, including 0 and out-of-range values, gives kGothicFamily.
  return bodyFont == 1 ? kMinchoFamily : kGothicFamily;
}

// Windows browsers all get windowsSize at 98% line height. On Macintosh only appName "M" with
// "MSIE 5." and appName "N" version 5 or later get a rule, at macintoshSize and 90%.
void WriteFontSizeScript(int windowsSize, int macintoshSize, int bodyFont, OutputStream& out) {
  constexpr std::string_view kWindowsLineHeight = "98%";
  constexpr std::string_view kMacintoshLineHeight = "90%";
  constexpr std::string_view kElse = "\t}else\n";
  constexpr std::string_view kInnerBlockEnd = "\t}\n";
  out.Write(kScriptStart);
  out.Write("document.write('<style type=\"text/css\">')\n");
  out.Write(kIfWindows);
  out.Write("\tif(navigator.userAgent.indexOf(\"Ope\") != -1){\n");
  WriteTTRule(windowsSize, kWindowsLineHeight, {}, out);
  out.Write(kElse);
  out.Write("\tif(navigator.appName.charAt(0)==\"M\"){\n");
  WriteTTRule(windowsSize, kWindowsLineHeight, BodyFontFamily(bodyFont), out);
  out.Write(kElse);
  out.Write("\tif(navigator.appName.charAt(0)==\"N\"){\n");
  WriteTTRule(windowsSize, kWindowsLineHeight, {}, out);
  out.Write(kElse);
  out.Write("\t{\n");
  WriteTTRule(windowsSize, kWindowsLineHeight, {}, out);
  out.Write(kInnerBlockEnd);
  // This closes the Windows block, and "else" chains the Macintosh test to it, so a platform that
  // matches neither gets an empty style element.
  out.Write("}else\n");
  out.Write(kIfMacintosh);
  out.Write("\tif(navigator.appName.charAt(0)==\"M\" &&\n");
  out.Write("\t   navigator.appVersion.charAt(0)>=4 &&\n");
  out.Write("\t   navigator.appVersion.indexOf(\"MSIE 5.\") != -1){\n");
  WriteTTRule(macintoshSize, kMacintoshLineHeight, {}, out);
  out.Write(kElse);
  out.Write("\tif(navigator.appName.charAt(0)==\"N\" &&\n");
  out.Write("\t   navigator.appVersion.charAt(0) >= 5){\n");
  WriteTTRule(macintoshSize, kMacintoshLineHeight, {}, out);
  out.Write(kInnerBlockEnd);
  out.Write(kBlockEnd);
  out.Write("document.write(\"</style>\")\n");
  out.Write(kScriptEnd);
}

namespace {

constexpr std::string_view kScriptedBaseFontStart = "document.write(\"<basefont size=";
constexpr std::string_view kScriptedBaseFontEnd = ">\")\n";

}  // namespace

void WriteBaseFontElement(TDocumentKind kind, int fontSizeNoCss, int fontSizeMode,
                          OutputStream& out) {
  // A non-zero fontSizeMode writes the chosen size. Otherwise the built-in size is 4 for standard
  // documents and 3 for any other kind.
  if (fontSizeMode != 0) {
    out.Write("<basefont size=");
    out.WriteNumber(fontSizeNoCss);
    out.Write(">\n");
  } else {
    out.Write(kind == dkStandard ? "<basefont size=4>\n" : "<basefont size=3>\n");
  }
}

namespace {

// The basefont a script writes: one step above the chosen size, or builtIn with the built-in
// sizes.
void WriteScriptedBaseFont(std::string_view indent, int fontSizeNoCss, int fontSizeMode,
                           std::string_view builtIn, OutputStream& out) {
  out.Write(indent);
  out.Write(kScriptedBaseFontStart);
  if (fontSizeMode != 0) {
    // The value is widened to long long so adding one cannot overflow int; for example,
    // fontSizeNoCss 3 is written as basefont size=4.
    out.WriteNumber(static_cast<long long>(fontSizeNoCss) + 1);
  } else {
    out.Write(builtIn);
  }
  out.Write(kScriptedBaseFontEnd);
}

}  // namespace

void WriteStandardBaseFontStatements(int fontSizeNoCss, int fontSizeMode, OutputStream& out) {
  out.Write("if(navigator.appName.charAt(0)==\"M\"){\n");
  out.Write("\tif(navigator.appVersion.indexOf(\"Mac\") == -1 ||\n");
  out.Write("\t   navigator.appVersion.charAt(0) != 4){\n");
  WriteScriptedBaseFont("\t\t", fontSizeNoCss, fontSizeMode, "5", out);
  out.Write("\t}\n");
  out.Write(kBlockEnd);
}

void WriteBaseFont(TDocumentKind kind, int fontSizeNoCss, int fontSizeMode, int /*bodyFont*/,
                   OutputStream& out) {
  WriteBaseFontElement(kind, fontSizeNoCss, fontSizeMode, out);
  out.Write(kScriptStart);
  // The scripted basefont is one step larger: Internet Explorer (except 4 on Macintosh) for
  // the standard file, every Macintosh browser for the horizontal file.
  if (kind == dkStandard) {
    WriteStandardBaseFontStatements(fontSizeNoCss, fontSizeMode, out);
  } else {
    out.Write(kIfMacintosh);
    WriteScriptedBaseFont("\t", fontSizeNoCss, fontSizeMode, "4", out);
    out.Write(kBlockEnd);
  }
  out.Write(kScriptEnd);
}

void WriteDocumentHead(const TFormatSettings& settings, const TConversionJob& job,
                       TDocumentKind kind, OutputStream& out) {
  out.Write(kHeadStart);
  out.Write(job.EscapedTitle.view());
  out.Write(kTitleEnd);
  out.Write(kGeneratorMeta);
  out.Write(kContentTypeMeta);
  switch (kind) {
    // With FontSizeMode 0 the built-in sizes apply, 16 px on Windows and 14 px on Macintosh;
    // otherwise FontSizePx is used on both platforms.
    case dkStandard:
      if (settings.FontSizeMode != 0) {
        WriteFontSizeScript(settings.FontSizePx, settings.FontSizePx, settings.BodyFont, out);
      } else {
        WriteFontSizeScript(16, 14, settings.BodyFont, out);
      }
      break;
    case dkIE: WriteIEStyleSheet(settings.BodyFont, out); break;
    case dkNN: WriteNNStyleScript(settings, out); break;
    // Horizontal documents get no style block in the head; their size comes from the base font
    // written after the body tag.
    case dkHorizontal: break;
  }
  out.Write(kHeadEnd);
}

void WriteDocumentStart(const TFormatSettings& settings, const TConversionJob& job,
                        TDocumentKind kind, OutputStream& out,
                        std::string_view nnTextLayerOpening) {
  const bool hasFontScripts = kind == dkStandard || kind == dkHorizontal;
  WriteDocumentHead(settings, job, kind, out);
  // Nothing here makes the background relative. The body tag writes job.RelativeBackgroundPath as
  // the caller left it, unlike WriteHeadEndAndBodyTag.
  WriteBodyTag(settings, job, out);
  if (hasFontScripts) {
    // Only standard and horizontal documents get the base font and the font face script. IE and NN
    // pages size their text through the style block in the head.
    WriteBaseFont(kind, settings.FontSizeNoCss, settings.FontSizeMode, settings.BodyFont, out);
  }
  if (!settings.TopLinkText.empty()) {
    // With no title above it, the NN anchor gets a text layer of its own; its closing mirrors
    // the inner end of a page's text and leaves the layer and table cell open.
    const bool ownLayer = kind == dkNN && HasNoTitle(settings);
    if (ownLayer) out.Write(nnTextLayerOpening);
    out.Write("<a name=\"Top\"></a>\n");
    if (ownLayer) out.Write(kNNPreClose);
  }
  const int startLinks = LinksAtPlace(settings, 0);
  // Start links come before the titles; WriteDocumentEnd writes the end links (place 1) after the
  // text.
  if (startLinks != 0) WriteLinkBlocks(settings, job, startLinks, out);
  WriteTitleBlocks(settings, out);
  // The face script comes after the titles, so the titles are written before the face opens and it
  // applies from here on.
  if (hasFontScripts) WriteFontFaceScript(settings.BodyFont, out);
}

}  // namespace zelvane
