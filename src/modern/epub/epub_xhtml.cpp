/*
 * Turns the text writer's HTML into well-formed XHTML and prepares the parts of an EPUB.
 * XmlCharacters and WriteXhtml clean bytes through CleanPrefix, whose fast loops pass the common
 * characters and hand the rest to DecodeOne. WriteXhtml then makes named references numeric,
 * closes void elements and, given a StyleClasses map, moves style attributes into hashed classes
 * whose rules StyleRules writes. CollectClasses and OnlyRulesFor trim a style sheet to the classes
 * a part uses. ResolvePageLinks points in-text page links at files, HoldsPageLinks tells whether a
 * part holds any, and KoboSpans wraps sentences for Kobo's reader.
 */
#include "modern/epub/epub_xhtml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "modern/html/html_text.h"

namespace zelvane {
namespace {

// Appended by XmlCharacters for each byte that starts no character and for each surrogate, U+FFFE
// or U+FFFF.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at the start of bytes and its code point; length 0 when the
// bytes there are no character (a stray byte, an overlong form, a cut sequence).
struct Decoded {
  // Also the number of bytes a caller steps over when it keeps the character; on 0 the caller
  // steps one byte itself.
  std::size_t length = 0;
  char32_t codePoint = 0;
};

// Needs bytes non-empty, since bytes[0] is read unchecked. Leads C0, C1 and F5 to FF are refused
// outright; longer overlong forms fail the smallest check after decoding, and F4 sequences past
// U+10FFFF fail the upper bound. Surrogates decode here and are left to IsReplaced. Example: E3 81
// 82 gives 3, then (3<<6)|1 = 0xC1, then (0xC1<<6)|2 = 0x3042, length 3.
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
  // A sequence cut by the end of bytes is no character, even when its lead is valid.
  if (bytes.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto trail = static_cast<unsigned char>(bytes[i]);
    // Each trail byte must be 10xxxxxx; a lead followed by ASCII or by another lead fails here,
    // and the caller then deals with the lead byte alone.
    if ((trail & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (trail & 0x3F);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF) return {};
  return {length, codePoint};
}

// C0 controls other than tab, line feed and carriage return, then DEL and the C1 range:
// XmlCharacters drops these without a replacement.
bool IsDropped(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c <= 0x9F);
}

// Surrogates, which DecodeOne still decodes, and the two noncharacters XML refuses: these become
// U+FFFD rather than vanish.
bool IsReplaced(char32_t c) {
  return (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF;
}

// Void elements of HTML, which WriteXhtml closes with />; a name matches only in lower case.
bool IsVoidElement(std::string_view name) {
  // Most tags are none (p, ruby, rt, span): their length or first letter tells at once.
  if (name.size() < 2 || name.size() > 6) return false;
  switch (name[0]) {
    case 'a': return name == "area";
    case 'b': return name == "base" || name == "br";
    case 'c': return name == "col";
    case 'e': return name == "embed";
    case 'h': return name == "hr";
    case 'i': return name == "img" || name == "input";
    case 'l': return name == "link";
    case 'm': return name == "meta";
    case 's': return name == "source";
    case 't': return name == "track";
    case 'w': return name == "wbr";
    default: return false;
  }
}

}  // namespace

namespace {

// The bytes at the start of bytes that XmlCharacters keeps as they are. Every byte of the book
// comes through here: runs of printable ASCII and of the three-byte characters that can be none
// of those it changes (all of kana and kanji) pass in tight loops, without decoding.
std::size_t CleanPrefix(std::string_view bytes) {
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  // A lead byte of such a character, and the byte after it, that make one of them.
  const auto plain = [](unsigned lead, unsigned second) {
    // E0 is left out because it may start an overlong form, ED because it may start a surrogate,
    // and EF BF because it covers U+FFFE and U+FFFF. The fast loops check none of these, so those
    // characters fall through to DecodeOne.
    return lead != 0xE0 && lead != 0xED && (lead != 0xEF || second != 0xBF);
  };
  while (i < size) {
    const std::size_t start = i;
#if defined(__SSE2__)
    // Sixteen bytes at a time, from the start of a character: ASCII the loop below keeps, and
    // three-byte characters with the leads it takes (E1 to EC, EE, EF but for EF BF), each
    // followed by its two continuation bytes. A lead in the last two bytes is left for the next
    // block. Any other byte leaves the block to the loops below.
    while (size - i >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const auto is = [&](char byte) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(byte)); };
      // Signed compares: bytes 80 to FF are negative, so only 20 to 7E pass the range test.
      const __m128i ascii = _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(0x1F)),
                                                       _mm_cmplt_epi8(block, _mm_set1_epi8(0x7F))),
                                         _mm_or_si128(is('\t'), _mm_or_si128(is('\n'), is('\r'))));
      // Signed again: only 80 to BF, the continuation bytes, lie below (char)0xC0.
      const __m128i continuation = _mm_cmplt_epi8(block, _mm_set1_epi8(static_cast<char>(0xC0)));
      const __m128i ef = is(static_cast<char>(0xEF));
      // Leads E1 to EC (strictly between E0 and ED, as signed values), plus EE and EF.
      const __m128i lead =
          _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(static_cast<char>(0xE0))),
                                     _mm_cmplt_epi8(block, _mm_set1_epi8(static_cast<char>(0xED)))),
                       _mm_or_si128(is(static_cast<char>(0xEE)), ef));
      const auto leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
      const auto continuations = static_cast<unsigned>(_mm_movemask_epi8(continuation));
      const auto known = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(ascii, _mm_or_si128(lead, continuation))));
      const auto efs = static_cast<unsigned>(_mm_movemask_epi8(ef));
      const auto bfs = static_cast<unsigned>(_mm_movemask_epi8(is(static_cast<char>(0xBF))));
      // Three tests. Every byte must be of a known kind. The continuation bytes must be exactly
      // the two after each lead, so a block starting mid-character, or a lead with too few trails,
      // fails. No EF may be followed by BF. Lead bits shifted past bit 15 are masked off, which
      // lets a lead at position 14 or 15 through with its trails unchecked.
      if (known != 0xFFFFu || continuations != (((leads << 1) | (leads << 2)) & 0xFFFFu) ||
          ((efs << 1) & bfs) != 0) {
        break;
      }
      // A lead at 15 or 14 has trails in the next block, so i stops on that lead and the next pass
      // checks it whole; a lead at 14 gives i += 14.
      i += (leads & 0x8000u) != 0 ? 15 : (leads & 0x4000u) != 0 ? 14 : 16;
    }
