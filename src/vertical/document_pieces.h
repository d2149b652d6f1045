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

inline constexpr std::string_view kLineBreak = "<br>\n";
inline constexpr std::string_view kBlockquoteStart = "<blockquote>\n";
inline constexpr std::string_view kBlockquoteEnd = "</blockquote>\n";
inline constexpr std::string_view kFontSizeStart = "<font size=";
inline constexpr std::string_view kColorAttribute = " color=\"";
inline constexpr std::string_view kFaceAfterColor = "\" face=\"";
inline constexpr std::string_view kAlignLeftAttribute = " align=\"left\"";
inline constexpr std::string_view kAlignRightAttribute = " align=\"right\"";

// "<hr width=", length, "%", the alignment attribute (may be empty), ">\n".
inline void WriteRule(int length, std::string_view alignAttribute, OutputStream& out) {
  out.Write("<hr width=");
  out.WriteNumber(length);
  out.Write("%");
  out.Write(alignAttribute);
  out.Write(">\n");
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
