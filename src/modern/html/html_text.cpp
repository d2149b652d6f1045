#include "modern/html/html_text.h"

#include <array>
#include <cctype>

#include "modern/html/modern_pieces.h"
#include "platform/encoding.h"

namespace zelvane {
namespace {

bool IsAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes that do not count: blanks and control characters before the link (a URL parser skips
// them), and control characters anywhere in it (a browser skips tab, CR and LF, and the page
// drops the others, so "java\x01script:" is written as "javascript:").
bool IsSkippedAtStart(unsigned char c) {
  return c <= 0x20;
}
bool IsSkippedInside(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

void WriteEscapedHtml(std::string_view utf8, OutputStream& out) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (kHtmlByteKind[c] != kPlainByte && kHtmlByteKind[c] != kDigitByte) {
      out.Write(utf8.substr(run, i - run));
      out.Write(HtmlEntity(c));
      run = i + 1;
    }
  }
  out.Write(utf8.substr(run));
}

std::string SettingsTextUtf8(std::string_view sjis) {
  return SjisToUtf8Lossy(sjis);
}

void WriteSettingsText(std::string_view sjis, OutputStream& out) {
  const std::string utf8 = SettingsTextUtf8(sjis);
  std::string_view rest = utf8;
  for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    WriteEscapedHtml(rest.substr(0, end), out);
    out.Write(kLineBreakTag);
    rest.remove_prefix(end + 1);
  }
  WriteEscapedHtml(rest, out);
}

void WriteCssString(std::string_view utf8, OutputStream& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.WriteByte('"');
  for (const char byte : utf8) {
    const auto c = static_cast<unsigned char>(byte);
    const bool closes = c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '&';
    if (c >= 0x80 || (c >= 0x20 && c != 0x7F && !closes)) {
      out.WriteByte(byte);
    } else {
      const char escape[] = {'\\', kHex[c >> 4], kHex[c & 15], ' '};
      out.Write(std::string_view(escape, 4));
    }
  }
  out.WriteByte('"');
}

bool IsAllowedLink(std::string_view utf8) {
  while (!utf8.empty() && IsSkippedAtStart(static_cast<unsigned char>(utf8.front()))) {
    utf8.remove_prefix(1);
  }
  // A scheme is letters, digits, "+", "-", "." from a letter up to ":"; anything else before the
  // first ":" (a "/", "?", "#") makes the link relative.
  std::string scheme;
  for (const char byte : utf8) {
    const auto c = static_cast<unsigned char>(byte);
    if (IsSkippedInside(c)) continue;
    if (c == ':') {
      return scheme == "http" || scheme == "https" || scheme == "mailto";
    }
    const bool schemeCharacter = scheme.empty()
                                     ? std::isalpha(c) != 0
                                     : IsAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.';
    if (!schemeCharacter || c >= 0x80) return true;
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  return true;
}

bool IsHexColor(std::string_view text) {
  if ((text.size() != 4 && text.size() != 7) || text[0] != '#') return false;
  for (const char c : text.substr(1)) {
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace zelvane
