/*
 * Writes an HTML page whose script sends the reader on to one of up to three pages, chosen by the
 * browser the script runs in. It also gives two fallbacks that both lead to standard: a refresh
 * after five seconds and a link to follow by hand. WriteDispatchPage opens the output and writes
 * the head: title, meta tags, the refresh and the gopage function. It then writes the body tag,
 * the notices, the link and a script that calls gopage. The tests for Windows browsers form one
 * if/else chain, so each branch must end in kBranchElse and the chain must end in the plain block
 * that follows it. Failing to open or to close the stream stores the path in job.FailedName and
 * returns kOutputCannotOpen.
 */
#include "paged/dispatch_page.h"

#include "core/text_utils.h"
#include "core/writer_result.h"
#include "platform/streams.h"
#include "vertical/document_body.h"
#include "vertical/document_pieces.h"

namespace zelvane {
namespace {

// 振り分け</title>\n
constexpr std::string_view kDispatchTitleEnd = "\x90U\x82\xE8\x95\xAA\x82\xAF</title>\n";
// Followed by the standard page name and kRefreshEnd, so the page is replaced after five seconds
// even when scripts never run.
constexpr std::string_view kRefreshStart = "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5;URL=";
constexpr std::string_view kRefreshEnd = "\">\n";
constexpr std::string_view kFunctionStart = "function gopage(){\n";
// Browsers that fail this test skip the whole chain and reach kOtherSystems, which sends them to
// standard.
constexpr std::string_view kIfWindowsBrowser = "\tif(navigator.appVersion.indexOf(\"Win\") != -1 ){\n";
constexpr std::string_view kIfOpera = "\t\tif(navigator.userAgent.indexOf(\"Ope\") != -1){\n";
// Both conditions must hold: appName starts with M, and the first character of appVersion is at
// least 4.
constexpr std::string_view kIfInternetExplorer =
    "\t\tif((navigator.appName.charAt(0)==\"M\")\n"
    "\t\t &&(navigator.appVersion.charAt(0)>=4)){\n";
constexpr std::string_view kIfNetscape =
    "\t\tif((navigator.appName.charAt(0)==\"N\")\n"
    "\t\t &&(navigator.appVersion.charAt(0)>=4)){\n";
// Closes the branch just written and opens its else, so the next test, or the plain block of
// kOtherWindowsBrowsers, becomes the else part.
constexpr std::string_view kBranchElse = "\t\t}else\n";
constexpr std::string_view kOtherWindowsBrowsers = "\t\t{\n";
constexpr std::string_view kOtherWindowsBrowsersEnd = "\t\t}\n";
constexpr std::string_view kOtherSystems = "\t}else{\n";
constexpr std::string_view kOtherSystemsEnd = "\t}\n";
constexpr std::string_view kLocationStart = "location.href=\"";
constexpr std::string_view kLocationEnd = "\"\n";
constexpr std::string_view kCallGoPage = "gopage()\n";
// <br><br>JavaScriptにより自動ページ振り分けを行っています<br>\n
constexpr std::string_view kDispatchNotice =
    "<br><br>JavaScript\x82\xC9\x82\xE6\x82\xE8\x8E\xA9\x93\xAE\x83y\x81[\x83W\x90U\x82\xE8\x95\xAA"
    "\x82\xAF\x82\xF0\x8Ds\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7<br>\n";
// JavaScriptが使えない場合は自動で５秒後に表示を切り替えます<br>\n
constexpr std::string_view kRefreshNotice =
    "JavaScript\x82\xAA\x8Eg\x82\xA6\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD\x8E\xA9\x93\xAE\x82\xC5"
    "\x82T\x95" "b\x8C\xE3\x82\xC9\x95\x5C\x8E\xA6\x82\xF0\x90\xD8\x82\xE8\x91\xD6\x82\xA6\x82\xDC"
    "\x82\xB7<br>\n";
// 自動で表示が切り替わらない場合は<a href="
constexpr std::string_view kManualLinkStart =
    "\x8E\xA9\x93\xAE\x82\xC5\x95\x5C\x8E\xA6\x82\xAA\x90\xD8\x82\xE8\x91\xD6\x82\xED\x82\xE7\x82\xC8"
    "\x82\xA2\x8F\xEA\x8D\x87\x82\xCD<a href=\"";
// ">ここ</a>をクリックして下さい<br>\n
constexpr std::string_view kManualLinkEnd =
    "\">\x82\xB1\x82\xB1</a>\x82\xF0\x83N\x83\x8A\x83" "b\x83N\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2"
    "<br>\n";

// tabs, "location.href="", target, ""\n".
void WriteLocation(OutputStream& out, std::string_view tabs, std::string_view target) {
  // The tabs only indent the script: three inside the Windows chain, two for other systems.
  out.Write(tabs);
  out.Write(kLocationStart);
  out.Write(target);
  out.Write(kLocationEnd);
}

// One branch of the chain for Windows browsers: its test, the jump, and the "else" that leads on.
void WriteBranch(OutputStream& out, std::string_view test, std::string_view target) {
  // The test ends with an open brace that kBranchElse closes, so branches must be written back to
  // back and followed by the block that ends the chain.
  out.Write(test);
  WriteLocation(out, "\t\t\t", target);
  out.Write(kBranchElse);
}

}  // namespace

// Returns kWriterSuccess or kOutputCannotOpen; standard, nn and ie are written into the page
// unchanged as link targets.
int WriteDispatchPage(const TFormatSettings& settings, TConversionJob& job, std::string_view path,
                      std::string_view standard, std::string_view nn, std::string_view ie) {
  OutputStream out;
  if (!out.Open(path, StreamMode::kText)) {
    // The stored name is cut to PathText::kCapacity bytes.
    job.FailedName.Assign(path.substr(0, PathText::kCapacity));
    return kOutputCannotOpen;
  }
  out.Write(kHeadStart);
  out.Write(job.EscapedTitle.view());
  out.Write(kDispatchTitleEnd);
  out.Write(kGeneratorMeta);
  out.Write(kContentTypeMeta);
  out.Write(kRefreshStart);
  out.Write(standard);
  out.Write(kRefreshEnd);

  out.Write(kScriptStart);
  out.Write(kFunctionStart);
  out.Write(kIfWindowsBrowser);
  // One if/else chain: the tests of files that are not wanted are left out.
  if (job.WantNNFile) WriteBranch(out, kIfOpera, job.OperaNoRuby ? standard : nn);
  // With neither WantNNFile nor WantIEFile set, no branch is written, and the plain block below
  // follows kIfWindowsBrowser directly.
  if (job.WantIEFile) WriteBranch(out, kIfInternetExplorer, ie);
  if (job.WantNNFile) WriteBranch(out, kIfNetscape, nn);
  out.Write(kOtherWindowsBrowsers);
  // The last else of the chain: a Windows browser that matched no test goes to standard.
  WriteLocation(out, "\t\t\t", standard);
  out.Write(kOtherWindowsBrowsersEnd);
  out.Write(kOtherSystems);
  WriteLocation(out, "\t\t", standard);
  out.Write(kOtherSystemsEnd);
  out.Write(kBlockEnd);
  out.Write(kScriptEnd);
  out.Write(kHeadEnd);

  // RelativeBackgroundPath starts as the settings' image, and MakeRelativeLink is given path with
  // it; WriteBodyTag reads it from job, so this step must come first.
  job.RelativeBackgroundPath = settings.BackgroundImage;
  MakeRelativeLink(path, job.RelativeBackgroundPath);
  WriteBodyTag(settings, job, out);
  out.Write(kDispatchNotice);
  out.Write(kRefreshNotice);
  out.Write(kManualLinkStart);
  out.Write(standard);
  out.Write(kManualLinkEnd);
  // gopage is called at the end of the body, after the page's text has been written.
  out.Write(kScriptStart);
  out.Write(kCallGoPage);
  out.Write(kScriptEnd);
  out.Write(kBodyEnd);
  out.Write(kHtmlEnd);
  // A write that failed (disk full) leaves a broken page: not written.
  if (!out.Close()) {
    // The same report as an open failure, so the caller cannot tell the two cases apart by the
    // return value.
    job.FailedName.Assign(path.substr(0, PathText::kCapacity));
    return kOutputCannotOpen;
  }
  return kWriterSuccess;
}

}  // namespace zelvane
