#include "core/text_utils.h"

namespace zelvane {

std::string EscapeTitle(std::string_view source) {
  std::string out;
  out.reserve(source.size() * 6);
  for (std::size_t i = 0; i < source.size() && source[i] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(source[i]);
    if (IsLooseLeadByte(c)) {
      out.push_back(source[i]);
      if (i + 1 < source.size() && source[i + 1] != '\0') out.push_back(source[++i]);
      continue;
    }
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<BR>"; break;
      default: out.push_back(source[i]);
    }
  }
  return out;
}

void MakeRelativeLink(std::string_view baseName, FixedText<256>& link) {
  const std::string_view target = link.view();
  // r: the bytes an absolute link may share with the base and still have nothing in common.
  std::size_t r;
  if (target.size() >= 2 && target[1] == ':') {
    r = 2;
  } else if (!target.empty() && target[0] == '/') {
    r = 0;
  } else {
    return;
  }
  std::size_t n = 0;
  while (n < baseName.size() && n < target.size() && baseName[n] == target[n]) ++n;
  if (n <= r) return;
  const std::size_t slash = baseName.substr(0, n).rfind('/');
  if (slash == std::string_view::npos) return;
  const std::size_t common = slash + 1;
  std::size_t depth = 0;
  for (std::size_t i = common; i < baseName.size(); ++i) {
    if (baseName[i] == '/') ++depth;
  }
  std::string relative;
  if (depth == 0) {
    relative = "./";
  } else {
    for (std::size_t i = 0; i < depth; ++i) relative += "../";
  }
  relative.append(target.substr(common));
  link.Assign(relative);  // leaves the link unchanged when the result does not fit
}

std::string InsertBeforeExtension(std::string_view name, char c) {
  std::string out(name);
  const std::size_t dot = out.rfind('.');
  out.insert(dot == std::string::npos ? out.size() : dot, 1, c);
  return out;
}

}  // namespace zelvane