#endif
    // Two at a time: leads E0 to EF each followed by two continuation bytes.
    while (size - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, data + i, sizeof word);
      // With the first byte in the low bits, the mask checks bytes 0 and 3 for 1110xxxx and bytes
      // 1, 2, 4 and 5 for 10xxxxxx, ignoring bytes 6 and 7. Eight bytes are loaded to vet six, and
      // plain then refuses E0, ED and EF BF.
      if ((word & 0xC0C0F0C0C0F0ull) != 0x8080E08080E0ull || !plain(data[i], data[i + 1]) ||
          !plain(data[i + 3], data[i + 4])) {
        break;
      }
      i += 6;
    }
    while (size - i >= 3) {
      const unsigned char lead = data[i];
      // Unsigned wrap makes one compare cover E1 to EF; ED is then refused, leaving the same leads
      // the other loops take.
      if (static_cast<unsigned char>(lead - 0xE1) > 0xEF - 0xE1 || lead == 0xED) break;
      std::uint16_t trail;
      std::memcpy(&trail, data + i + 1, sizeof trail);
      // Both trail bytes are loaded as one value; their order in trail does not matter, since both
      // must be continuations.
      if ((trail & 0xC0C0) != 0x8080 || (lead == 0xEF && data[i + 1] == 0xBF)) break;
      i += 3;
    }
    while (i < size && static_cast<unsigned char>(data[i] - 0x20) < 0x7F - 0x20) ++i;
    // After any progress the faster loops are tried again from the new position; a single
    // character is decoded only when none of them moved.
    if (i != start) continue;
    const Decoded one = DecodeOne(bytes.substr(i));
    // A byte that starts no character, or a character XmlCharacters drops or replaces, ends the
    // prefix. Tab, line feed, carriage return, four-byte characters and the other slow-path
    // characters are kept, and the loop goes on.
    if (one.length == 0 || IsDropped(one.codePoint) || IsReplaced(one.codePoint)) break;
    i += one.length;
  }
  return i;
}

}  // namespace

