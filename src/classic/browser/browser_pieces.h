#pragma once
// Template pieces of the IE and NN files that the composer (NN texts) and the page emission share.
#include <string_view>

namespace zelvane {

// The classes of the IE style sheet and of the NN style-sheet script.
inline constexpr std::string_view kDivTx16 = "<div class=\"tx16\">";
inline constexpr std::string_view kDivRub6 = "<div class=\"rub6\">";

// The NN layers: each holds a table whose one cell centres its content.
inline constexpr std::string_view kTextLayerStart = "<layer Z-INDEX=\"1\">";
inline constexpr std::string_view kRubyLayerStart = "<ilayer Z-INDEX=\"2\">";
inline constexpr std::string_view kBaseLayerStart = "<ilayer Z-INDEX=\"3\">";
inline constexpr std::string_view kLayerTableStart =
    "<table width=\"100%\"><tr><td valign=\"middle\" align=\"center\">\n";
inline constexpr std::string_view kTextLayerEnd = "</td></tr></table></layer>\n";
inline constexpr std::string_view kInlineLayerEnd = "</td></tr></table></ilayer>\n";
// The start of the text block inside an NN page file's layer, after the body font tag.
inline constexpr std::string_view kPagedNNPreOpen = "<pre><tt><center>\n";
// Closes the "<center>\n" written before a page's text layer.
inline constexpr std::string_view kNNCentreClose = "</center>\n";

}  // namespace zelvane
