#pragma once
// The opening sequence every one-file document shares: head with its style sheet or scripts,
// body tag, basefont, top anchor, start links, title blocks and the Windows font face script.
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/streams.h"

namespace zelvane {

enum TDocumentKind : int { dkStandard = 0, dkIE = 1, dkNN = 2, dkHorizontal = 3 };

// Writes the whole opening sequence. The caller has filled job.RelativeBackgroundPath.
// nnTextLayerOpening: the NN file's text-layer opening, which its top anchor may need.
void WriteDocumentStart(const TFormatSettings& settings, const TConversionJob& job,
                        TDocumentKind kind, OutputStream& out,
                        std::string_view nnTextLayerOpening = {});
// From "<html>" to "</head>\n\n".
void WriteDocumentHead(const TFormatSettings& settings, const TConversionJob& job,
                       TDocumentKind kind, OutputStream& out);
// kind is dkStandard or dkHorizontal.
void WriteBaseFont(TDocumentKind kind, int fontSizeNoCss, int fontSizeMode, int bodyFont,
                   OutputStream& out);
void WriteFontSizeScript(int windowsSize, int macintoshSize, int bodyFont, OutputStream& out);

// The basefont element for browsers without style sheets: the no-CSS size when fontSizeMode is
// set, else 4 (dkStandard) or 3 (dkHorizontal).
void WriteBaseFontElement(TDocumentKind kind, int fontSizeNoCss, int fontSizeMode,
                          OutputStream& out);
// The script statements that give Internet Explorer (except 4 on Macintosh) a basefont one step
// larger; the standard file wraps them in a script element, page-split mode writes them to a file.
void WriteStandardBaseFontStatements(int fontSizeNoCss, int fontSizeMode, OutputStream& out);
// The IE file's fixed style sheet, each class ending with the body font family.
void WriteIEStyleSheet(int bodyFont, OutputStream& out);

// The body font family with its double quotes: "ＭＳ ゴシック" (0) or "ＭＳ 明朝" (1).
std::string_view BodyFontFamily(int bodyFont);

// The body font tag: "<font face = "ＭＳ ゴシック">" (0) or "<font face = "ＭＳ 明朝">" (1); the
// blanks around the equals sign belong to it.
inline constexpr std::string_view kBodyFontTagStart = "<font face = ";
inline constexpr std::string_view kBodyFontTagEnd = ">";
inline void WriteBodyFontTag(int bodyFont, OutputStream& out) {
  out.Write(kBodyFontTagStart);
  out.Write(BodyFontFamily(bodyFont));
  out.Write(kBodyFontTagEnd);
}
inline void AppendBodyFontTag(int bodyFont, FixedText<256>& text) {
  text.Append(kBodyFontTagStart);
  text.Append(BodyFontFamily(bodyFont));
  text.Append(kBodyFontTagEnd);
}

}  // namespace zelvane
