/*
 * Writes the HTML page around the modern edition's text in two calls: WriteModernDocumentStart
 * before the text and WriteModernDocumentEnd after it, both read from the same settings. The start
 * writes the head with the page title and style sheets, the links placed at the start, then either
 * the title block from the options or the settings' title lines, and opens main. Style rules are
 * written only for the titles, links, rules and afterword the page holds, and settingsTitles is
 * false exactly when a title block replaces the title lines. The end closes main and adds the
 * afterword, end links, top link and reading script.
 */
#include "modern/html/modern_document.h"

#include <algorithm>
#include <array>

#include "core/text_utils.h"
#include "input/import.h"
#include "modern/html/html_text.h"
#include "modern/html/modern_pieces.h"
#include "modern/html/modern_text_writer.h"
#include "platform/shift_jis_bytes.h"

namespace zelvane {
namespace {

constexpr std::array<std::string_view, 3> kAlignClasses = {"align-start", "align-center",
                                                           "align-end"};
// A rule's place along the column: Align 0 at its start (the top), 1 centred, 2 at its end.
constexpr std::array<std::string_view, 3> kRuleMargins = {"0 auto", "auto", "auto 0"};

// Align is clamped before indexing, so 7 gives "align-end" and -3 gives "align-start".
std::string_view AlignClass(int align) {
  return kAlignClasses[static_cast<std::size_t>(std::clamp(align, 0, 2))];
}

// ---- The style sheet the settings make -------------------------------------------------------

void WriteColor(std::string_view property, const ColorText& color, OutputStream& out) {
  // A colour that is not "#" plus 3 or 6 hex digits writes nothing at all, not even the property,
  // so the browser's own value stays.
  if (!IsHexColor(color.view())) return;
  out.Write(property);
  out.Write(color.view());
  out.Write(";");
}

// The faces a style names (comma-separated), each as a CSS string, then the body families.
void WriteFontFamily(const FixedText<256>& faces, std::string_view bodyFamilies,
                     OutputStream& out) {
  out.Write("font-family:");
  // Faces are converted from Shift-JIS, split at commas and trimmed of spaces, and empty ones are
  // skipped: "A, ,B " gives "A", "B", then the body families.
  const std::string utf8 = SettingsTextUtf8(faces.view());
  std::string_view rest = utf8;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view face = rest.substr(0, comma);
    // Without a comma the whole rest is the last face, and rest becomes empty to end the loop.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!face.empty() && face.front() == ' ') face.remove_prefix(1);
    while (!face.empty() && face.back() == ' ') face.remove_suffix(1);
    if (face.empty()) continue;
    // Each face is a quoted CSS string, so a face name cannot close the declaration or the style
    // sheet.
    WriteCssString(face, out);
    out.Write(", ");
  }
  out.Write(bodyFamilies);
  out.Write(";");
}

// selector{font-size, weight, style, [colour], [faces]}
void WriteTextStyleRule(std::string_view selector, const TTextStyle& style,
                        std::string_view bodyFamilies, bool withColor, OutputStream& out) {
  out.Write(selector);
  out.Write("{font-size:");
  // Size is clamped to 1 to 7 and indexes the keywords from 0: Size 3 takes the third keyword, 0
  // the first, 9 the seventh.
  out.Write(kFontSizeKeywords[static_cast<std::size_t>(std::clamp(style.Size, 1, 7) - 1)]);
  out.Write(style.Bold != 0 ? ";font-weight:bold;" : ";font-weight:normal;");
  out.Write(style.Italic != 0 ? "font-style:italic;" : "font-style:normal;");
  if (withColor) WriteColor("color:", style.Color, out);
  // Without faces the style names no family and inherits the body's.
  if (!style.Font.empty()) WriteFontFamily(style.Font, bodyFamilies, out);
  out.Write("}\n");
}

void WriteRuleRule(std::string_view selector, int length, int align, OutputStream& out) {
  out.Write(selector);
  out.Write("{inline-size:");
  // The length is a percentage of the column, clamped to 0 to 100.
  out.WriteNumber(std::clamp(length, 0, 100));
  out.Write("%;margin-inline:");
  out.Write(kRuleMargins[static_cast<std::size_t>(std::clamp(align, 0, 2))]);
  out.Write("}\n");
}

// A link target, or an image, as the page reaches it: absolute paths made relative to the page.
std::string PageRelativeUtf8(std::string_view pageName, const FixedText<256>& target) {
  // MakeRelativeLink changes its argument, so it works on a copy and the settings stay as they
  // are.
  FixedText<256> relative = target;
  MakeRelativeLink(pageName, relative);
  return SettingsTextUtf8(relative.view());
}

// settingsTitles: the settings' title lines are on the page (no title block stands for them).
void WriteSettingsStyleSheet(const TFormatSettings& settings, std::string_view pageName,
                             std::string_view bodyFamilies, bool settingsTitles,
                             OutputStream& out) {
  out.Write("body{");
  // The font size is set only when FontSizeMode is nonzero, and the pixels are clamped to 1 to
  // 200.
  if (settings.FontSizeMode != 0) {
    out.Write("font-size:");
    out.WriteNumber(std::clamp(settings.FontSizePx, 1, 200));
    out.Write("px;");
  }
  // The space between columns: an em, so that furigana (half an em) leave as much clear before
  // the next column, which long columns need to keep the eye in its own; and a quarter em more
  // for each step of ColumnGap.
  const int lineHeight = 200 + 25 * std::clamp(settings.ColumnGap, 0, 40);
  // lineHeight is in hundredths and written with two decimals: ColumnGap 0 gives 200, "2.00"; 3
  // gives 275, "2.75"; the clamp to 40 caps it at 1200, "12.00".
  out.Write("line-height:");
  out.WriteNumber(lineHeight / 100);
  out.Write(".");
  out.WriteNumber(lineHeight % 100 / 10);
  out.WriteNumber(lineHeight % 10);
  out.Write(";");
  // Columns are as long as the window is high. CharsPerLine caps them only when it is not the
  // built-in default: a value that differs is the user's choice, while the default, which the
  // desktop program saves with every other field, would hold a tall window to 15 characters.
  if (settings.CharsPerLine != DefaultFormatSettings().CharsPerLine) {
    out.Write("max-inline-size:");
    // A chosen CharsPerLine is clamped to 1 to 1000 em.
    out.WriteNumber(std::clamp(settings.CharsPerLine, 1, 1000));
    out.Write("em;");
  }
  out.Write("font-family:");
  out.Write(bodyFamilies);
  out.Write(";");
  WriteColor("color:", settings.TextColor, out);
  WriteColor("background-color:", settings.BgColor, out);
  if (!settings.BackgroundImage.empty()) {
    // The image is made relative to the page and written only when its scheme is allowed; as a CSS
    // string inside url() its quotes cannot end the value.
    const std::string image = PageRelativeUtf8(pageName, settings.BackgroundImage);
    if (IsAllowedLink(image)) {
      out.Write("background-image:url(");
      WriteCssString(image, out);
      out.Write(");");
    }
  }
  out.Write("}\n");
  const std::pair<std::string_view, const ColorText*> linkColors[] = {
      {"a:link{", &settings.LinkColor},
      {"a:visited{", &settings.VLinkColor},
      {"a:active{", &settings.ALinkColor}};
  for (const auto& [selector, color] : linkColors) {
    // The colour is checked before the selector is written, so an invalid colour leaves no empty
    // rule behind.
    if (!IsHexColor(color->view())) continue;
    out.Write(selector);
    WriteColor("color:", *color, out);
    out.Write("}\n");
  }
  // Rules only for what the page holds.
  const std::pair<std::string_view, const TTextStyle*> titles[] = {
      {".main-title", &settings.MainTitle},
      {".subtitle", &settings.SubTitle},
      {".subtitle-2", &settings.SubTitle2}};
  for (const auto& [selector, title] : titles) {
    // Title rules appear only when the settings' title lines are on the page and that title has
    // text.
    if (settingsTitles && !title->Text.empty()) {
      WriteTextStyleRule(selector, *title, bodyFamilies, true, out);
    }
  }
  if (settingsTitles && !HasNoTitle(settings) && settings.RuleLength != 0) {
    WriteRuleRule(".title-rule", settings.RuleLength, settings.RuleAlign, out);
  }
  // Both places are merged, so each link's rule is written once even when it stands at both; false
  // leaves its colour to the a:link, a:visited and a:active rules.
  const int links = LinksAtPlace(settings, 0) | LinksAtPlace(settings, 1);
  if ((links & kLink1) != 0) {
    WriteTextStyleRule(".link-1", settings.Link1, bodyFamilies, false, out);
  }
  if ((links & kLink2) != 0) {
    WriteTextStyleRule(".link-2", settings.Link2, bodyFamilies, false, out);
  }
  // Without afterword text neither the afterword's style nor its rule is written.
  if (settings.Afterword.Text.empty()) return;
  WriteTextStyleRule(".afterword", settings.Afterword, bodyFamilies, true, out);
  // An indented afterword stands in from the column's start, its rule centred (Align 1).
  const bool indented = settings.Afterword.Align != 0;
  // Any nonzero Align counts as indented: the afterword then stands in by 2em and its rule is
  // centred, otherwise the rule sits at the start.
  if (indented) out.Write(".afterword{padding-inline-start:2em}\n");
  if (settings.AfterwordRuleLength != 0) {
    WriteRuleRule(".afterword-rule", settings.AfterwordRuleLength, indented ? 1 : 0, out);
  }
}

// ---- Blocks around the text ----------------------------------------------------------------

void WriteClassStart(std::string_view tag, std::string_view firstClass,
                     std::string_view secondClass, OutputStream& out) {
  // Tag and classes are written as given, so callers pass only fixed names.
  out.Write("<");
  out.Write(tag);
  out.Write(" class=\"");
  out.Write(firstClass);
  if (!secondClass.empty()) {
    out.Write(" ");
    out.Write(secondClass);
  }
  out.Write("\">");
}

// The header opens at the first title with text, so it is written once and never when all three
// are empty; the rule follows only when at least one title was written.
void WriteModernTitleBlocks(const TFormatSettings& settings, OutputStream& out) {
  const struct {
    const TTextStyle* style;
    std::string_view tag;
    std::string_view name;
  } titles[] = {{&settings.MainTitle, "h1", "main-title"},
                {&settings.SubTitle, "p", "subtitle"},
                {&settings.SubTitle2, "p", "subtitle-2"}};
  bool anyTitle = false;
  for (const auto& title : titles) {
    if (title.style->Text.empty()) continue;
    if (!anyTitle) out.Write(kHeaderStart);
    anyTitle = true;
    WriteClassStart(title.tag, title.name, AlignClass(title.style->Align), out);
    WriteSettingsText(title.style->Text.view(), out);
    out.Write("</");
    out.Write(title.tag);
    out.Write(">\n");
  }
  if (!anyTitle) return;
  if (settings.RuleLength != 0) out.Write("<hr class=\"title-rule\">\n");
  out.Write(kHeaderEnd);
}

// A subtitle or translator alone makes no title block.
bool HasTitleBlock(const ModernEditionOptions& options) {
  return !options.title.empty() || !options.author.empty();
}

// The title the page and its title block show.
std::string PageTitle(const TFormatSettings& settings, const TConversionJob& job,
                      const ModernEditionOptions& options) {
  return options.title.empty() ? ModernPageTitle(settings, job) : options.title;
}

// The options' texts are UTF-8 already, so they are only escaped, not converted from Shift-JIS.
void WriteTitleBlock(std::string_view title, const ModernEditionOptions& options,
                     OutputStream& out) {
  out.Write(kTitleBlockStart);
  out.Write(kTitleBlockTitleStart);
  WriteEscapedHtml(title, out);
  out.Write(kTitleBlockTitleEnd);
  const struct {
    std::string_view start;
    const std::string& text;
  } lines[] = {{kTitleBlockSubtitleStart, options.subtitle},
               {kTitleBlockAuthorStart, options.author},
               {kTitleBlockTranslatorStart, options.translator}};
  for (const auto& line : lines) {
    if (line.text.empty()) continue;
    out.Write(line.start);
    WriteEscapedHtml(line.text, out);
    out.Write(kTitleBlockAuthorEnd);
  }
  out.Write(kHeaderEnd);
}

// One link: an anchor when its target is allowed, else its text alone.
void WriteModernLink(const TTextStyle& style, const FixedText<256>& target, std::string_view name,
                     std::string_view pageName, OutputStream& out) {
  // The target is made page-relative and converted before the check; a refused one such as
  // "javascript:x" becomes a span with the same class and text but no href.
  const std::string href = PageRelativeUtf8(pageName, target);
  const bool allowed = IsAllowedLink(href);
  out.Write(allowed ? "<a class=\"" : "<span class=\"");
  out.Write(name);
  if (allowed) {
    out.Write("\" href=\"");
    // The href is escaped so a quote in it cannot end the attribute.
    WriteEscapedHtml(href, out);
  }
  out.Write("\">");
  WriteSettingsText(style.Text.view(), out);
  out.Write(allowed ? "</a>" : "</span>");
}

// The links placed at place (0 start, 1 end): one paragraph when both share an alignment.
void WriteModernLinkBlocks(const TFormatSettings& settings, int place, std::string_view pageName,
                           OutputStream& out) {
  const int links = LinksAtPlace(settings, place);
  if (links == 0) return;
  out.Write("<div class=\"links\">\n");
  // Both links share one paragraph, aligned as Link1, only when both stand at this place and have
  // the same Align.
  const bool shared = links == (kLink1 | kLink2) && settings.Link1.Align == settings.Link2.Align;
  if ((links & kLink1) != 0) {
    WriteClassStart("p", AlignClass(settings.Link1.Align), {}, out);
    WriteModernLink(settings.Link1, settings.Link1Target, "link-1", pageName, out);
    if (shared) {
      // Without LinkBreak the two share a line, apart by a full-width space.
      out.Write(settings.LinkBreak != 0 ? kLineBreakTag : std::string_view("\xE3\x80\x80"));
      WriteModernLink(settings.Link2, settings.Link2Target, "link-2", pageName, out);
    }
    out.Write(kParagraphEnd);
  }
  // Link2 gets its own paragraph when it stands alone here or its alignment differs from Link1's.
  if ((links & kLink2) != 0 && !shared) {
    WriteClassStart("p", AlignClass(settings.Link2.Align), {}, out);
    WriteModernLink(settings.Link2, settings.Link2Target, "link-2", pageName, out);
    out.Write(kParagraphEnd);
  }
  out.Write("</div>\n");
}

WriterResult WriteAfterwordBlock(const TFormatSettings& settings, OutputStream& out) {
  InputStream input;
  // Afterword.Text names the afterword file; when it cannot be opened no aside is written, and the
  // caller still finishes the page.
  if (!OpenPlainShiftJisText(settings.Afterword.Text.view(), input)) return kAfterwordNotWritten;
  out.Write(kAsideStart);
  if (settings.AfterwordRuleLength != 0) out.Write("<hr class=\"afterword-rule\">\n");
  // A separate text writer reads the afterword into the same stream, and its Finish closes its
  // last line before the aside ends.
  ModernTextWriter writer(out);
  ReadPlainShiftJisText(input, writer);
  writer.Finish();
  out.Write(kAsideEnd);
  return kWriterSuccess;
}

// The browser title as the request gave it: EscapeTitle undone.
std::string UnescapedTitle(std::string_view escaped) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"<BR>", '\n'}};
  std::string title;
  for (std::size_t i = 0; i < escaped.size();) {
    const auto c = static_cast<unsigned char>(escaped[i]);
    // A Shift-JIS lead byte is copied with the byte after it, so that trail byte is never read as
    // the start of an entity; a lead byte at the very end is copied alone.
    if (IsShiftJisLeadByte(c) && i + 1 < escaped.size()) {
      title.append(escaped.substr(i, 2));
      i += 2;
      continue;
    }
    bool entity = false;
    for (const auto& [text, character] : kEntities) {
      if (escaped.substr(i, text.size()) == text) {
        title.push_back(character);
        i += text.size();
        entity = true;
        break;
      }
    }
    // Text matching no entity is kept as it is, so "&#39;" stays unchanged.
    if (!entity) title.push_back(escaped[i++]);
  }
  return title;
}

}  // namespace

