#include "document/escaped_text.h"

#include <array>
#include <bit>

#include "core/ruby_skip.h"
#include "core/text_utils.h"

namespace zelvane {
namespace {

constexpr std::string_view kDash = "\x81\x5C";  // "―", between base, reading and the rest

// A group is given up when its base runs past 21 bytes (10 full-width characters and the ":")
// or its reading past three bytes per base byte.
constexpr int kLongestBase = 21;

enum class RubyState { kNone, kBase, kReading };

constexpr std::string_view kLineEnd = "<BR>\n";  // what a line feed of the text becomes
constexpr std::string_view kPageEnd = "<br><br><br><br><br><br><br><br>\n";  // a form feed's
constexpr std::string_view kTabCell = "\x81\x40";  // "　", a tab's

// Where a ruby group stands: the byte-by-byte rules and the runs share it.
struct RubyGroup {
  RubyState state = RubyState::kNone;
  int base = 0;     // bytes after "(" up to and including ":"
  int reading = 0;  // bytes after ":" up to and including ")"

  // Every byte read counts, the first byte of a character with the check that may give the
  // group up.
  void CountFirstByte() {
    if (state == RubyState::kBase) {
      if (++base > kLongestBase) {
        state = RubyState::kNone;
        base = 0;
      }
    } else if (state == RubyState::kReading) {
      if (++reading > 3 * base - 2) {
        state = RubyState::kNone;
        reading = 0;
        base = 0;
      }
    }
  }
  void CountSecondByte() {
    if (state == RubyState::kBase) {
      ++base;
    } else if (state == RubyState::kReading) {
      ++reading;
    }
  }
};

// The bytes a run stops at: control bytes, the escaped and the notation characters, and the
// bytes that are no characters (0x80, 0xFD..0xFF). Lead bytes are not among them: the byte
// after one is found by the scan too when it is one of these, and is then told apart.
constexpr bool StopsRun(unsigned char c) {
  return c < 0x20 || c == '"' || c == '&' || c == '(' || c == ')' || c == ':' || c == '<' ||
         c == '>' || c == 0x80 || c >= 0xFD;
}

constexpr std::array<bool, 256> kStopsRun = [] {
  std::array<bool, 256> stops{};
  for (int c = 0; c < 256; ++c) stops[c] = StopsRun(static_cast<unsigned char>(c));
  return stops;
}();

// Bit k set when bytes[k] stops a run (k < 16). Reads 16 bytes.
inline unsigned StopMask16(const char* bytes) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
  const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xFD))), v);
  // Pairs that differ in one bit: "(" ")", "<" ">", '"' "&".
  const __m128i parentheses = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x01)), _mm_set1_epi8(')'));
  const __m128i angles = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x02)), _mm_set1_epi8('>'));
  const __m128i quoteAmpersand =
      _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x04)), _mm_set1_epi8('&'));
  const __m128i colon = _mm_cmpeq_epi8(v, _mm_set1_epi8(':'));
  const __m128i noCharacter = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0x80)));
  const __m128i found = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(control, high), _mm_or_si128(parentheses, angles)),
      _mm_or_si128(_mm_or_si128(quoteAmpersand, colon), noCharacter));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
#else
  unsigned mask = 0;
  for (int k = 0; k < 16; ++k) {
    if (kStopsRun[static_cast<unsigned char>(bytes[k])]) mask |= 1u << k;
  }
  return mask;
#endif
}

// From offset start (a character start) of bytes: the offset of the first byte at a character
// start that stops a run, or bytes.size(). A lead byte whose second byte is a control byte, or
// that is the last byte, is returned as the stop: the byte-by-byte rules read such pairs.
std::size_t FindRunStop(std::string_view bytes, std::size_t start) {
  const char* const p = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t known = start;  // a character start at or before the scan
  std::size_t k = start;
  for (; k + 16 <= size; k += 16) {
    for (unsigned mask = StopMask16(p + k); mask != 0; mask &= mask - 1) {
      const std::size_t at = k + static_cast<std::size_t>(std::countr_zero(mask));
      if (!IsSecondByte(p, known, at)) return at;
      if (static_cast<unsigned char>(p[at]) < 0x20) return at - 1;
      known = at + 1;
    }
  }
  for (; k < size; ++k) {
    if (!kStopsRun[static_cast<unsigned char>(p[k])]) continue;
    if (!IsSecondByte(p, known, k)) return k;
    if (static_cast<unsigned char>(p[k]) < 0x20) return k - 1;
    known = k + 1;
  }
  // A lead byte at the very end waits for its second byte.
  if (size > known && IsLeadByte(static_cast<unsigned char>(p[size - 1])) &&
      !IsSecondByte(p, known, size - 1)) {
    return size - 1;
  }
  return size;
}

