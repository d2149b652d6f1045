#pragma once
// Pieces and names that the pages of page-split mode share: the full-height table that centres a
// page, the body font tag, the JavaScript 1.2 script start, and the names of the page folder's
// files.
#include <string>
#include <string_view>

#include "classic/document/document_head.h"
#include "core/conversion_job.h"
#include "core/editions.h"
#include "platform/streams.h"

namespace zelvane {

inline constexpr std::string_view kFullPageTableStart =
    "<table width=\"100%\" height=\"100%\"><tr><td align=\"center\">\n";
inline constexpr std::string_view kFullPageTableEnd = "</td></tr></table>\n";
inline constexpr std::string_view kScript12Start = "<script language=\"JavaScript1.2\">\n<!--\n";
// The window the dispatch page opens for reading. Its pages show links of their own for turning
// when a page is read in any other window, which has no page-control window beside it.
inline constexpr std::string_view kReadingWindowName = "Fwindow";

// Pieces of the dispatch pages and the script library.
// 振り分け</title>\n: the dispatch pages' title follows the browser title directly.
inline constexpr std::string_view kDispatchTitleEnd = "\x90U\x82\xE8\x95\xAA\x82\xAF</title>\n";
inline constexpr std::string_view kRefreshEnd = "\">\n";
// ">ここ</a>をクリックして下さい<br>\n
inline constexpr std::string_view kManualLinkEnd =
    "\">\x82\xB1\x82\xB1</a>\x82\xF0\x83N\x83\x8A\x83"
    "b\x83N\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2"
    "<br>\n";
inline constexpr std::string_view kIfWindowsSpaced =
    "if(navigator.appVersion.indexOf(\"Win\") != -1 ){\n";
inline constexpr std::string_view kIfOperaTest =
    "if(navigator.userAgent.indexOf(\"Ope\") != -1){\n";

// A page file's name without folder: BaseName, the version letter ("" for the page file itself,
// "s", "i" or "n"), the page number, Extension. PageBareName(job, "i", 3) == "noveli3.htm"
inline std::string PageBareName(const TConversionJob& job, std::string_view letter, int page) {
  std::string name(job.BaseName.view());
  name.append(letter);
  name.append(std::to_string(page));
  name.append(job.Extension.view());
  return name;
}

// The same inside the page folder: "/out/novel/noveli3.htm".
inline std::string PageFileName(const TConversionJob& job, std::string_view letter, int page) {
  return PageFolderName(job) + PageBareName(job, letter, page);
}

// A name for FailedName, cut to the field when a page name outgrew it.

}  // namespace zelvane
