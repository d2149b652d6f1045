#pragma once
// The user's decorations in every page: body tag, title blocks and rule, external links, the
// top link and the document end. Setting texts are written as stored, without escaping.
#include "classic/document/document_head.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/streams.h"

namespace zelvane {

// "<body text=... bgcolor=... link=... alink=... vlink=... [background=...]>\n";
// the background is job.RelativeBackgroundPath, filled by the caller.
void WriteBodyTag(const TFormatSettings& settings, const TConversionJob& job, OutputStream& out);

// RelativeBackgroundPath: BackgroundImage made relative to the page name that is about to be
// written, as every page writer does right before its body tag.
void FillRelativeBackground(const TFormatSettings& settings, TConversionJob& job,
                            std::string_view pageName);
// "</head>", then the body tag with the background made relative to pageName.
void WriteHeadEndAndBodyTag(const TFormatSettings& settings, TConversionJob& job,
                            std::string_view pageName, OutputStream& out);
// The non-empty title blocks, then the title rule when at least one was written.
void WriteTitleBlocks(const TFormatSettings& settings, OutputStream& out);
void WriteStyledText(const TTextStyle& style, OutputStream& out);
// The links of linkSet (kLink1 | kLink2), sharing one block when both have the same alignment.
void WriteLinkBlocks(const TFormatSettings& settings, const TConversionJob& job, int linkSet,
                     OutputStream& out);
// One font element holding one anchor; an absolute target is made relative to job.OutputPath.
void WriteLink(const TTextStyle& style, const FixedText<256>& target, const TConversionJob& job,
               OutputStream& out);
// The script that closes the Windows font face of the document start (also ends afterword pages).
void WriteWindowsFontEndScript(OutputStream& out);
// The closing font script (standard, horizontal), end links, top link, "</body>" and "</html>".
void WriteDocumentEnd(const TFormatSettings& settings, const TConversionJob& job,
                      TDocumentKind kind, OutputStream& out);

}  // namespace zelvane
