#include "classic/paged/paged_dispatch.h"

#include <string>

#include "classic/document/document_body.h"
#include "classic/document/document_head.h"
#include "classic/document/document_pieces.h"
#include "classic/paged/dispatch_page.h"
#include "classic/paged/page_control.h"
#include "classic/paged/page_files.h"
#include "classic/paged/paged_pieces.h"
#include "core/text_utils.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

// The end every page of this file has: body and html closed, the file closed.
WriterResult FinishPage(OutputStream& out, std::string_view name, TConversionJob& job) {
  out.Write(kBodyEnd);
  out.Write(kHtmlEnd);
  return CloseWriterOutput(out, name, job);
}

constexpr std::string_view kRefreshStart = "<meta http-equiv=\"refresh\" content=\"5;URL=";
// <br><br>当コンテンツはJavaScript1.2を使用しています<br>\n
constexpr std::string_view kScriptNotice =
    "<br><br>\x93\x96\x83R\x83\x93\x83"
    "e\x83\x93\x83"
    "c\x82\xCDJavaScript1.2\x82\xF0\x8Eg\x97p"
    "\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7<br>\n";
// JavaScript1.2が使えない場合は自動で５秒後に表示を切り替えます<br>\n
constexpr std::string_view kRefreshNotice =
    "JavaScript1."
    "2\x82\xAA\x8Eg\x82\xA6\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD\x8E\xA9\x93\xAE\x82\xC5"
    "\x82T\x95"
    "b\x8C\xE3\x82\xC9\x95\x5C\x8E\xA6\x82\xF0\x90\xD8\x82\xE8\x91\xD6\x82\xA6\x82\xDC"
    "\x82\xB7<br>\n";
// 自動でウィンドウが開かない場合は<a href="
constexpr std::string_view kManualLinkStart =
    "\x8E\xA9\x93\xAE\x82\xC5\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xAA\x8AJ\x82\xA9\x82\xC8\x82\xA2"
    "\x8F\xEA\x8D\x87\x82\xCD<a href=\"";
// <br><a href="javascript:GoBack()">戻る</a><br>\n
constexpr std::string_view kBackLink =
    "<br><a href=\"javascript:GoBack()\">\x96\xDF\x82\xE9</a><br>\n";
// （JavaScriptが使えない場合は、ブラウザの戻るボタンで戻って下さい）<BR>\n
constexpr std::string_view kBackButtonNotice =
    "\x81iJavaScript\x82\xAA\x8Eg\x82\xA6\x82\xC8\x82\xA2\x8F\xEA\x8D\x87\x82\xCD\x81"
    "A\x83u\x83\x89"
    "\x83"
    "E\x83U\x82\xCC\x96\xDF\x82\xE9\x83{\x83^\x83\x93\x82\xC5\x96\xDF\x82\xC1\x82\xC4\x89\xBA"
    "\x82\xB3\x82\xA2\x81j<BR>\n";

std::string JoinName(std::string_view a, std::string_view b, std::string_view c,
                     std::string_view d = {}) {
  std::string name(a);
  name.append(b);
  name.append(c);
  name.append(d);
  return name;
}

// "<html>\n<head>\n<title>" and the browser title.
void WriteTitleStart(const TConversionJob& job, OutputStream& out) {
  out.Write(kHeadStart);
  out.Write(job.EscapedTitle.view());
}

void WriteRefresh(std::string_view target, OutputStream& out) {
  out.Write(kRefreshStart);
  out.Write(target);
  out.Write(kRefreshEnd);
}

// The script that opens the reading window "Fwindow" on the launcher, WindowWidth x
// WindowHeight, or the whole available screen when that is smaller in either direction. Where
// the browser blocks the window (window.open gives null), this window goes to fallback instead:
// else the reader would wait five seconds for the whole text in one page.
void WriteWindowOpenScript(const TFormatSettings& settings, std::string_view launcher,
                           std::string_view fallback, OutputStream& out) {
  out.Write(kScript12Start);
  out.Write("if(navigator.appName.indexOf(\"WebBoy\") == -1){\n");
  out.Write("\tvar sx = screen.availWidth;\n");
  out.Write("\tvar sy = screen.availHeight;\n");
  out.Write("\tvar opt = \"status=yes,resizable=yes,width=");
  out.WriteNumber(settings.WindowWidth);
  out.Write(",height=");
  out.WriteNumber(settings.WindowHeight);
  out.Write("\";\n");
  out.Write("\tif(sx < ");
  out.WriteNumber(settings.WindowWidth);
  out.Write(" || sy < ");
  out.WriteNumber(settings.WindowHeight);
  out.Write("){\n");
  out.Write("\t\topt = \"status=yes,resizable=yes,width=\" + sx +\",height=\" + sy;\n");
  out.Write("\t}\n");
  out.Write("\tif(!window.open(\"");
  out.Write(launcher);
  out.Write("\", \"");
  out.Write(kReadingWindowName);
  out.Write("\",opt)){\n");
  out.Write("\t\tlocation.replace(\"");
  out.Write(fallback);
  out.Write("\");\n");
  out.Write("\t}\n");
  out.Write(kBlockEnd);
  out.Write(kScriptEnd);
}

}  // namespace

