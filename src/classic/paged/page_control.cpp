/*
 * Writes the page-control window's page. Its head script keeps three variables, MIM, MAX and page,
 * which every button function changes. After each change, PageSet clamps page to the range and
 * points the opener, the reading window, at the matching page file. Back, Next and Reload first
 * call GetPage, which reads the current page from the opener's address, so they follow pages the
 * reader reached through other links. Top and End set page directly. If the opener has been
 * closed, PageSet and GetPage close this window instead. settings.PageWindowImages chooses between
 * image buttons and text links.
 */
#include "classic/paged/page_control.h"

#include <string>

#include "classic/document/document_body.h"
#include "classic/document/document_pieces.h"
#include "classic/paged/paged_pieces.h"
#include "classic/paged/tool_images.h"
#include "core/text_utils.h"
#include "core/writer_result.h"

namespace zelvane {
namespace {

void WriteScript(const TFormatSettings& /*settings*/, const TConversionJob& job,
                 OutputStream& out) {
  out.Write(kScript12Start);
  WriteTargetVariable(job, out);
  // MIM is the lowest page number (job.NoTitlePage) and MAX is job.PageCount. page starts at MIM.
  out.Write("var MIM =");
  out.WriteNumber(job.NoTitlePage);
  out.Write(";\n");
  out.Write("var MAX =");
  out.WriteNumber(job.PageCount);
  out.Write(";\n");
  out.Write("var page = MIM;\n");
  // Page files are addressed inside a folder named after the base name. With terget "novel", page
  // 3 and Extension ".htm", PageSet jumps to "novel/novel3.htm".
  out.Write("var tergetf = terget + \"/\" + terget;\n\n");

  out.Write("function PageSet(){\n");
  // Clamping keeps the buttons inside the range. PageNext on page MAX reloads MAX, and PageBack on
  // page MIM reloads MIM.
  out.Write("\tif(page < MIM){\n\t\tpage = MIM;\n\t}\n");
  out.Write("\tif(page > MAX){\n\t\tpage = MAX;\n\t}\n");
  out.Write("\tjump = tergetf + page.toString() + \"");
  out.Write(job.Extension.view());
  out.Write("\";\n");
  out.Write("\tif(opener.closed){\n\t\twindow.close();\n");
  out.Write("\t}else{\n\t\topener.location.href=jump;\n\t}\n");
  out.Write("}\n");

  // The page number in the reading window's address: between the last "terget" and the last
  // ".", without the letter of an IE, NN or plain version.
  out.Write("function GetPage(){\n");
  out.Write("\tif(opener.closed){\n\t\twindow.close();\n\t}else{\n");
  out.Write("\t\tvar ladd = opener.location.href;\n");
  // Today's browsers give the address percent-encoded, so a Japanese base name would not be
  // found; an address that does not decode is searched as it is.
  out.Write("\t\ttry{\n\t\t\tladd = decodeURIComponent(ladd);\n\t\t}catch(e){\n\t\t}\n");
  // sp lands just after the last occurrence of the base name, which is the one in the file name.
  // In ".../novel/novel12.htm", str becomes "12".
  out.Write("\t\tvar sp = ladd.lastIndexOf(terget, ladd.length);\n");
  out.Write("\t\tsp += terget.length;\n");
  out.Write("\t\tvar ep = ladd.lastIndexOf(\".\", ladd.length);\n");
  out.Write("\t\tvar str = ladd.substring(sp,ep);\n");
  // A version file such as "noveli12.htm" gives "i12". Only a letter at the very start is dropped,
  // which leaves "12".
  out.Write("\t\tif(str.indexOf('i') == 0 || str.indexOf('n') == 0 || str.indexOf('s') == 0){\n");
  out.Write("\t\t\tstr = ladd.substring(sp+1,ep);\n\t\t}\n");
  // Parsed, not evaluated: an address the reader was led to must not run as script here.
  out.Write(
      "\t\tvar num = parseInt(str, 10);\n\t\tif(!isNaN(num)){\n\t\t\tpage = num;\n\t\t}\n\t}\n}\n");

  // Top and End do not depend on the current page, so they skip GetPage.
  out.Write("function PageTop(){\n\tpage = MIM;\n\tPageSet();\n}\n");
  out.Write("function PageBack(){\n\tGetPage();\n\tpage -= 1;\n\tPageSet();\n}\n");
  out.Write("function PageNext(){\n\tGetPage();\n\tpage += 1;\n\tPageSet();\n}\n");
  out.Write("function PageEnd(){\n\tpage = MAX;\n\tPageSet();\n}\n");
  out.Write("function PageReload(){\n\tGetPage();\n\tPageSet();\n}\n");
  out.Write("function Close(){\n");
  // Closes the reading window first, if it is still open, and then this window.
  out.Write("\tif(!(opener.closed)){\n\t\topener.close();\n\t}\n");
  out.Write("\twindow.close();\n}\n");
  out.Write("function PageJump(jp){\n");
  // An empty field or non-numeric text gives NaN, and NaN fails both comparisons. Out-of-range
  // numbers are ignored rather than clamped: with MAX 20, typing 25 does nothing.
  out.Write("\tvar wp = parseInt(jp, 10);\n");
  out.Write("\tif(wp >= MIM && wp <= MAX){\n\t\tpage = wp;\n\t\tPageSet();\n\t}\n}\n");
  out.Write(kScriptEnd);
}

// "<a href="javascript:Function()">"
void WriteScriptLink(std::string_view function, OutputStream& out) {
  out.Write("<a href=\"javascript:");
  out.Write(function);
  out.Write("\">");
}

void WriteJumpForm(OutputStream& out) {
  out.Write("<form name=\"JPAGE\">\n");
  out.Write("PAGE\x90\x94:<input type=\"text\" size=\"5\" name=\"jp\">\n");  // PAGE数:
  // Passes the value of the form's text field named jp.
  out.Write("<input type=\"button\" value=\"JUMP\" OnClick=\"javascript:PageJump(jp.value)\">\n");
  out.Write("</form>\n");
}

// The image folder "tool" beside this page holds the copies of the tool folder's images.
void WriteImage(std::string_view image, std::string_view size, OutputStream& out) {
  // Also closes the link opened by WriteScriptLink and its table cell, so every call must follow a
  // WriteScriptLink.
  out.Write("<img src=\"./tool/");
  out.Write(image);
  out.Write("\" ");
  out.Write(size);
  out.Write("></a></td>");
}

// From the last page at the left to the first at the right, as vertical pages run.
void WriteImageButtons(OutputStream& out) {
  constexpr std::string_view kSquare = "width=30 height=30";
  out.Write("<center>\n");
  WriteJumpForm(out);
  out.Write("<table><tr><td>\n");
  struct Button {
    std::string_view function;
    std::string_view image;
    std::string_view next;
  };
  // Each entry's next text opens the cell for the following entry, so the four buttons sit side by
  // side in one row.
  const Button buttons[] = {
      {"PageEnd()", kEndImage, "<td>\n"},
      {"PageNext()", kNextImage, "<td>\n"},
      {"PageBack()", kBackImage, "<TD>\n"},
      {"PageTop()", kTopImage, "<td>\n"},
  };
  for (const Button& button : buttons) {
    WriteScriptLink(button.function, out);
    WriteImage(button.image, kSquare, out);
    out.Write(button.next);
  }
  // Second row: Reload in one cell, then Close spanning three columns with its wider image.
  out.Write("</tr><tr><td>\n");
  WriteScriptLink("PageReload()", out);
  WriteImage(kReloadImage, kSquare, out);
  out.Write("\n<td colspan=3>");
  WriteScriptLink("Close()", out);
  WriteImage(kCloseImage, "width=100 height=30", out);
  out.Write("\n</tr></table>\n</center>\n");
}

void WriteTextButtons(OutputStream& out) {
  out.Write("<BR>\n<center>\n");
  WriteJumpForm(out);
  // Uses the same order, End to Top, as the image buttons.
  const std::string_view buttons[][2] = {
      {"PageEnd()", "End"}, {"PageNext()", "Next"}, {"PageBack()", "Back"}, {"PageTop()", "Top"}};
  for (const auto& button : buttons) {
    WriteScriptLink(button[0], out);
    out.Write(button[1]);
    out.Write("</a>\n");
  }
  out.Write("<br>\n<A href=\"javascript:PageReload()\">Reload</a>\n");
  WriteScriptLink("Close()", out);
  out.Write("\x8FI\x97\xB9</a>\n</center>\n");  // 終了
}

}  // namespace

void WriteTargetVariable(const TConversionJob& job, OutputStream& out) {
  out.Write("var terget = \"");
  out.Write(job.BaseName.view());
  out.Write("\";\n");
}

WriterResult WritePageControlWindow(const TFormatSettings& settings, TConversionJob& job,
                                    std::string_view outputPath) {
  const std::string name = InsertBeforeExtension(outputPath, 'p');
  OutputStream out;
  // If the window's page cannot be opened, nothing is written to it.
  if (OpenWriterOutput(out, name, job) != kWriterSuccess) return kOutputCannotOpen;
  out.Write(kHeadStart);
  out.Write("PageControl");
  out.Write(kTitleEnd);
  out.Write(kGeneratorMeta);
  out.Write(kContentTypeMeta);
  // The script sits in the head, so every function exists before any button in the body can call
  // it.
  WriteScript(settings, job, out);
  // Receives the window's own name, not outputPath, so paths it works out relate to this page.
  WriteHeadEndAndBodyTag(settings, job, name, out);
  if (settings.PageWindowImages) {
    WriteImageButtons(out);
  } else {
    WriteTextButtons(out);
  }
  out.Write(kBodyEnd);
  out.Write(kHtmlEnd);
  // A failed close reports 3 with this window's name.
  return CloseWriterOutput(out, name, job);
}

}  // namespace zelvane
