// Any bytes through the Zelvane-notation reader (cut into two blocks at a place the first bytes
// choose) and the modern edition's writers, with settings texts taken from the input too. The page
// must be valid UTF-8, every element closed in order, and every tag one the writers make: no text
// of the input or of the settings acting as mark-up.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "input/zelvane_notation_reader.h"
#include "modern/html/modern_document.h"
#include "modern/html/modern_text_writer.h"
#include "platform/streams.h"

namespace {

using namespace zelvane;

constexpr std::size_t kSettingBytes = 4;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

bool IsVoid(std::string_view name) { return name == "meta" || name == "br" || name == "hr"; }

bool IsWritersTag(std::string_view name) {
  static constexpr std::string_view kTags[] = {
      "html", "head", "meta", "title", "style", "body", "header", "main", "aside", "div", "p",
      "h1", "h2", "h3", "h4", "span", "em", "b", "i", "ruby", "rp", "rt", "br", "hr", "a",
      "script"};
  for (const std::string_view tag : kTags) {
    if (name == tag) return true;
  }
  return false;
}

// Walks the tags: each one of the writers', closed in order; the text of style and script
// elements is skipped whole, and outside tags no ">" stands.
void CheckTags(std::string_view page) {
  constexpr std::string_view kDoctype = "<!DOCTYPE html>\n";
  Require(page.substr(0, kDoctype.size()) == kDoctype);
  std::vector<std::string_view> open;
  std::size_t i = kDoctype.size();
  while (i < page.size()) {
    if (page[i] == '>') std::abort();
    if (page[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t end = page.find('>', i);
    Require(end != std::string_view::npos);
    std::string_view tag = page.substr(i + 1, end - i - 1);
    const bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    const std::string_view name = tag.substr(0, tag.find(' '));
    Require(IsWritersTag(name));
    i = end + 1;
    if (closing) {
      Require(!open.empty() && open.back() == name);
      open.pop_back();
      continue;
    }
    // Attribute values hold no quote of their own: they were escaped.
    std::size_t quotes = 0;
    for (const char c : tag) quotes += c == '"' ? 1 : 0;
    Require(quotes % 2 == 0);
    if (IsVoid(name)) continue;
    if (name == "style" || name == "script") {
      const std::string closer = "</" + std::string(name) + ">";
      const std::size_t close = page.find(closer, i);
      Require(close != std::string_view::npos);
      i = close + closer.size();
      continue;
    }
    open.push_back(name);
  }
  Require(open.empty());
}

// No link leads to a script: what a browser would read as the scheme of each href is a web one.
void CheckLinks(std::string_view page) {
  constexpr std::string_view kHref = "href=\"";
  for (std::size_t at = page.find(kHref); at != std::string_view::npos;
       at = page.find(kHref, at + 1)) {
    const std::size_t start = at + kHref.size();
    std::string scheme;
    for (std::size_t i = start; i < page.size() && page[i] != '"'; ++i) {
      const auto c = static_cast<unsigned char>(page[i]);
      if (c == '\t' || c == '\n' || c == '\r' || (scheme.empty() && c <= 0x20)) continue;
      if (c == ':') {
        Require(scheme == "http" || scheme == "https" || scheme == "mailto");
        break;
      }
      // A scheme starts with a letter; without one the link is relative.
      if (scheme.empty() ? !std::isalpha(c) : !std::isalnum(c) && c != '+' && c != '-' && c != '.') {
        break;
      }
      scheme.push_back(static_cast<char>(std::tolower(c)));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingBytes) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::string_view text = all.substr(kSettingBytes);
  const std::size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);

  // Settings texts are Shift-JIS as stored: the same bytes serve as titles, a link and its target.
  TFormatSettings settings = DefaultFormatSettings();
  const std::string_view setting = text.substr(0, std::min<std::size_t>(text.size(), 40));
  settings.MainTitle.Text.Assign(setting);
  settings.SubTitle.Font.Assign(setting);
  settings.Link1.Text.Assign(setting);
  settings.Link1Target.Assign(setting);
  settings.Link1Place = data[1] % 3;
  settings.TopLinkText.Assign(setting);
  settings.TextColor.Assign(setting.substr(0, ColorText::kCapacity));
  settings.BackgroundImage.Assign(setting);
  settings.BodyFont = data[2] & 1;
  settings.ColumnGap = data[2] >> 4;
  settings.FontSizeMode = (data[3] >> 7) & 1;
  auto job = std::make_unique<TConversionJob>();
  job->EscapedTitle.Assign(setting);
  job->BaseName.Assign("novel");

  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  // A title block of bytes of the text, well-formed or not, now and then.
  ModernEditionOptions options;
  const std::string_view named = text.substr(0, std::min<std::size_t>(text.size(), 24));
  if ((data[3] & 2) != 0 && IsValidUtf8(named)) {  // the options are UTF-8, as their callers make them
    options.title = std::string(named);
    options.author = options.title;
  }
  WriteModernDocumentStart(settings, *job, "/out/novelm.htm", options, out);
  {
    ModernTextWriter writer(out);
    ZelvaneNotationReader reader(writer, (data[3] & 1) == 0);
    reader.Feed(text.substr(0, cut));
    reader.Feed(text.substr(cut));
    reader.Finish();
    writer.Finish();
  }
  WriteModernDocumentEnd(settings, "/out/novelm.htm", out);
  out.Close();
  const std::string& page = out.Captured();
  Require(IsValidUtf8(page));
  CheckTags(page);
  CheckLinks(page);
  return 0;
}