// Alternates a run CleanPrefix keeps with one character it changes, until bytes is used up. Each
// step removes at least one byte, since CleanPrefix stops only before a character it would change.
// A cut sequence gives one U+FFFD per byte: E3 81 at the end gives two, because E3 fails alone and
// 81 is a stray byte.
std::string XmlCharacters(std::string_view bytes) {
  std::string clean;
  clean.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t kept = CleanPrefix(bytes);
    clean.append(bytes.substr(0, kept));
    bytes.remove_prefix(kept);
    if (bytes.empty()) break;
    const Decoded one = DecodeOne(bytes);
    if (one.length == 0 || IsReplaced(one.codePoint)) clean.append(kReplacement);
    // A dropped character appends nothing; only its bytes are skipped.
    bytes.remove_prefix(one.length == 0 ? 1 : one.length);
  }
  return clean;
}

// HTML's named references to & < > " as numeric ones: some reading systems know no names.
std::string NumericReferences(std::string_view text) {
  // Only these four; any other reference, named or numeric, stays as written.
  static constexpr std::string_view kNamed[][2] = {
      {"&amp;", "&#38;"}, {"&lt;", "&#60;"}, {"&gt;", "&#62;"}, {"&quot;", "&#34;"}};
  // Built from the front: replacing in place moved the rest of a part at every reference.
  std::string numeric;
  // Each change grows the text by at most one byte (&lt; and &gt; gain one, &amp; none, &quot;
  // loses one), so a sixteenth more leaves room for one reference in every sixteen bytes.
  numeric.reserve(text.size() + text.size() / 16);
  std::size_t copied = 0;
  // The search runs over the input, not the output, so the & of a numeric reference just written
  // is never read again.
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at)) {
    std::size_t next = at + 1;
    for (const auto& named : kNamed) {
      if (text.substr(at, named[0].size()) == named[0]) {
        numeric.append(text.substr(copied, at - copied));
        numeric.append(named[1]);
        copied = next = at + named[0].size();
        break;
      }
    }
    // Moves past a matched name, or one byte past an & that matched none.
    at = next;
  }
  numeric.append(text.substr(copied));
  return numeric;
}

// inside (a tag without its < >) with its style attribute made a class of styles.
std::string WithStyleAsClass(std::string_view inside, StyleClasses& styles) {
  constexpr std::string_view kStyle = " style=\"";
  constexpr std::string_view kClass = " class=\"";
  std::string tag(inside);
  // Only the first style attribute is handled, and only when a space precedes it; a missing or
  // unclosed one leaves the tag unchanged.
  const std::size_t at = tag.find(kStyle);
  const std::size_t end = at == std::string::npos ? at : tag.find('"', at + kStyle.size());
  if (end == std::string::npos) return tag;
  const std::string style = tag.substr(at + kStyle.size(), end - at - kStyle.size());
  // Erases from the leading space through the closing quote, so no blank is left behind.
  tag.erase(at, end + 1 - at);
  const std::string name = StyleClassName(style);
  // emplace keeps the entry already stored under name, so the same style met again adds nothing.
  styles.emplace(name, style);
  const std::size_t classAt = tag.find(kClass);
  if (classAt != std::string::npos) {
    // Added inside the existing class list, before its closing quote: class="a" becomes class="a
    // s-…".
    tag.insert(tag.find('"', classAt + kClass.size()), " " + name);
  } else {
    // Inserted before a trailing / so a self-closed tag stays self-closed: br style="x"/ gives br
    // class="s-…"/.
    const std::size_t close = !tag.empty() && tag.back() == '/' ? tag.size() - 1 : tag.size();
    tag.insert(close, std::string(kClass) + name + "\"");
  }
  return tag;
}

