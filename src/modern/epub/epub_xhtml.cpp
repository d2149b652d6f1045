#include "modern/epub/epub_xhtml.h"

#include "modern/html/html_text.h"

namespace zelvane {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at the start of bytes and its code point; length 0 when the
// bytes there are no character (a stray byte, an overlong form, a cut sequence).
struct Decoded {
  std::size_t length = 0;
  char32_t codePoint = 0;
};

Decoded DecodeOne(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {};
  }
  if (bytes.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto trail = static_cast<unsigned char>(bytes[i]);
    if ((trail & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (trail & 0x3F);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF) return {};
  return {length, codePoint};
}

bool IsDropped(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c <= 0x9F);
}

bool IsReplaced(char32_t c) {
  return (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF;
}

bool IsVoidElement(std::string_view name) {
  static constexpr std::string_view kVoidElements[] = {"area",   "base",  "br",    "col",  "embed",
                                                       "hr",     "img",   "input", "link", "meta",
                                                       "source", "track", "wbr"};
  for (const std::string_view element : kVoidElements) {
    if (name == element) return true;
  }
  return false;
}

}  // namespace

std::string XmlCharacters(std::string_view bytes) {
  std::string clean;
  clean.reserve(bytes.size());
  std::size_t run = 0;  // start of the bytes not yet copied, all of them fine
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size();) {
    // Printable ASCII and the three-byte characters that can be none of the others (all of
    // kana and kanji) pass without decoding: every byte of the book comes through here.
    const unsigned char lead = data[i];
    if (lead >= 0x20 && lead < 0x7F) {
      ++i;
      continue;
    }
    if (bytes.size() - i >= 3 && lead >= 0xE1 && lead <= 0xEF && lead != 0xED &&
        (data[i + 1] & 0xC0) == 0x80 && (data[i + 2] & 0xC0) == 0x80 &&
        (lead != 0xEF || data[i + 1] != 0xBF)) {
      i += 3;
      continue;
    }
    const Decoded one = DecodeOne(bytes.substr(i));
    if (one.length != 0 && !IsDropped(one.codePoint) && !IsReplaced(one.codePoint)) {
      i += one.length;
      continue;
    }
    clean.append(bytes.substr(run, i - run));
    if (one.length == 0 || IsReplaced(one.codePoint)) clean.append(kReplacement);
    i += one.length == 0 ? 1 : one.length;
    run = i;
  }
  clean.append(bytes.substr(run));
  return clean;
}

void WriteXhtml(std::string_view html, OutputStream& out) {
  const std::string clean = XmlCharacters(html);
  std::string_view rest = clean;
  while (!rest.empty()) {
    const std::size_t tag = rest.find('<');
    const std::size_t end = tag == std::string_view::npos ? tag : rest.find('>', tag);
    if (end == std::string_view::npos) {
      out.Write(rest);
      return;
    }
    const std::string_view inside = rest.substr(tag + 1, end - tag - 1);
    const std::string_view name = inside.substr(0, inside.find_first_of(" \t\n/"));
    if (IsVoidElement(name) && inside.back() != '/') {
      out.Write(rest.substr(0, end));
      out.Write("/>");
    } else {
      out.Write(rest.substr(0, end + 1));
    }
    rest.remove_prefix(end + 1);
  }
}

void WriteXmlText(std::string_view utf8, OutputStream& out) {
  WriteEscapedHtml(XmlCharacters(utf8), out);
}

}  // namespace zelvane
