/*
 * Writes the settings-driven parts of a page around its text: the body tag, the title blocks with
 * their rule, the link blocks and the document end. The body tag takes its background from
 * job.RelativeBackgroundPath, not from the setting, so FillRelativeBackground has to run before
 * WriteBodyTag. WriteHeadEndAndBodyTag keeps that order. Link targets are made relative per
 * document from a copy, so the settings keep the paths as the user entered them.
 */
#include "classic/document/document_body.h"

#include "classic/document/document_pieces.h"
#include "core/text_utils.h"

namespace zelvane {
namespace {

// Align 2 right, 1 centre, anything else no alignment element.
void WriteAlignmentStart(int align, OutputStream& out) {
  if (align == 2) {
    out.Write("<div align=\"right\">");
  } else if (align == 1) {
    out.Write("<center>");
  }
}

// Give this the same align as WriteAlignmentStart so the closing tag matches the opening one. Any
// value other than 1 or 2 writes nothing on either side.
void WriteAlignmentEnd(int align, OutputStream& out) {
  if (align == 2) {
    out.Write("</div>");
  } else if (align == 1) {
    out.Write("</center>");
  }
}

}  // namespace

void WriteWindowsFontEndScript(OutputStream& out) {
  out.Write(kScriptStart);
  out.Write(kIfWindows);
  out.Write("\tdocument.write(\"</font>\")\n");
  out.Write(kBlockEnd);
  out.Write(kScriptEnd);
}

void WriteHeadEndAndBodyTag(const TFormatSettings& settings, TConversionJob& job,
                            std::string_view pageName, OutputStream& out) {
  out.Write(kHeadEnd);
  // This comes first because WriteBodyTag reads the job's relative path, not BackgroundImage.
  FillRelativeBackground(settings, job, pageName);
  WriteBodyTag(settings, job, out);
}

void FillRelativeBackground(const TFormatSettings& settings, TConversionJob& job,
                            std::string_view pageName) {
  // The setting is copied first, so MakeRelativeLink rewrites only the job's copy and
  // BackgroundImage stays as entered for the next page.
  job.RelativeBackgroundPath = settings.BackgroundImage;
  MakeRelativeLink(pageName, job.RelativeBackgroundPath);
}

void WriteBodyTag(const TFormatSettings& settings, const TConversionJob& job, OutputStream& out) {
  out.Write("<body text=\"");
  out.Write(settings.TextColor.view());
  out.Write("\" bgcolor=\"");
  out.Write(settings.BgColor.view());
  out.Write("\" link=\"");
  out.Write(settings.LinkColor.view());
  out.Write("\" alink=\"");
  out.Write(settings.ALinkColor.view());
  out.Write("\" vlink=\"");
  out.Write(settings.VLinkColor.view());
  // The test is on the setting, not the relative path: an empty BackgroundImage leaves the
  // background attribute out entirely.
  if (!settings.BackgroundImage.empty()) {
    out.Write("\" background=\"");
    out.Write(job.RelativeBackgroundPath.view());
  }
  out.Write("\">\n");
}

void WriteStyledText(const TTextStyle& style, OutputStream& out) {
  WriteAlignmentStart(style.Align, out);
  WriteStyledFontStart(style, out);
  out.Write("\">\n");
  WriteBoldItalicStart(style, out);
  out.Write(style.Text.view());
  WriteBoldItalicEnd(style, out);
  out.Write(kLineBreak);
  out.Write("</font>");
  WriteAlignmentEnd(style.Align, out);
  out.Write("\n");
}

void WriteTitleBlocks(const TFormatSettings& settings, OutputStream& out) {
  bool anyTitle = false;
  for (const TTextStyle* title : {&settings.MainTitle, &settings.SubTitle, &settings.SubTitle2}) {
    if (title->Text.empty()) continue;
    WriteStyledText(*title, out);
    anyTitle = true;
  }
  // The rule follows only when at least one title was written. RuleAlign 2 gives right and 0 gives
  // left; any other value, such as 1, passes an empty attribute, so the rule carries no align.
  if (!anyTitle || settings.RuleLength == 0) return;
  std::string_view align;
  if (settings.RuleAlign == 2) {
    align = kAlignRightAttribute;
  } else if (settings.RuleAlign == 0) {
    align = kAlignLeftAttribute;
  }
  WriteRule(settings.RuleLength, align, out);
}

void WriteLink(const TTextStyle& style, const FixedText<256>& target, const TConversionJob& job,
               OutputStream& out) {
  // The setting keeps the path as entered; each document gets its own relative form.
  FixedText<256> href = target;
  MakeRelativeLink(job.OutputPath.view(), href);
  out.Write(kFontSizeStart);
  out.WriteNumber(style.Size);
  if (!style.Font.empty()) {
    out.Write(" face=\"");
    out.Write(style.Font.view());
    out.Write("\"");
  }
  out.Write(">\n");
  WriteBoldItalicStart(style, out);
  out.Write("<a href=\"");
  out.Write(href.view());
  out.Write("\">");
  out.Write(style.Text.view());
  out.Write("</a>");
  WriteBoldItalicEnd(style, out);
  out.Write("</font>");
}

void WriteLinkBlocks(const TFormatSettings& settings, const TConversionJob& job, int linkSet,
                     OutputStream& out) {
  // Both links share one alignment block only when both are requested and their Align values are
  // equal. In that case Link2 is written inside Link1's block and the separate Link2 branch below
  // is skipped.
  const bool shared = linkSet == (kLink1 | kLink2) && settings.Link1.Align == settings.Link2.Align;
  if ((linkSet & kLink1) != 0) {
    WriteAlignmentStart(settings.Link1.Align, out);
    WriteLink(settings.Link1, settings.Link1Target, job, out);
    if (shared) {
      // Without LinkBreak the two links share a line, apart by "　" (a full-width space).
      out.Write(settings.LinkBreak != 0 ? std::string_view("<br><br>\n")
                                        : std::string_view("\x81@\n"));
      WriteLink(settings.Link2, settings.Link2Target, job, out);
    }
    WriteAlignmentEnd(settings.Link1.Align, out);
    out.Write("\n");
  }
  if ((linkSet & kLink2) != 0 && !shared) {
    WriteAlignmentStart(settings.Link2.Align, out);
    WriteLink(settings.Link2, settings.Link2Target, job, out);
    WriteAlignmentEnd(settings.Link2.Align, out);
    out.Write("\n");
  }
}

void WriteDocumentEnd(const TFormatSettings& settings, const TConversionJob& job,
                      TDocumentKind kind, OutputStream& out) {
  if (kind == dkStandard || kind == dkHorizontal) WriteWindowsFontEndScript(out);
  // Place 1 picks the link set for the end of the document; WriteDocumentStart uses place 0. A
  // result of 0 means no links.
  const int endLinks = LinksAtPlace(settings, 1);
  if (endLinks != 0) WriteLinkBlocks(settings, job, endLinks, out);
  if (!settings.TopLinkText.empty()) {
    // "#Top" points at the anchor that WriteDocumentStart writes when TopLinkText is set.
    out.Write(kSmallRightLinkStart);
    out.Write("#Top");
    WriteSmallRightLinkEnd(settings.TopLinkText.view(), out);
  }
  out.Write(kBodyEnd);
  out.Write(kHtmlEnd);
}

}  // namespace zelvane
