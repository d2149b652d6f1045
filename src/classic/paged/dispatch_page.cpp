/*
 * Writes a page that sends each browser to the file made for it. The head holds the title, the
 * optional modern-edition redirect, the meta tags, a 5-second refresh to the standard file, and a
 * script that defines gopage() around the browser chain. The body holds the notices and a manual
 * link to the standard file, and ends with a script that calls gopage(). A browser without
 * scripting therefore gets the refresh or the link. The helpers indent with tabs, and each jump
 * sits one tab deeper than its test.
 */
#include "classic/paged/dispatch_page.h"

#include "classic/document/document_body.h"
#include "classic/document/document_pieces.h"
#include "classic/paged/paged_pieces.h"
#include "core/text_utils.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

// Refresh after 5 seconds; the standard file's name follows, and kRefreshEnd closes the tag.
constexpr std::string_view kRefreshStart = "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5;URL=";
constexpr std::string_view kFunctionStart = "function gopage(){\n";
// Tests only the first letter of navigator.appName.
constexpr std::string_view kIfInternetExplorer = "if((navigator.appName.charAt(0)==\"M\")\n";
constexpr std::string_view kIfNetscape = "if((navigator.appName.charAt(0)==\"N\")\n";
// Written on the line after an IE or NN test, this completes the condition with a major version of
// 4 or more and opens the branch.
constexpr std::string_view kVersion4OrLater = " &&(navigator.appVersion.charAt(0)>=4)){\n";
// Each branch ends with a bare "else", so the next test or the catch-all block becomes part of one
// else-if chain.
constexpr std::string_view kBranchElse = "}else\n";
// Opens the block that the last branch's "else" leads into, for Windows browsers that no test
// matched.
constexpr std::string_view kOtherWindowsBrowsers = "{\n";
constexpr std::string_view kOtherSystems = "}else{\n";
constexpr std::string_view kLocationStart = "location.href=\"";
constexpr std::string_view kLocationEnd = "\"\n";
constexpr std::string_view kCallGoPage = "gopage()\n";
// <br><br>JavaScriptにより自動ページ振り分けを行っています<br>\n
constexpr std::string_view kDispatchNotice =
    "<br><br>JavaScript\x82\xC9\x82\xE6\x82\xE8\x8E\xA9\x93\xAE\x83y\x81[\x83W\x90U\x82\xE8\x95\xAA"
    "\x82\xAF\x82\xF0\x8Ds\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7<br>\n";
// JavaScriptが使えない場合は自動で５秒後に表示を切り替えます<br>\n
constexpr std::string_view kRefreshNotice =
    "JavaScript\x82\xAA\x8Eg\x82\xA6\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD\x8E\xA9\x93\xAE\x82"
    "\xC5"
    "\x82T\x95"
    "b\x8C\xE3\x82\xC9\x95\x5C\x8E\xA6\x82\xF0\x90\xD8\x82\xE8\x91\xD6\x82\xA6\x82\xDC"
    "\x82\xB7<br>\n";
// 自動で表示が切り替わらない場合は<a href="
constexpr std::string_view kManualLinkStart =
    "\x8E\xA9\x93\xAE\x82\xC5\x95\x5C\x8E\xA6\x82\xAA\x90\xD8\x82\xE8\x91\xD6\x82\xED\x82\xE7\x82"
    "\xC8"
    "\x82\xA2\x8F\xEA\x8D\x87\x82\xCD<a href=\"";

// A count of zero or less writes nothing.
void WriteTabs(OutputStream& out, int count) {
  for (int i = 0; i < count; ++i) out.Write("\t");
}

// A line of the chain, indented by tabs.
void WriteLine(OutputStream& out, int indent, std::string_view line) {
  WriteTabs(out, indent);
  out.Write(line);
}

// "location.href="target"\n", indented.
void WriteLocation(OutputStream& out, int indent, std::string_view target) {
  WriteTabs(out, indent);
  out.Write(kLocationStart);
  out.Write(target);
  out.Write(kLocationEnd);
}

// One branch of the chain for Windows browsers: its test, the jump, and the "else" that leads on.
void WriteBranch(OutputStream& out, int indent, std::string_view test, std::string_view version,
                 std::string_view target) {
  WriteLine(out, indent, test);
  // The Opera branch passes no version, so its test is written as a single line.
  if (!version.empty()) WriteLine(out, indent, version);
  WriteLocation(out, indent + 1, target);
  WriteLine(out, indent, kBranchElse);
}

}  // namespace

