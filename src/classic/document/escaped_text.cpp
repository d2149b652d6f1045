#include "classic/document/escaped_text.h"

#include <array>
#include <bit>

#include "core/ruby_skip.h"
#include "platform/shift_jis_bytes.h"

namespace zelvane {
namespace {

constexpr std::string_view kDash = "\x81\x5C";  // "―", between base, reading and the rest

// A group is given up when its base runs past 21 bytes (10 full-width characters and the ":")
// or its reading past three bytes per base byte.
constexpr int kLongestBase = 21;

enum class RubyState { kNone, kBase, kReading };

constexpr std::string_view kLineEnd = "<BR>\n";  // what a line feed of the text becomes
constexpr std::string_view kPageEnd = "<br><br><br><br><br><br><br><br>\n";  // a form feed's
constexpr std::string_view kTabCell = "\x81\x40";                            // "　", a tab's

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
         c == '>' || IsNoCharacterByte(c);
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
  const __m128i parentheses =
      _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x01)), _mm_set1_epi8(')'));
  const __m128i angles = _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x02)), _mm_set1_epi8('>'));
  const __m128i quoteAmpersand =
      _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x04)), _mm_set1_epi8('&'));
  const __m128i colon = _mm_cmpeq_epi8(v, _mm_set1_epi8(':'));
  const __m128i noCharacter = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0x80)));
  const __m128i found =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(control, high), _mm_or_si128(parentheses, angles)),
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

// Finds the stops of runs in a buffer: from a character start, the first byte at a character
// start that stops a run. The scan looks at sixteen bytes at a time and keeps the last block's
// mask, as the next stop is mostly in the same block.
class RunStops {
 public:
  explicit RunStops(std::string_view bytes) : p_(bytes.data()), size_(bytes.size()) {}

  // The offset of the stop from offset start on, or the buffer's size. A lead byte whose second
  // byte is a control byte, or that is the last byte, is returned as the stop: the byte-by-byte
  // rules read such pairs.
  std::size_t From(std::size_t start) {
    std::size_t known = start;  // a character start at or before the scan
    std::size_t k = start - start % 16;
    for (; k + 16 <= size_; k += 16) {
      if (k != block_) {
        block_ = k;
        mask_ = StopMask16(p_ + k);
      }
      unsigned mask = mask_;
      if (k < start) mask &= ~0u << (start - k);
      for (; mask != 0; mask &= mask - 1) {
        const std::size_t at = k + static_cast<std::size_t>(std::countr_zero(mask));
        if (!IsSecondByte(p_, known, at)) return at;
        if (static_cast<unsigned char>(p_[at]) < 0x20) return at - 1;
        known = at + 1;
      }
    }
    for (k = k < start ? start : k; k < size_; ++k) {
      if (!kStopsRun[static_cast<unsigned char>(p_[k])]) continue;
      if (!IsSecondByte(p_, known, k)) return k;
      if (static_cast<unsigned char>(p_[k]) < 0x20) return k - 1;
      known = k + 1;
    }
    // A lead byte at the very end waits for its second byte.
    if (size_ > known && IsShiftJisLeadByte(static_cast<unsigned char>(p_[size_ - 1])) &&
        !IsSecondByte(p_, known, size_ - 1)) {
      return size_ - 1;
    }
    return size_;
  }

 private:
  const char* p_;
  std::size_t size_;
  std::size_t block_ = static_cast<std::size_t>(-1);
  unsigned mask_ = 0;
};