void WriteXhtml(std::string_view html, OutputStream& out, StyleClasses* styles) {
  // A part the text writer wrote is almost always clean and without references: not copied.
  std::string clean;
  std::string_view rest = html;
  // When CleanPrefix spans the whole part, XmlCharacters would return it unchanged, so the copy is
  // skipped.
  if (CleanPrefix(html) != html.size()) {
    clean = XmlCharacters(html);
    rest = clean;
  }
  if (rest.find('&') != std::string_view::npos) {
    // rest may view clean itself; NumericReferences reads all of it before its result is assigned
    // to clean.
    clean = NumericReferences(rest);
    rest = clean;
  }
  // Most tags stay as they are: the text runs on unwritten until a tag that changes.
  std::string restyled;
  std::size_t written = 0;
  std::size_t tag = 0;
  // Text between written and the current tag is held back, then written in one piece before the
  // next changed tag or at the end.
  while ((tag = rest.find('<', tag)) != std::string_view::npos) {
    // Tags are short: looked through here rather than by a search each.
    std::size_t end = tag + 1;
    while (end < rest.size() && rest[end] != '>') ++end;
    // An unclosed < ends the scan, and everything from written on is written as it stands.
    if (end == rest.size()) break;
    std::string_view inside = rest.substr(tag + 1, end - tag - 1);
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && inside[nameEnd] != ' ' && inside[nameEnd] != '\t' &&
           inside[nameEnd] != '\n' && inside[nameEnd] != '/') {
      ++nameEnd;
    }
    // An attribute starts with a blank, so none stands within the name.
    const bool styled = styles != nullptr && nameEnd < inside.size() &&
                        inside.find(" style=\"", nameEnd) != std::string_view::npos;
    // An empty inside (<>) gives an empty name, which IsVoidElement refuses before back() is read.
    const bool open = IsVoidElement(inside.substr(0, nameEnd)) && inside.back() != '/';
    if (!styled && !open) {
      tag = end + 1;
      continue;
    }
    if (styled) {
      // Writes up to and including the <, since the rewritten tag replaces only what lies between
      // < and >.
      out.Write(rest.substr(written, tag + 1 - written));
      restyled = WithStyleAsClass(inside, *styles);
      inside = restyled;
      const std::string_view name = inside.substr(0, inside.find_first_of(" \t\n/"));
      out.Write(inside);
      // The name is taken again from the rewritten tag, which keeps any trailing /. A void element
      // still open gets />, so <img style="x"> becomes <img class="s-…"/>.
      out.Write(IsVoidElement(name) && inside.back() != '/' ? "/>" : ">");
    } else {
      // Writes through the tag's inside but leaves out its >, so <br> becomes <br/>.
      out.Write(rest.substr(written, end - written));
      out.Write("/>");
    }
    written = tag = end + 1;
  }
  out.Write(rest.substr(written));
}

// Characters are cleaned before escaping so the escaper sees only XML characters. References are
// made numeric after escaping, because the escaped text is what may hold named ones.
void WriteXmlText(std::string_view utf8, OutputStream& out) {
  OutputStream escaped;
  escaped.OpenMemory(StreamMode::kRaw);
  WriteEscapedHtml(XmlCharacters(utf8), escaped);
  escaped.Close();
  out.Write(NumericReferences(escaped.Captured()));
}

namespace {

constexpr std::string_view kClassAttribute = "class=\"";
constexpr std::string_view kPageHref = "<a href=\"#page-";
constexpr std::string_view kTopHref = "<a href=\"#top\">";
constexpr std::string_view kLinkClose = "</a>";

// Bytes that continue a class name in a selector; any other byte, such as #, :, [ or a blank, ends
// it.
bool IsClassNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// Whether every class a selector names is in used.
bool NamesOnly(std::string_view selector, const std::set<std::string, std::less<>>& used) {
  // Each . starts a class name, and a selector with no . passes, so element and id selectors are
  // always kept. With used {a}, p.a.b fails on b.
  for (std::size_t dot = selector.find('.'); dot != std::string_view::npos;
       dot = selector.find('.', dot + 1)) {
    std::size_t end = dot + 1;
    while (end < selector.size() && IsClassNameByte(selector[end])) ++end;
    if (!used.contains(selector.substr(dot + 1, end - dot - 1))) return false;
  }
  return true;
}

}  // namespace

// The value is split on single spaces, and the empty name a doubled space leaves is skipped.
void CollectClasses(std::string_view xhtml, std::set<std::string, std::less<>>& classes) {
  for (std::size_t at = xhtml.find(kClassAttribute); at != std::string_view::npos;
       at = xhtml.find(kClassAttribute, at)) {
    at += kClassAttribute.size();
    const std::size_t end = xhtml.find('"', at);
    // An unclosed value ends the collection.
    if (end == std::string_view::npos) return;
    std::string_view names = xhtml.substr(at, end - at);
    while (!names.empty()) {
      const std::size_t blank = names.find(' ');
      const std::string_view name = names.substr(0, blank);
      // The contains check comes first so that a name already held builds no string.
      if (!name.empty() && !classes.contains(name)) classes.emplace(name);
      if (blank == std::string_view::npos) break;
      names.remove_prefix(blank + 1);
    }
    at = end;
  }
}

