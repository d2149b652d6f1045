#pragma once
// Template pieces that several writers put into their pages, each spelt here once, and the tiny
// writers that combine them.
#include <string_view>

#include "core/format_settings.h"
#include "platform/streams.h"

namespace zelvane {

inline constexpr std::string_view kScriptStart = "<script language=\"JavaScript\">\n<!--\n";
inline constexpr std::string_view kScriptEnd = "//-->\n</script>\n";
inline constexpr std::string_view kIfWindows = "if(navigator.appVersion.indexOf(\"Win\") != -1){\n";
inline constexpr std::string_view kIfMacintosh =
    "if(navigator.appVersion.indexOf(\"Mac\") != -1){\n";
inline constexpr std::string_view kBlockEnd = "}\n";

inline constexpr std::string_view kLineFeed = "\n";
inline constexpr std::string_view kBreak = "<br>";
inline constexpr std::string_view kLineBreak = "<br>\n";
inline constexpr std::string_view kBlockquoteStart = "<blockquote>\n";
inline constexpr std::string_view kBlockquoteEnd = "</blockquote>\n";
inline constexpr std::string_view kFontSizeStart = "<font size=";
inline constexpr std::string_view kColorAttribute = " color=\"";
inline constexpr std::string_view kFaceAfterColor = "\" face=\"";
inline constexpr std::string_view kAlignLeftAttribute = " align=\"left\"";
inline constexpr std::string_view kAlignRightAttribute = " align=\"right\"";

// The frame of every page: head start, the two meta elements, head end, body end, html end.
inline constexpr std::string_view kHeadStart = "<html>\n<head>\n<title>";
inline constexpr std::string_view kTitleEnd = "</title>\n";
inline constexpr std::string_view kGeneratorMeta =
    "<meta name=\"GENERATOR\" content=\"Zelvane(by Orlimo)\">\n";
inline constexpr std::string_view kContentTypeMeta =
    "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=x-sjis\">\n";
inline constexpr std::string_view kHeadEnd = "</head>\n\n";
inline constexpr std::string_view kBodyEnd = "</body>\n\n";
inline constexpr std::string_view kHtmlEnd = "</html>\n";

// The preformatted block of a page in the standard and IE files.
inline constexpr std::string_view kPageBlockStart = "<center><pre><tt>";
inline constexpr std::string_view kPageBlockEnd = "</tt></pre></center>\n";
// Pieces of the NN file's layers: the centring around a page, the start of the preformatted
// block inside a layer, and its end.
inline constexpr std::string_view kNNCentreOpen = "<center>\n";
inline constexpr std::string_view kNNPreOpen = "<pre><center>\n";
inline constexpr std::string_view kNNPreClose = "</center></pre></div>\n";

// The small right-aligned link of the page links and the top link: this start, the target, then
// WriteSmallRightLinkEnd with the link text.
inline constexpr std::string_view kSmallRightLinkStart =
    "<div align=\"right\"><font size=2><a href=\"";
inline void WriteSmallRightLinkEnd(std::string_view text, OutputStream& out) {
  out.Write("\">");
  out.Write(text);
  out.Write("</a></font></div>\n");
}

// "<hr width=", length, "%", the alignment attribute (may be empty), ">\n".
inline void WriteRule(int length, std::string_view alignAttribute, OutputStream& out) {
  out.Write("<hr width=");
  out.WriteNumber(length);
  out.Write("%");
  out.Write(alignAttribute);
  out.Write(">\n");
}

// "<font size=N color="C" and, when the style names fonts, "" face="F"; the caller closes the
// attribute and the tag.
inline void WriteStyledFontStart(const TTextStyle& style, OutputStream& out) {
  out.Write(kFontSizeStart);
  out.WriteNumber(style.Size);
  out.Write(kColorAttribute);
  out.Write(style.Color.view());
  if (!style.Font.empty()) {
    out.Write(kFaceAfterColor);
    out.Write(style.Font.view());
  }
}

// "<b>" then "<i>" as the style asks, and the closing pair in reverse order.
inline void WriteBoldItalicStart(const TTextStyle& style, OutputStream& out) {
  if (style.Bold != 0) out.Write("<b>");
  if (style.Italic != 0) out.Write("<i>");
}
inline void WriteBoldItalicEnd(const TTextStyle& style, OutputStream& out) {
  if (style.Italic != 0) out.Write("</i>");
  if (style.Bold != 0) out.Write("</b>");
}

}  // namespace zelvane