// Counts the bytes [start, end) of a run of characters, as the byte-by-byte rules would one by
// one: a group gives up at the first character that starts beyond what it may hold, and from
// there on nothing counts.
void CountRun(const char* bytes, std::size_t start, std::size_t end, RubyGroup& group) {
  if (group.state == RubyState::kNone) return;
  const int length = static_cast<int>(end - start);
  // The bytes the group may still count before the first byte of a character gives it up.
  const int room = group.state == RubyState::kBase ? kLongestBase - group.base
                                                   : 3 * group.base - 2 - group.reading;
  int giveUp = room < 0 ? 0 : room;
  if (giveUp < length && IsSecondByte(bytes, start, start + static_cast<std::size_t>(giveUp))) {
    ++giveUp;  // the character at that byte started one before it and still counted
  }
  if (giveUp >= length) {
    (group.state == RubyState::kBase ? group.base : group.reading) += length;
    return;
  }
  if (group.state == RubyState::kReading) group.reading = 0;
  group.state = RubyState::kNone;
  group.base = 0;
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
  const bool skipReadings = rubyHandling && settings.NoRubyPlain != 0;
  RunStops stops(bytes);
  std::size_t i = 0;
  while (i < size) {
    const std::size_t stop = stops.From(i);
    if (stop > i) {
      CountRun(p, i, stop, group);
      const std::size_t length = stop - i;
      char* to;
      if (length <= 16 && i + 16 <= size && (to = out.Reserve(16)) != nullptr) {
        // Most runs are short: sixteen bytes copied at once, the run's kept.
        std::memcpy(to, p + i, 16);
        out.Commit(to + length);
      } else {
        out.WriteWithoutLineFeeds(bytes.substr(i, length));
      }
      i = stop;
    }
    // A pair the run could not take whole is read byte by byte.
    if (i == size || IsShiftJisLeadByte(static_cast<unsigned char>(p[i]))) break;
    const auto c = static_cast<unsigned char>(p[i]);
    if (c == 0x0D && text) {
      // Dropped unread; with the line feed after it the line ends here.
      if (i + 1 < size && p[i + 1] == '\n') {
        group.CountFirstByte();
        out.Write(kLineEnd);
        i += 2;
      } else {
        ++i;
      }
      continue;
    }
    if (c == 0x1A && text) break;                                            // the end of the text
    if (c == ':' && skipReadings && group.state != RubyState::kNone) break;  // perhaps a reading
    group.CountFirstByte();
    ++i;
    if (c == '\n') {
      out.Write(kLineEnd);
    } else if (c == '(' || c == ':' || c == ')') {
      const bool groupOpen = group.state != RubyState::kNone;
      if (!rubyHandling) {
        out.WriteByte(static_cast<char>(c));
      } else if (c == '(') {
        group.state = RubyState::kBase;
        group.base = 0;
      } else if (!groupOpen) {
        out.WriteByte(static_cast<char>(c));
      } else if (c == ':') {
        out.Write(kDash);
        group.state = RubyState::kReading;
        group.reading = 0;
      } else {
        out.Write(kDash);
        group.state = RubyState::kNone;
      }
    } else if (c == '<') {
      out.Write("&lt;");
    } else if (c == '>') {
      out.Write("&gt;");
    } else if (c == '&') {
      out.Write("&amp;");
    } else if (c == '"') {
      out.Write("&quot;");
    } else if (c == '\f') {
      out.Write(kPageEnd);
    } else if (c == '\t') {
      out.Write(kTabCell);
    }
    // Other control bytes, 0x80 and 0xFD..0xFF show nothing.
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
#if defined(__SSE2__)
  // Most rows hold no mark-up character: each block of sixteen is stored as soon as its scan
  // finds none, the last one overlapping the one before.
  if (size >= 16) {
    for (std::size_t k = 0;; k += 16) {
      if (k + 16 > size) k = size - 16;
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      if (RowMarkupMask16(p + k, crLf) != 0) {
        done = k;
        to += k;
        break;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), v);
      if (k + 16 == size) return to + size;
    }
  }
#endif
  for (std::size_t block = done; block < size; block += 64) {
    const std::size_t length = size - block < 64 ? size - block : 64;
    for (std::uint64_t mask = RowMarkupMask(p + block, length, crLf); mask != 0; mask &= mask - 1) {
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
        case '<': out.Write("&lt;"); continue;
        case '>': out.Write("&gt;"); continue;
        case '&': out.Write("&amp;"); continue;
        case '"': out.Write("&quot;"); continue;
        default: break;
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
    if (IsShiftJisLeadByte(c)) {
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