std::string ModernPageTitle(const TFormatSettings& settings, const TConversionJob& job) {
  // The unescaped title is still Shift-JIS, like the main title and base name it falls back to;
  // all three are converted together afterwards.
  std::string sjis = UnescapedTitle(job.EscapedTitle.view());
  if (sjis.empty()) sjis = std::string(settings.MainTitle.Text.view());
  if (sjis.empty()) sjis = std::string(job.BaseName.view());
  std::string title = SettingsTextUtf8(sjis);
  // Replacing bytes is enough, since no UTF-8 multi-byte sequence holds 0x0A or 0x0D; "A<BR>B"
  // ends as "A B".
  for (char& c : title) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return title;
}

std::string_view ModernBodyFamilies(int bodyFont, bool bodyFontChosen) {
  // Gothic only for a chosen 0; every other value, and an unchosen 0, gives mincho.
  return bodyFont == 0 && bodyFontChosen ? kGothicFamilies : kMinchoFamilies;
}

void WriteModernDocumentStart(const TFormatSettings& settings, const TConversionJob& job,
                              std::string_view pageName, const ModernEditionOptions& options,
                              OutputStream& out) {
  // One title serves both the head's title element and the title block.
  const std::string title = PageTitle(settings, job, options);
  const bool titleBlock = HasTitleBlock(options);
  out.Write(kModernHeadStart);
  WriteEscapedHtml(title, out);
  out.Write(kModernTitleEnd);
  out.Write(kModernStyleSheet);
  out.Write(kNoteStyleSheet);
  if (titleBlock) out.Write(kTitleBlockStyleSheet);
  // With a title block the settings' title lines are left out, so their rules are not written
  // either.
  WriteSettingsStyleSheet(settings, pageName,
                          ModernBodyFamilies(settings.BodyFont, options.bodyFontChosen),
                          !titleBlock, out);
  out.Write(kModernHeadEnd);
  WriteModernLinkBlocks(settings, 0, pageName, out);
  if (titleBlock) {
    WriteTitleBlock(title, options, out);
  } else {
    WriteModernTitleBlocks(settings, out);
  }
  out.Write(kMainStart);
}

WriterResult WriteModernDocumentEnd(const TFormatSettings& settings, std::string_view pageName,
                                    OutputStream& out) {
  out.Write(kMainEnd);
  WriterResult result = kWriterSuccess;
  // A failed afterword is only remembered: the end links, top link and script are still written,
  // and the failure is returned.
  if (!settings.Afterword.Text.empty()) result = WriteAfterwordBlock(settings, out);
  WriteModernLinkBlocks(settings, 1, pageName, out);
  if (!settings.TopLinkText.empty()) {
    // The href is the fixed "#top"; only the link's text comes from the settings.
    out.Write("<p class=\"top-link align-end\"><a href=\"#top\">");
    WriteSettingsText(settings.TopLinkText.view(), out);
    out.Write("</a></p>\n");
  }
  out.Write(kReadingScript);
  out.Write(kModernDocumentEnd);
  return result;
}

}  // namespace zelvane
