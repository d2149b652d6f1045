#pragma once
// A small checker of well-formed XML, as an e-reader's parser sees a content document: one root
// element, every element closed in order, attributes quoted, "&" only in the five entities and
// character references, "<" only in mark-up, and nothing but UTF-8 of characters XML allows.
// Comments, CDATA and processing instructions other than the XML declaration are refused: the
// book writes none. Shared by the tests and the fuzz target.
//
//   XmlProblem("<a><b/></a>").empty(); XmlProblem("<a><b></a>") == "at 6: </a> closes <b>"
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvane::testing {

inline bool IsXmlNameCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == '.' || c == ':';
}

// Empty when bytes are well-formed, else where and what the first problem is.
inline std::string XmlProblem(std::string_view bytes) {
  auto at = [](std::size_t offset, std::string_view what) {
    return "at " + std::to_string(offset) + ": " + std::string(what);
  };
  // The characters.
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t length = c < 0x80 ? 1 : c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > bytes.size()) return at(i, "no UTF-8");
    char32_t codePoint = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto trail = static_cast<unsigned char>(bytes[i + k]);
      if ((trail & 0xC0) != 0x80) return at(i, "no UTF-8");
      codePoint = (codePoint << 6) | (trail & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF) return at(i, "no UTF-8");
    if ((codePoint < 0x20 && codePoint != '\t' && codePoint != '\n' && codePoint != '\r') ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0xFFFE ||
        codePoint == 0xFFFF) {
      return at(i, "a character XML refuses");
    }
    i += length;
  }
  // "&" starts an entity or a character reference.
  auto checkReference = [&](std::size_t i) -> std::string {
    const std::size_t end = bytes.find(';', i);
    if (end == std::string_view::npos || end - i > 10) return at(i, "a bare &");
    const std::string_view name = bytes.substr(i + 1, end - i - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") return {};
    if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) return at(i, "an empty character reference");
      for (const char d : digits) {
        const bool digit = (d >= '0' && d <= '9') ||
                           (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F')));
        if (!digit) return at(i, "a bad character reference");
      }
      return {};
    }
    return at(i, "an entity XML does not know: &" + std::string(name) + ";");
  };
  std::vector<std::string_view> open;
  bool rootSeen = false;
  std::size_t i = 0;
  constexpr std::string_view kDeclaration = "<?xml ";
  if (bytes.substr(0, kDeclaration.size()) == kDeclaration) {
    const std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos) return at(0, "an unclosed XML declaration");
    i = end + 2;
  }
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '&') {
      if (std::string problem = checkReference(i); !problem.empty()) return problem;
      ++i;
      continue;
    }
    if (c == '>') return at(i, "a > outside mark-up");
    if (c != '<') {
      const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
      if (open.empty() && !blank) return at(i, "text outside the root element");
      ++i;
      continue;
    }
    constexpr std::string_view kDoctype = "<!DOCTYPE ";
    if (bytes.substr(i, kDoctype.size()) == kDoctype) {
      if (rootSeen) return at(i, "a DOCTYPE after the root element");
      const std::size_t end = bytes.find('>', i);
      if (end == std::string_view::npos) return at(i, "an unclosed DOCTYPE");
      i = end + 1;
      continue;
    }
    const bool closing = i + 1 < bytes.size() && bytes[i + 1] == '/';
    std::size_t p = i + (closing ? 2 : 1);
    const std::size_t nameStart = p;
    while (p < bytes.size() && IsXmlNameCharacter(bytes[p])) ++p;
    const std::string_view name = bytes.substr(nameStart, p - nameStart);
    if (name.empty()) return at(i, "a < that opens no element");
    if (closing) {
      if (p >= bytes.size() || bytes[p] != '>') return at(i, "a bad end tag");
      if (open.empty() || open.back() != name) {
        return at(i, "</" + std::string(name) + "> closes " +
                         (open.empty() ? std::string("nothing") : "<" + std::string(open.back()) + ">"));
      }
      open.pop_back();
      i = p + 1;
      continue;
    }
    if (open.empty() && rootSeen) return at(i, "a second root element");
    // Attributes: blank, name="value" or name='value', each name once.
    std::vector<std::string_view> attributes;
    for (;;) {
      const std::size_t blankStart = p;
      while (p < bytes.size() && (bytes[p] == ' ' || bytes[p] == '\n' || bytes[p] == '\t')) ++p;
      if (p >= bytes.size()) return at(i, "an unclosed tag");
      if (bytes[p] == '>' || bytes.substr(p, 2) == "/>") break;
      if (p == blankStart) return at(p, "no blank before an attribute");
      const std::size_t attributeStart = p;
      while (p < bytes.size() && IsXmlNameCharacter(bytes[p])) ++p;
      const std::string_view attribute = bytes.substr(attributeStart, p - attributeStart);
      if (attribute.empty() || p + 1 >= bytes.size() || bytes[p] != '=' ||
          (bytes[p + 1] != '"' && bytes[p + 1] != '\'')) {
        return at(p, "a bad attribute");
      }
      for (const std::string_view seen : attributes) {
        if (seen == attribute) return at(attributeStart, "an attribute given twice");
      }
      attributes.push_back(attribute);
      const char quote = bytes[p + 1];
      const std::size_t valueEnd = bytes.find(quote, p + 2);
      if (valueEnd == std::string_view::npos) return at(p, "an unclosed attribute value");
      for (std::size_t v = p + 2; v < valueEnd; ++v) {
        if (bytes[v] == '<') return at(v, "a < in an attribute value");
        if (bytes[v] == '&') {
          if (std::string problem = checkReference(v); !problem.empty()) return problem;
        }
      }
      p = valueEnd + 1;
    }
    rootSeen = true;
    if (bytes[p] == '/') {
      i = p + 2;
      continue;
    }
    open.push_back(name);
    i = p + 1;
  }
  if (!open.empty()) return at(bytes.size(), "<" + std::string(open.back()) + "> is never closed");
  if (!rootSeen) return at(0, "no root element");
  return {};
}

}  // namespace zelvane::testing