WriterResult WriteTitlePage(const TFormatSettings& settings, TConversionJob& job,
                            std::string_view pageFolder, std::string_view baseName,
                            std::string_view extension) {
  if (HasNoTitle(settings)) return kWriterSuccess;
  const std::string name = JoinName(pageFolder, baseName, "0", extension);
  OutputStream out;
  if (OpenWriterOutput(out, name, job) != kWriterSuccess) return kOutputCannotOpen;
  WriteTitleStart(job, out);
  out.Write(kTitleEnd);
  out.Write(kContentTypeMeta);
  WriteHeadEndAndBodyTag(settings, job, name, out);
  out.Write(kFullPageTableStart);
  // The title blocks without the rule that follows them in one-file documents.
  for (const TTextStyle* title : {&settings.MainTitle, &settings.SubTitle, &settings.SubTitle2}) {
    if (!title->Text.empty()) WriteStyledText(*title, out);
  }
  WriteNextPageLink(settings, job, out, 0, 0);
  out.Write(kFullPageTableEnd);
  return FinishPage(out, name, job);
}

WriterResult WritePagedDispatch(const TFormatSettings& settings, TConversionJob& job,
                                std::string_view outputFolder, std::string_view baseName,
                                std::string_view extension) {
  const std::string dispatch = JoinName(outputFolder, baseName, extension);
  const std::string standard = JoinName(baseName, "s", extension);
  const std::string launcher = JoinName(baseName, "f", extension);
  const std::string controlWindow = JoinName(baseName, "p", extension);
  // A reader whose browser blocks the reading window: the modern edition when there is one,
  // else the first page, in the window of this page.
  const std::string fallback = job.WantModernFile
                                   ? std::string(BareName(job.ModernPath.view()))
                                   : JoinName("./", baseName, "/", baseName) +
                                         std::to_string(job.NoTitlePage) + std::string(extension);

  OutputStream out;
  if (OpenWriterOutput(out, dispatch, job) != kWriterSuccess) return kOutputCannotOpen;
  WriteTitleStart(job, out);
  out.Write(kDispatchTitleEnd);
  WriteModernEditionRedirect(job, out);
  out.Write(kGeneratorMeta);
  out.Write(kContentTypeMeta);
  WriteRefresh(standard, out);
  out.Write(kScriptStart);
  out.Write("function GoBack(){\n\thistory.back();\n}\n");
  out.Write(kScriptEnd);
  WriteHeadEndAndBodyTag(settings, job, dispatch, out);
  out.Write(kScriptNotice);
  out.Write(kRefreshNotice);
  out.Write(kManualLinkStart);
  out.Write(standard);
  out.Write(kManualLinkEnd);
  out.Write(kBackLink);
  out.Write(kBackButtonNotice);
  WriteWindowOpenScript(settings, launcher, fallback, out);
  out.Write(kBodyEnd);
  out.Write(kHtmlEnd);
  if (CloseWriterOutput(out, dispatch, job) != kWriterSuccess) return kOutputCannotOpen;

  // The launcher: the reading window's first page, and the page-control window beside it.
  const std::string launcherPath = JoinName(outputFolder, launcher, {});
  // A launcher that fails is named without its folder.
  if (!out.Open(launcherPath, StreamMode::kText)) {
    RecordFailure(job, FailedOperation::kCreate, launcher, out.LastError());
    return kOutputCannotOpen;
  }
  WriteTitleStart(job, out);
  out.Write(kTitleEnd);
  out.Write(kGeneratorMeta);
  out.Write(kContentTypeMeta);
  WriteHeadEndAndBodyTag(settings, job, launcherPath, out);
  out.Write(kScript12Start);
  WriteTargetVariable(job, out);
  if (settings.PageWindow) {
    out.Write("var sx = screen.availWidth-200;\n");
    out.Write("var sy = screen.availHeight-180;\n");
    out.Write("var opt = \"width=200,height=150,left=\" + sx +\",top=\" + sy;\n");
  }
  out.Write("var tergetw = \"./\" + terget + \"/\" + terget + \"");
  out.WriteNumber(job.NoTitlePage);
  out.Write(extension);
  out.Write("\";\n");
  // The control window is asked for before this window goes on to the first page: a browser
  // of today drops (and its renderer may crash on) a positioned window.open from a page that is
  // already navigating away. One that the browser blocks leaves the reader to the pages' own
  // links, which show in any window but the reading window of its name.
  if (settings.PageWindow) {
    out.Write("if(!window.open(\"");
    out.Write(controlWindow);
    out.Write("\",\"PWindow\",opt)){\n");
    out.Write("\twindow.name = \"\";\n");
    out.Write(kBlockEnd);
  }
  out.Write("location.href = tergetw;\n");
  out.Write(kScriptEnd);
  return FinishPage(out, launcher, job);
}

WriterResult WritePageDispatch(const TFormatSettings& settings, TConversionJob& job,
                               std::string_view pageFile, std::string_view plain,
                               std::string_view ie, std::string_view nn) {
  OutputStream out;
  if (OpenWriterOutput(out, pageFile, job) != kWriterSuccess) return kOutputCannotOpen;
  WriteTitleStart(job, out);
  out.Write(kTitleEnd);
  out.Write(kContentTypeMeta);
  WriteRefresh(plain, out);
  WriteHeadEndAndBodyTag(settings, job, pageFile, out);
  out.Write(kScriptStart);
  WriteBrowserChain(job, 0, plain, ie, nn, out);
  out.Write(kScriptEnd);
  return FinishPage(out, pageFile, job);
}

}  // namespace zelvane