// 32-bit FNV-1a over the style's bytes, written as eight lower-case hex digits from the high
// nibble down; equal styles always get equal names.
std::string StyleClassName(std::string_view style) {
  std::uint32_t hash = 0x811C9DC5u;
  for (const char c : style) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x01000193u;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = "s-";
  for (int shift = 28; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
  return name;
}

std::string StyleRules(const StyleClasses& styles) {
  std::string rules;
  // A std::map iterates by key, so the rules come out sorted by class name rather than in the
  // order the styles were met.
  for (const auto& [name, style] : styles) rules += "." + name + "{" + style + "}\n";
  return rules;
}

// Reads one statement at a time from the front: either an at-rule ending in ; before any {, or a
// selector list and its block up to the first }.
std::string OnlyRulesFor(std::string_view sheet, const std::set<std::string, std::less<>>& used) {
  std::string kept;
  while (!sheet.empty()) {
    const std::size_t open = sheet.find('{');
    const std::size_t statementEnd = sheet.find(';');
    // An at-rule whose ; comes before any { has no block, and it is kept whole along with one
    // following newline.
    if (sheet.front() == '@' && statementEnd != std::string_view::npos &&
        (open == std::string_view::npos || statementEnd < open)) {
      std::size_t end = statementEnd + 1;
      if (end < sheet.size() && sheet[end] == '\n') ++end;
      kept += sheet.substr(0, end);
      sheet.remove_prefix(end);
      continue;
    }
    const std::size_t close = sheet.find('}', open);
    // When no complete block follows, the rest of sheet is dropped, whatever it holds.
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    std::size_t end = close + 1;
    if (end < sheet.size() && sheet[end] == '\n') ++end;
    std::string_view selectors = sheet.substr(0, open);
    std::string chosen;
    // Splits on commas and keeps each selector's own text; p.a,.c{y} with used {a} keeps p.a{y}.
    while (!selectors.empty()) {
      const std::size_t comma = selectors.find(',');
      const std::string_view selector = selectors.substr(0, comma);
      if (NamesOnly(selector, used)) {
        if (!chosen.empty()) chosen += ',';
        chosen += selector;
      }
      if (comma == std::string_view::npos) break;
      selectors.remove_prefix(comma + 1);
    }
    // A rule with no kept selector is left out, together with its block and newline.
    if (!chosen.empty()) {
      kept += chosen;
      kept += sheet.substr(open, end - open);
    }
    sheet.remove_prefix(end);
  }
  return kept;
}

bool HoldsPageLinks(std::string_view xhtml) {
  // From each '#', rare in a part, instead of from each '<'.
  constexpr std::size_t kBeforeHash = kPageHref.find('#');
  static_assert(kTopHref.find('#') == kBeforeHash);
  for (std::size_t hash = xhtml.find('#'); hash != std::string_view::npos;
       hash = xhtml.find('#', hash + 1)) {
    // A # before offset 9 leaves no room for the link in front of it.
    if (hash < kBeforeHash) continue;
    const std::string_view link = xhtml.substr(hash - kBeforeHash);
    if (link.starts_with(kPageHref) || link.starts_with(kTopHref)) return true;
  }
  return false;
}

std::string ResolvePageLinks(std::string_view xhtml,
                             const std::function<std::string(int page)>& targetOf) {
  std::string resolved;
  resolved.reserve(xhtml.size());
  while (!xhtml.empty()) {
    // Both searches start again from the front each time; std::min picks whichever link comes
    // first, since npos is the largest value.
    const std::size_t page = xhtml.find(kPageHref);
    const std::size_t top = xhtml.find(kTopHref);
    const std::size_t at = std::min(page, top);
    if (at == std::string_view::npos) break;
    resolved += xhtml.substr(0, at);
    xhtml.remove_prefix(at);
    // #top counts as page 1, and its tag ends right after kTopHref.
    int number = 1;
    std::size_t tagEnd = kTopHref.size();
    if (at == page) {
      std::size_t digits = kPageHref.size();
      number = 0;
      // Digits stop being read once number reaches 100000000, so it stays at most 999999999 and
      // fits an int; further digits are skipped by the search for >. No digits gives page 0, and
      // #page-12"> gives 12.
      while (digits < xhtml.size() && xhtml[digits] >= '0' && xhtml[digits] <= '9' &&
             number < 100000000) {
        number = number * 10 + (xhtml[digits++] - '0');
      }
      tagEnd = xhtml.find('>', digits);
      // An unclosed tag, or a missing </a> below, ends resolving: the link and everything after it
      // are kept as written.
      if (tagEnd == std::string_view::npos) break;
      ++tagEnd;
    }
    const std::string target = targetOf(number);
    const std::size_t close = xhtml.find(kLinkClose, tagEnd);
    if (close == std::string_view::npos) break;
    if (target.empty()) {
      resolved += xhtml.substr(tagEnd, close - tagEnd);
    } else {
      resolved += "<a href=\"";
      resolved += target;
      resolved += "\">";
      resolved += xhtml.substr(tagEnd, close - tagEnd);
      resolved += kLinkClose;
    }
    xhtml.remove_prefix(close + kLinkClose.size());
  }
  resolved += xhtml;
  return resolved;
}

namespace {

constexpr std::string_view kKoboStart = "<div id=\"book-columns\"><div id=\"book-inner\">\n";
constexpr std::string_view kKoboEnd = "</div></div>\n";
constexpr std::string_view kKoboSpanStart = "<span class=\"koboSpan\" id=\"kobo.";

// Whether a sentence ends after the character at the start of utf8: 。！？ and the closing
// brackets right after them.
bool EndsSentence(std::string_view utf8) {
  for (const std::string_view end : {"\xE3\x80\x82", "\xEF\xBC\x81", "\xEF\xBC\x9F"}) {
    if (utf8.starts_with(end)) return true;  // 。！？
  }
  return false;
}

// Each of these brackets is three bytes long, which KoboSpans steps over in one go.
bool IsClosingBracket(std::string_view utf8) {
  for (const std::string_view close : {"\xE3\x80\x8D", "\xE3\x80\x8F", "\xEF\xBC\x89"}) {
    if (utf8.starts_with(close)) return true;  // 」』）
  }
  return false;
}

// Takes bytes up to the next byte that is not a continuation. A stray continuation byte joins the
// character before it, and at least one byte is always taken, so the walk moves on.
std::size_t CharacterLength(std::string_view utf8) {
  std::size_t length = 1;
  while (length < utf8.size() && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

}  // namespace

std::string KoboSpans(std::string_view body) {
  std::string kobo(kKoboStart);
  int paragraph = 0;
  int sentence = 0;
  int inReading = 0;  // inside <rt> or <rp>
  const auto span = [&](std::string_view text) {
    kobo += kKoboSpanStart;
    // Text before the first paragraph or heading still counts as paragraph 1.
    kobo += std::to_string(std::max(paragraph, 1));
    kobo += '.';
    kobo += std::to_string(++sentence);
    kobo += "\">";
    kobo += text;
    kobo += "</span>";
  };
  while (!body.empty()) {
    if (body.front() == '<') {
      const std::size_t close = body.find('>');
      const std::string_view tag =
          body.substr(0, close == std::string_view::npos ? body.size() : close + 1);
      // A paragraph tag, or a heading h1 to h6, starts a new paragraph number and restarts
      // sentences at 1; closing tags begin with </ and match neither.
      if (tag.starts_with("<p") ||
          (tag.size() > 2 && tag[1] == 'h' && tag[2] >= '1' && tag[2] <= '6')) {
        ++paragraph;
        sentence = 0;
      }
      if (tag.starts_with("<rt") || tag.starts_with("<rp")) ++inReading;
      // Counted so nested readings stay in effect until the last one closes; a stray close never
      // makes the count negative.
      if ((tag.starts_with("</rt") || tag.starts_with("</rp")) && inReading > 0) --inReading;
      kobo += tag;
      body.remove_prefix(tag.size());
      continue;
    }
    const std::string_view text = body.substr(0, body.find('<'));
    body.remove_prefix(text.size());
    // Readings and blank-only runs are copied without a span, so furigana get no id of their own.
    if (inReading > 0 || text.find_first_not_of(" \n\t") == std::string_view::npos) {
      kobo += text;
      continue;
    }
    std::size_t start = 0;
    // A text run is split after each 。！？ and any closing brackets right after it. A sentence cut
    // by a tag such as ruby gets one span per run. 「はい。」次 gives 「はい。」 as sentence 1 and 次 as
    // sentence 2.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = CharacterLength(text.substr(at));
      const bool ends = EndsSentence(text.substr(at));
      at += length;
      if (!ends) continue;
      while (at < text.size() && IsClosingBracket(text.substr(at))) at += 3;
      span(text.substr(start, at - start));
      start = at;
    }
    if (start < text.size()) span(text.substr(start));
  }
  kobo += kKoboEnd;
  return kobo;
}

}  // namespace zelvane
