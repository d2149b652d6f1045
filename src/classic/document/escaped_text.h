#pragma once
// The text copier of the horizontal file and the afterword: HTML special characters escaped,
// "<BR>\n" per line, and (with ruby handling on) the ruby notation shown inline. Also the scans
// the copiers of page rows share: most bytes go out as they are, so they look for the few that
// need work sixteen at a time and copy everything between in one piece.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/format_settings.h"
#include "platform/shift_jis_bytes.h"
#include "platform/streams.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelvane {

// Copies input from its current position to its end.
void WriteEscapedText(const TFormatSettings& settings, InputStream& input, OutputStream& out,
                      bool rubyHandling);

// Bit k set when bytes[k] (k < 16) is "&", "<" or ">", or with lineFeeds a line feed: the bytes
// of a page row that are not copied as they are. Reads 16 bytes.
inline unsigned RowMarkupMask16(const char* bytes, bool lineFeeds) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  // "<" and ">" differ in one bit only.
  __m128i found =
      _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x02)), _mm_set1_epi8('>')),
                   _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
  if (lineFeeds) found = _mm_or_si128(found, _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
#else
  unsigned mask = 0;
  for (int k = 0; k < 16; ++k) {
    const char c = bytes[k];
    if (c == '&' || c == '<' || c == '>' || (lineFeeds && c == '\n')) mask |= 1u << k;
  }
  return mask;
#endif
}

// The same for size bytes (size <= 64), reading none beyond them.
inline std::uint64_t RowMarkupMask(const char* bytes, std::size_t size, bool lineFeeds) {
  std::uint64_t mask = 0;
  std::size_t k = 0;
  for (; k + 16 <= size; k += 16) {
    mask |= static_cast<std::uint64_t>(RowMarkupMask16(bytes + k, lineFeeds)) << k;
  }
  if (k == size) return mask;
  if (size >= 16) {
    // The last sixteen bytes again, of which only the new ones count.
    const std::size_t overlap = 16 - (size - k);
    const unsigned last = RowMarkupMask16(bytes + size - 16, lineFeeds) >> overlap;
    return mask | static_cast<std::uint64_t>(last) << k;
  }
  char tail[16] = {};
  std::memcpy(tail, bytes, size);
  return RowMarkupMask16(tail, lineFeeds);
}

// True when the byte at offset at of bytes is the second byte of a pair, reading pairs from
// offset start (a character start): an odd number of lead bytes stand right before it. A byte
// that is no lead byte always ends a character, so the count never needs to look further back.
inline bool IsSecondByte(const char* bytes, std::size_t start, std::size_t at) {
  std::size_t k = at;
  while (k > start && IsShiftJisLeadByte(static_cast<unsigned char>(bytes[k - 1]))) --k;
  return (at - k) % 2 == 1;
}

// Writes bytes as they are into to, except that a single-byte "&", "<", ">" becomes "&amp;",
// "&lt;", "&gt;" (the byte after a lead byte is never escaped) and, with crLf, a line feed
// becomes CR LF. to needs room for 5 x bytes.size(). Returns the end of what it wrote.
char* PutEscapedRowBytes(char* to, std::string_view bytes, bool crLf);

}  // namespace zelvane
