/*
 * Writes the afterword block. It opens style.Text as a text stream and, if at least one byte comes
 * out, writes an optional block quote and rule, then a styled font run holding the escaped text,
 * then the closing tags in reverse order.
 */
#include "classic/document/afterword.h"

#include "classic/document/document_pieces.h"
#include "classic/document/escaped_text.h"

namespace zelvane {

WriterResult WriteAfterword(const TFormatSettings& settings, OutputStream& out) {
  const TTextStyle& style = settings.Afterword;
  InputStream input;
  if (!input.Open(style.Text.view(), StreamMode::kText)) return kAfterwordNotWritten;
  // One byte is read to tell an empty text from a non-empty one, then pushed back so the escaped
  // text still starts at its first byte.
  const int first = input.Read();
  if (first == kEndOfInput) return kAfterwordNotWritten;
  input.PushBack(first);

  const bool indented = style.Align != 0;
  if (indented) out.Write(kBlockquoteStart);
  if (settings.AfterwordRuleLength != 0) {
    // An indented afterword's rule is centred inside its block quote.
    WriteRule(settings.AfterwordRuleLength, indented ? std::string_view() : kAlignLeftAttribute,
              out);
  }
  out.Write(kLineBreak);
  WriteStyledFontStart(style, out);
  out.Write("\">");
  WriteBoldItalicStart(style, out);
  out.Write("\n");
  WriteEscapedText(settings, input, out, false);
  WriteBoldItalicEnd(style, out);
  out.Write("</font>\n");
  out.Write(kLineBreak);
  if (indented) out.Write(kBlockquoteEnd);
  return kWriterSuccess;
}

}  // namespace zelvane