// Copies from the input's buffer for as long as its bytes need no more than the common steps:
// runs of characters in one piece, line feeds, mark-up characters and the notation inside or
// outside a group, each with the counting of the byte-by-byte rules. Returns false when the
// next byte needs those rules (a control byte other than CR and line feed, a pair cut by the
// buffer's end or by a control byte, a ":" that skips a reading), which then give the same.
bool CopyRuns(const TFormatSettings& settings, InputStream& input, OutputStream& out,
              bool rubyHandling, RubyGroup& group) {
  const std::string_view bytes = input.Buffered();
  const char* const p = bytes.data();
  const std::size_t size = bytes.size();
  const bool text = input.IsText();
  std::size_t i = 0;
  while (i < size) {
    if (group.state == RubyState::kNone) {
      const std::size_t stop = FindRunStop(bytes, i);
      out.WriteWithoutLineFeeds(bytes.substr(i, stop - i));
      i = stop;
      // A pair the run could not take whole is read byte by byte.
      if (i == size || IsLeadByte(static_cast<unsigned char>(p[i]))) break;
    }
    const auto c = static_cast<unsigned char>(p[i]);
    if (group.state != RubyState::kNone && !kStopsRun[c]) {
      // Inside a group every character counts, and the group may be given up at any of them.
      if (IsLeadByte(c)) {
        if (i + 1 >= size || static_cast<unsigned char>(p[i + 1]) < 0x20) break;
        group.CountFirstByte();
        group.CountSecondByte();
        out.Write(bytes.substr(i, 2));
        i += 2;
      } else {
        group.CountFirstByte();
        out.WriteByte(static_cast<char>(c));
        ++i;
      }
      continue;
    }
    if (c == 0x0D && text) {  // dropped unread
      ++i;
      continue;
    }
    if (c == 0x1A && text) break;  // the end of the text
    if (c == ':' && rubyHandling && settings.NoRubyPlain != 0 &&
        group.state != RubyState::kNone) {
      break;  // perhaps a reading to skip
    }
    group.CountFirstByte();
    ++i;
    switch (c) {
      case '\n':
        out.Write(kLineEnd);
        continue;
      case '\f':
        out.Write(kPageEnd);
        continue;
      case '\t':
        out.Write(kTabCell);
        continue;
      case '<':
        out.Write("&lt;");
        continue;
      case '>':
        out.Write("&gt;");
        continue;
      case '&':
        out.Write("&amp;");
        continue;
      case '"':
        out.Write("&quot;");
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x80 || c >= 0xFD) continue;  // shows nothing
    const bool groupOpen = group.state != RubyState::kNone;
    if (rubyHandling && c == '(') {
      group.state = RubyState::kBase;
      group.base = 0;
    } else if (rubyHandling && c == ':' && groupOpen) {
      out.Write(kDash);
      group.state = RubyState::kReading;
      group.reading = 0;
    } else if (rubyHandling && c == ')' && groupOpen) {
      out.Write(kDash);
      group.state = RubyState::kNone;
    } else {
      out.WriteByte(static_cast<char>(c));
    }
  }
  input.Skip(i);
  return i > 0;
}

}  // namespace

char* PutEscapedRowBytes(char* to, std::string_view bytes, bool crLf) {
  static constexpr std::string_view kEntities[] = {"&amp;", "&lt;", "&gt;"};
  const char* const p = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t done = 0;   // bytes up to here are written
  std::size_t known = 0;  // a character start at or before the next mark-up character
  for (std::size_t block = 0; block < size; block += 64) {
    const std::size_t length = size - block < 64 ? size - block : 64;
    for (std::uint64_t mask = RowMarkupMask(p + block, length, crLf); mask != 0;
         mask &= mask - 1) {
      const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(mask));
      const char c = p[at];
      if (c == '\n') {
        std::memcpy(to, p + done, at - done);
        to += at - done;
        *to++ = '\r';
        *to++ = '\n';
      } else if (IsSecondByte(p, known, at)) {
        known = at + 1;
        continue;
      } else {
        std::memcpy(to, p + done, at - done);
        to += at - done;
        const std::string_view entity = kEntities[c == '&' ? 0 : c == '<' ? 1 : 2];
        std::memcpy(to, entity.data(), entity.size());
        to += entity.size();
      }
      done = at + 1;
      known = at + 1;
    }
  }
  std::memcpy(to, p + done, size - done);
  return to + (size - done);
}

void WriteEscapedText(const TFormatSettings& settings, InputStream& input, OutputStream& out,
                      bool rubyHandling) {
  RubyGroup group;
  for (;;) {
    if (CopyRuns(settings, input, out, rubyHandling, group)) continue;
    const int read = input.Read();
    if (read == kEndOfInput) return;
    group.CountFirstByte();
    const auto c = static_cast<unsigned char>(read);
    if (c < 0x20) {
      if (c == 0x0A) {
        out.Write(kLineEnd);
      } else if (c == 0x0C) {
        out.Write(kPageEnd);
      } else if (c == 0x09) {
        out.Write(kTabCell);
      }
      continue;
    }
    if (IsSingleByteCharacter(c)) {
      switch (c) {
        case '<':
          out.Write("&lt;");
          continue;
        case '>':
          out.Write("&gt;");
          continue;
        case '&':
          out.Write("&amp;");
          continue;
        case '"':
          out.Write("&quot;");
          continue;
        default:
          break;
      }
      if (rubyHandling) {
        const bool groupOpen = group.state != RubyState::kNone;
        if (c == '(') {
          group.state = RubyState::kBase;
          group.base = 0;
          continue;
        }
        if (c == ':' && groupOpen) {
          if (settings.NoRubyPlain != 0) {
            // base counts the ":", so this is ceil((base - 1) / 2) cells.
            const int baseCells = group.base / 2;
            if (SkipRubyText(input, baseCells) == kRubySkipEndOfInput) return;
            // Skipped, or given up with the input back at the ":" to show it as text.
            group.state = RubyState::kNone;
          } else {
            out.Write(kDash);
            group.state = RubyState::kReading;
            group.reading = 0;
          }
          continue;
        }
        if (c == ')' && groupOpen) {
          out.Write(kDash);
          group.state = RubyState::kNone;
          continue;
        }
      }
      out.WriteByte(static_cast<char>(c));
      continue;
    }
    if (IsLeadByte(c)) {
      const int trail = input.Read();
      out.WriteByte(static_cast<char>(c));
      if (trail == kEndOfInput) return;
      group.CountSecondByte();
      out.WriteByte(static_cast<char>(trail));
      continue;
    }
    // 0x80 and 0xFD..0xFF are no characters: nothing is written.
  }
}

}  // namespace zelvane