void WriteModernEditionRedirect(const TConversionJob& job, OutputStream& out) {
  // With the flag at zero the page is written without this script.
  if (job.WantModernFile == 0) return;
  out.Write(kScriptStart);
  // Only a browser that has CSS.supports and reports vertical-rl as supported takes the redirect.
  // Any other browser skips the block.
  out.Write("if(window.CSS && CSS.supports && CSS.supports(\"writing-mode\", \"vertical-rl\")){\n");
  // Stopping first keeps the rest of this page (its refresh, its scripts) from running.
  out.Write("\twindow.stop();\n");
  // location.replace keeps the dispatch page out of the history, so going back does not land on it
  // and redirect again.
  out.Write("\tlocation.replace(\"");
  out.Write(BareName(job.ModernPath.view()));
  out.Write("\");\n");
  out.Write(kBlockEnd);
  out.Write(kScriptEnd);
}

void WriteBrowserChain(const TConversionJob& job, int indent, std::string_view plain,
                       std::string_view ie, std::string_view nn, OutputStream& out) {
  // Worked example with both flags set and OperaNoRuby off: Opera goes to nn, an "M" browser of
  // version 4 or later to ie, an "N" browser of version 4 or later to nn, and every other Windows
  // browser to plain.
  WriteLine(out, indent, kIfWindowsSpaced);
  // One if/else chain: the tests of files that are not wanted are left out.
  if (job.WantNNFile) WriteBranch(out, indent + 1, kIfOperaTest, {}, job.OperaNoRuby ? plain : nn);
  if (job.WantIEFile) WriteBranch(out, indent + 1, kIfInternetExplorer, kVersion4OrLater, ie);
  if (job.WantNNFile) WriteBranch(out, indent + 1, kIfNetscape, kVersion4OrLater, nn);
  WriteLine(out, indent + 1, kOtherWindowsBrowsers);
  WriteLocation(out, indent + 2, plain);
  WriteLine(out, indent + 1, kBlockEnd);
  // Closes the Windows test and opens the branch taken on every other system.
  WriteLine(out, indent, kOtherSystems);
  WriteLocation(out, indent + 1, plain);
  WriteLine(out, indent, kBlockEnd);
}

WriterResult WriteDispatchPage(const TFormatSettings& settings, TConversionJob& job,
                               std::string_view path, std::string_view standard,
                               std::string_view nn, std::string_view ie) {
  OutputStream out;
  // If the output cannot be opened, nothing is written and the page is not made.
  if (OpenWriterOutput(out, path, job) != kWriterSuccess) return kOutputCannotOpen;
  out.Write(kHeadStart);
  out.Write(job.EscapedTitle.view());
  out.Write(kDispatchTitleEnd);
  // Written before the meta refresh, so a browser that takes the redirect leaves before the
  // refresh.
  WriteModernEditionRedirect(job, out);
  out.Write(kGeneratorMeta);
  out.Write(kContentTypeMeta);
  out.Write(kRefreshStart);
  out.Write(standard);
  out.Write(kRefreshEnd);

  out.Write(kScriptStart);
  out.Write(kFunctionStart);
  // Indent 1 puts the chain one tab inside gopage's body.
  WriteBrowserChain(job, 1, standard, ie, nn, out);
  out.Write(kBlockEnd);
  out.Write(kScriptEnd);
  out.Write(kHeadEnd);

  // Has to run before WriteBodyTag, because the body tag takes the background path filled here for
  // this page's own location.
  FillRelativeBackground(settings, job, path);
  WriteBodyTag(settings, job, out);
  out.Write(kDispatchNotice);
  out.Write(kRefreshNotice);
  out.Write(kManualLinkStart);
  out.Write(standard);
  out.Write(kManualLinkEnd);
  // gopage() is called only here, after the notices have been written.
  out.Write(kScriptStart);
  out.Write(kCallGoPage);
  out.Write(kScriptEnd);
  out.Write(kBodyEnd);
  out.Write(kHtmlEnd);
  // The close result decides the return value, so a write that fails on close still reports 3.
  return CloseWriterOutput(out, path, job);
}

}  // namespace zelvane
