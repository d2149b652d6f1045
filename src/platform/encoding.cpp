/*
 * Converts between code page 932 and UTF-8 through iconv, and judges byte samples as UTF-8.
 * Convert does every whole-string conversion and either succeeds entirely or gives nullopt.
 * SjisToUtf8Lossy goes piece by piece only after the whole string has failed. LooksLikeUtf8 and
 * CountUtf8 use the same lead-byte ranges (C2–DF, E0–EF and F0–F4, taking one, two or three
 * continuation bytes), but LooksLikeUtf8 stops at the first bad byte while CountUtf8 counts them
 * all.
 */
#include "platform/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

#include "platform/shift_jis_bytes.h"

namespace zelvane {
namespace {

std::optional<std::string> Convert(const char* from, const char* to, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // Room for four output bytes per input byte, plus 8; any iconv error, running out of room
  // included, ends the loop and fails the whole conversion.
  out.resize(text.size() * 4 + 8);
  char* in_ptr = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  bool ok = true;
  while (in_left > 0) {
    // iconv returns -1 on an invalid or incomplete sequence; nothing partial is returned.
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
      ok = false;
      break;
    }
  }
  // The flush call with null input writes out any shift state left at the end.
  if (ok && iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
    ok = false;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  // out_left is the room iconv left unused, so this trims out to the bytes written.
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

std::optional<std::string> SjisToUtf8(std::string_view sjis) {
  return Convert("CP932", "UTF-8", sjis);
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  return Convert("UTF-8", "CP932", utf8);
}

std::optional<std::string> SystemFileName(std::string_view sjisName) {
  if (sjisName.find('\0') != std::string_view::npos) return std::nullopt;
  return SjisToUtf8(sjisName);
}

std::string SjisToUtf8Lossy(std::string_view sjis) {
  if (auto whole = SjisToUtf8(sjis)) return *whole;
  std::string out;
  std::size_t i = 0;
  while (i < sjis.size()) {
    const auto c = static_cast<unsigned char>(sjis[i]);
    // A lead byte takes the next byte with it; a lead byte that is the last byte is tried alone.
    const std::size_t width = IsShiftJisLeadByte(c) && i + 1 < sjis.size() ? 2 : 1;
    if (auto piece = SjisToUtf8(sjis.substr(i, width))) {
      out += *piece;
    } else {
      for (std::size_t k = 0; k < width; ++k) {
        char hex[8];
        // Each byte of a failed piece becomes four characters; byte 0xFF shows as \xFF.
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(sjis[i + k]));
        out += hex;
      }
    }
    i += width;
  }
  return out;
}

bool LooksLikeUtf8(std::string_view bytes) {
  bool multi_byte = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      // 80–C1 and F5–FF never start a sequence: a stray continuation byte, an overlong two-byte
      // lead, or a value beyond U+10FFFF.
      return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      if (i + k >= bytes.size()) return multi_byte;  // cut by the sample's end: judge what we saw
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
    }
    multi_byte = true;
    i += extra + 1;
  }
  // Pure ASCII gives false, since it reads the same in both encodings.
  return multi_byte;
}

Utf8Census CountUtf8(std::string_view bytes) {
  Utf8Census census;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Lead bytes of the shortest forms only: C0, C1 and F5 on start nothing.
    const std::size_t extra = c >= 0xC2 && c <= 0xDF   ? 1
                              : c >= 0xE0 && c <= 0xEF ? 2
                              : c >= 0xF0 && c <= 0xF4 ? 3
                                                       : 0;
    std::size_t k = 1;
    while (k <= extra && i + k < bytes.size() &&
           (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80) {
      ++k;
    }
    // k reaches extra + 1 only when every continuation byte was there; E3 81 82 gives k = 3 and
    // one sequence.
    if (extra != 0 && k == extra + 1) {
      ++census.sequences;
      i += k;
    } else if (extra != 0 && i + k == bytes.size()) {
      break;  // cut by the end
    } else {
      // The lead byte of a broken run counts as one bad byte, and the scan resumes at the next
      // byte, which can still start a sequence; only the first bad byte sets firstBad.
      if (census.badBytes++ == 0) census.firstBad = i;
      ++i;
    }
  }
  return census;
}

}  // namespace zelvane
