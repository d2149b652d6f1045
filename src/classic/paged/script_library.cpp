/*
 * Writes the script files of a page folder and the statements each holds. WriteScriptLibrary walks
 * a table of file names and writers in a fixed order, creating each file under the page folder,
 * filling it and closing it before the next. The head script writes a style element with
 * browser-dependent rules. The body-start and body-end scripts open and close the centred pre/tt
 * text block in matching browser branches, and the NN style script sets the layer classes.
 */
#include "classic/paged/script_library.h"

#include <string>

#include "classic/document/document_head.h"
#include "classic/document/document_pieces.h"
#include "classic/paged/paged_pieces.h"
#include "core/writer_result.h"

namespace zelvane {
namespace {

// Closes a one-tab if block and leaves else without a brace, so the next if written becomes its
// statement and the tests form an else-if chain that the last if's closing brace ends.
constexpr std::string_view kElse = "\t}else\n";
constexpr std::string_view kInnerElse = "\t\t}else{\n";
constexpr std::string_view kInnerBlockEnd = "\t}\n";
constexpr std::string_view kInnerInnerBlockEnd = "\t\t}\n";
// Closes the outer Windows test and opens the branch for every other system, which kBlockEnd
// closes.
constexpr std::string_view kOtherSystems = "}else{\n";
// Shared by both Macintosh branches of the head script, so IE with "MSIE 5." and Netscape 5 or
// later get the same 14px TT rule.
constexpr std::string_view kMacintoshTT =
    "\t\tdocument.write('<!--TT {font-size:14px;line-height:90%}//-->')\n";

// The Internet Explorer 4 and Netscape 4 tests of the two body scripts; they differ only in how
// Internet Explorer's version is compared ("4" as text when opening, 4 as number when closing).
constexpr std::string_view kIfExplorerText =
    "\tif((navigator.appName.charAt(0)==\"M\")\n"
    "\t &&(navigator.appVersion.charAt(0)>=\"4\")){\n";
constexpr std::string_view kIfExplorerNumber =
    "\tif((navigator.appName.charAt(0)==\"M\")\n"
    "\t &&(navigator.appVersion.charAt(0)>=4)){\n";
// Opens two blocks: Netscape 4 or later, and inside it version 5 without "Net" in the user agent.
// The caller writes that branch, kInnerElse with the other Netscape versions, kInnerInnerBlockEnd,
// then kOtherWindowsBrowsers to close the outer block.
constexpr std::string_view kIfNetscape =
    "\tif((navigator.appName.charAt(0)==\"N\")\n"
    "\t &&(navigator.appVersion.charAt(0)>=\"4\")){\n"
    "\t\tif((navigator.appVersion.charAt(0)==5)\n"
    "\t\t &&(navigator.userAgent.indexOf(\"Net\") == -1)){\n";
constexpr std::string_view kOtherWindowsBrowsers = "\t}else\n\t{\n";

// document.write(' and ') around a text block opening that holds the body font tag.
constexpr std::string_view kWriteQuoted = "document.write('";
constexpr std::string_view kWriteQuotedEnd = "')\n";
constexpr std::string_view kCentredBlockStart = "<center><pre><tt>";

// One document.write line opening, in order, before (a tx16 div or nothing), the body font tag,
// then center, pre and tt. WriteBodyEndScript closes each branch in reverse, so a change here
// needs its closing string changed to match.
void WriteFontTagOpening(const TFormatSettings& settings, std::string_view tabs,
                         std::string_view before, OutputStream& out) {
  out.Write(tabs);
  out.Write(kWriteQuoted);
  out.Write(before);
  WriteBodyFontTag(settings.BodyFont, out);
  out.Write(kCentredBlockStart);
  out.Write(kWriteQuotedEnd);
}

// The five NN page classes for one kind of browser.
void WriteNNClasses(std::string_view tabs, std::string_view tl0, std::string_view tl1,
                    OutputStream& out) {
  // tl0 and tl1 vary by browser and come first; tx16 and rub6 are the same in every branch.
  const std::string_view lines[] = {
      tl0,
      tl1,
      "document.write(\".tx16{FONT-SIZE:16px; LINE-HEIGHT:15px}\")\n",
      "document.write(\".rub6{FONT-SIZE: 8px; LINE-HEIGHT: 5px}\")\n",
  };
  for (const std::string_view line : lines) {
    out.Write(tabs);
    out.Write(line);
  }
}

using ScriptWriter = void (*)(const TFormatSettings&, OutputStream&);

}  // namespace

void WriteScriptInclude(std::string_view file, OutputStream& out) {
  out.Write("<script language=\"JavaScript\" src=\"");
  out.Write(file);
  out.Write("\"></script>\n");
}

// On Windows, Opera gets tx16 without a family, IE 4 or later tx16 with BodyFontFamily, and older
// IE TT with it. Netscape 4 or later gets tx16 and older Netscape TT, both without it. Other
// Windows browsers get only the empty style element.
void WriteHeadScript(const TFormatSettings& settings, OutputStream& out) {
  const std::string_view family = BodyFontFamily(settings.BodyFont);
  out.Write("document.write('<STYLE TYPE=\"text/css\">')\n");
  out.Write(kIfWindows);
  out.Write("\t");
  out.Write(kIfOperaTest);
  out.Write("\t\tdocument.write('<!--.tx16{font-size:16px;line-height:15px;}//-->')\n");
  out.Write(kElse);
  out.Write("\tif(navigator.appName.charAt(0)==\"M\"){\n");
  out.Write("\t\tif(navigator.appVersion.charAt(0)>=4){\n");
  out.Write("\t\t\tdocument.write('<!--.tx16{font-size:16px;line-height:15px;font-family:");
  out.Write(family);
  out.Write("}//-->')\n");
  out.Write(kInnerElse);
  out.Write("\t\t\tdocument.write('<!--TT {font-size:16px;line-height:98%;font-family:");
  out.Write(family);
  out.Write("}//-->')\n");
  out.Write(kInnerInnerBlockEnd);
  out.Write(kElse);
  out.Write("\tif(navigator.appName.charAt(0)==\"N\"){\n");
  out.Write("\t\tif(navigator.appVersion.charAt(0)>=\"4\"){\n");
  out.Write("\t\t\tdocument.write('<!--.tx16{font-size:16px;line-height:15px}//-->')\n");
  out.Write(kInnerElse);
  out.Write("\t\t\tdocument.write('<!--TT {font-size:16px;line-height:98%}//-->')\n");
  out.Write(kInnerInnerBlockEnd);
  out.Write(kInnerBlockEnd);
  out.Write(kBlockEnd);
  // A statement of its own, not an else: the style element is opened and closed for everyone.
  out.Write(kIfMacintosh);
  // An appVersion starting with 4 and holding "MSIE 5." picks that IE version on Macintosh; other
  // Macintosh browsers get no rule.
  out.Write("\tif(navigator.appName.charAt(0)==\"M\"\n");
  out.Write("\t &&navigator.appVersion.charAt(0)==4\n");
  out.Write("\t &&navigator.appVersion.indexOf(\"MSIE 5.\") != -1){\n");
  out.Write(kMacintoshTT);
  out.Write(kElse);
  out.Write("\tif(navigator.appName.charAt(0)==\"N\" &&\n");
  out.Write("\t   navigator.appVersion.charAt(0) >= 5){\n");
  out.Write(kMacintoshTT);
  out.Write(kInnerBlockEnd);
  out.Write(kBlockEnd);
  out.Write("document.write(\"</STYLE>\")\n");
}

// Opera on Windows opens a tx16 div and then the font tag. IE 4 or later puts the div inside the
// block, with no font tag. Netscape 5 without "Net" gets the div alone, other Netscape 4 or later
// the div and font tag, other Windows browsers the font tag alone, and other systems the bare
// block.
void WriteBodyStartScript(const TFormatSettings& settings, OutputStream& out) {
  constexpr std::string_view kTx16Div = "<div class=\"tx16\">";
  out.Write(kIfWindowsSpaced);
  out.Write("\t");
  out.Write(kIfOperaTest);
  WriteFontTagOpening(settings, "\t\t", kTx16Div, out);
  out.Write(kElse);
  out.Write(kIfExplorerText);
  out.Write("\t\tdocument.write('<center><pre><tt><div class=\"tx16\">')\n");
  out.Write(kElse);
  out.Write(kIfNetscape);
  out.Write("\t\t\tdocument.write('<div class=\"tx16\"><center><pre><tt>')\n");
  out.Write(kInnerElse);
  WriteFontTagOpening(settings, "\t\t\t", kTx16Div, out);
  out.Write(kInnerInnerBlockEnd);
  out.Write(kOtherWindowsBrowsers);
  WriteFontTagOpening(settings, "\t\t", {}, out);
  out.Write(kInnerBlockEnd);
  out.Write(kOtherSystems);
  out.Write("\tdocument.write(\"<center><pre><tt>\")\n");
  out.Write(kBlockEnd);
}

// Repeats WriteBodyStartScript's tests in the same order and closes in reverse. For example, Opera
// on Windows opened div, font, center, pre and tt, and gets </tt></pre></center></font></div>
// here.
void WriteBodyEndScript(OutputStream& out) {
  constexpr std::string_view kCloseWithFont =
      "document.write(\"</tt></pre></center></font></div>\")\n";
  out.Write(kIfWindowsSpaced);
  out.Write("\t");
  out.Write(kIfOperaTest);
  out.Write("\t\t");
  out.Write(kCloseWithFont);
  out.Write(kElse);
  out.Write(kIfExplorerNumber);
  out.Write("\t\tdocument.write(\"</div></tt></pre></center>\")\n");
  out.Write(kElse);
  out.Write(kIfNetscape);
  out.Write("\t\t\tdocument.write(\"</tt></pre></center></div>\")\n");
  out.Write(kInnerElse);
  out.Write("\t\t\t");
  out.Write(kCloseWithFont);
  out.Write(kInnerInnerBlockEnd);
  out.Write(kOtherWindowsBrowsers);
  out.Write("\t\tdocument.write(\"</tt></pre></center></font>\")\n");
  out.Write(kInnerBlockEnd);
  out.Write(kOtherSystems);
  out.Write("\tdocument.write(\"</tt></pre></center>\")\n");
  out.Write(kBlockEnd);
}

void WriteFontScript(const TFormatSettings& settings, OutputStream& out) {
  WriteStandardBaseFontStatements(settings.FontSizeNoCss, settings.FontSizeMode, out);
}

// The Opera test here has no Windows test around it. In the positioned branches, tl0 gets z-index
// 1 and tl1 z-index 0, so tl0 stacks above tl1. Netscape 4 gets empty tl0 and tl1 rules, and a
// browser matching no branch gets only the empty style element.
void WriteNNStyleScriptFile(OutputStream& out) {
  constexpr std::string_view kIfVersion5 = "\t\tif((navigator.appVersion.charAt(0)==\"5\")\n";
  out.Write("document.write('<style type=\"text/css\"><!--')\n");
  out.Write("\t");
  out.Write(kIfOperaTest);
  WriteNNClasses("\t\t", "document.write(\".tl0 {position:absolute; z-index:1}\")\n",
                 "document.write(\".tl1 {position:relative; left:6; top:0; z-index:0}\")\n", out);
  out.Write(kElse);
  out.Write("\tif(navigator.appName.charAt(0)==\"N\"){\n");
  out.Write("\t\tif(navigator.appVersion.charAt(0)==\"4\"){\n");
  WriteNNClasses("\t\t\t", "document.write(\".tl0 {}\")\n", "document.write(\".tl1 {}\")\n", out);
  out.Write("\t\t}else\n");
  out.Write(kIfVersion5);
  out.Write("\t\t  &&(navigator.userAgent.indexOf(\"Net\") != -1)){\n");
  WriteNNClasses("\t\t\t", "document.write(\".tl0 {position:absolute; z-index:1;}\")\n",
                 "document.write(\".tl1 {position:absolute; z-index:0;}\")\n", out);
  out.Write("\t\t}else\n");
  out.Write(kIfVersion5);
  out.Write("\t\t  &&(navigator.userAgent.indexOf(\"Net\") == -1)){\n");
  WriteNNClasses("\t\t\t",
                 "document.write(\".tl0 {margin:auto; position:absolute; z-index:1;}\")\n",
                 "document.write(\".tl1 {margin:auto; position:absolute; z-index:0;}\")\n", out);
  out.Write(kInnerInnerBlockEnd);
  out.Write(kInnerBlockEnd);
  out.Write("document.write('//--></style>')\n");
}

// Table order is writing order, and nncssh.js must stay last: the break on !wantNN ends the loop,
// so any file after it would be skipped too. The lambdas capture nothing, so they convert to
// ScriptWriter and adapt the writers that take no settings.
WriterResult WriteScriptLibrary(const TFormatSettings& settings, TConversionJob& job,
                                std::string_view pageFolder, int /*wantIE*/, int wantNN) {
  struct ScriptFile {
    std::string_view name;
    ScriptWriter write;
  };
  const ScriptFile files[] = {
      {kHeadScriptFile, WriteHeadScript},
      {kBodyStartScriptFile, WriteBodyStartScript},
      {kBodyEndScriptFile,
       [](const TFormatSettings&, OutputStream& out) { WriteBodyEndScript(out); }},
      {kFontScriptFile, WriteFontScript},
      {kNNStyleScriptFile,
       [](const TFormatSettings&, OutputStream& out) { WriteNNStyleScriptFile(out); }},
  };
  for (const ScriptFile& file : files) {
    if (file.name == kNNStyleScriptFile && !wantNN) break;
    std::string name(pageFolder);
    name.append(file.name);
    OutputStream out;
    if (OpenWriterOutput(out, name, job) != kWriterSuccess) return kOutputCannotOpen;
    file.write(settings, out);
    // A failed close ends the run like a failed open, leaving the files already written in place.
    if (CloseWriterOutput(out, name, job) != kWriterSuccess) return kOutputCannotOpen;
  }
  return kWriterSuccess;
}

}  // namespace zelvane
