#pragma once
// UTF-8 checks the decoder and the notation reader both run over every byte they read. Inline and
// free of allocations: they sit in the inner loops.
//
//   Utf8SequenceLength(bytes, 3, false) == 3   // for "あ"
//   Utf8SequenceLength(bytes, 2, true) == 0    // "あ" cut after two bytes: wait for more
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zelvane {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// True when a byte of word is zero.
constexpr bool HasZeroByte(std::uint64_t word) {
  return ((word - kEveryByte) & ~word & (kEveryByte * 0x80)) != 0;
}

// True when 24 bytes are eight whole three-byte characters: each lead 1110xxxx but neither E0
// nor ED (whose second byte has a narrower range), each other byte 10xxxxxx. Most of a Japanese
// text is such characters; looking at a word at a time passes over them at little cost.
inline bool AreEightThreeByteCharacters(const unsigned char* bytes) {
  struct WordPattern {
    std::uint64_t mask;
    std::uint64_t expected;
    std::uint64_t notLead;  // 0xFF at the bytes that are no lead byte
  };
  // Little-endian words of L C C L C C L C, C L C C L C C L, C C L C C L C C.
  static constexpr WordPattern kWords[3] = {
      {0xC0F0C0C0F0C0C0F0ULL, 0x80E08080E08080E0ULL, 0xFF00FFFF00FFFF00ULL},
      {0xF0C0C0F0C0C0F0C0ULL, 0xE08080E08080E080ULL, 0x00FFFF00FFFF00FFULL},
      {0xC0C0F0C0C0F0C0C0ULL, 0x8080E08080E08080ULL, 0xFFFF00FFFF00FFFFULL},
  };
  for (const WordPattern& pattern : kWords) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    bytes += 8;
    if ((word & pattern.mask) != pattern.expected) return false;
    if (HasZeroByte((word ^ (kEveryByte * 0xE0)) | pattern.notLead) ||
        HasZeroByte((word ^ (kEveryByte * 0xED)) | pattern.notLead)) {
      return false;
    }
  }
  return true;
}

// True when the 3 bytes at bytes are a three-byte character whose lead needs no range check
// (E1..EF but ED): the common case, tried before the full check.
inline bool IsPlainThreeByteCharacter(const unsigned char* bytes) {
  return bytes[0] >= 0xE1 && bytes[0] <= 0xEF && bytes[0] != 0xED && (bytes[1] & 0xC0) == 0x80 &&
         (bytes[2] & 0xC0) == 0x80;
}

// The UTF-8 sequence at the start of bytes: its length when it is a whole character; 0 when bytes
// end inside one and more may follow; else minus the length of its longest valid start (at least
// 1), which stands for one U+FFFD.
inline int Utf8SequenceLength(const unsigned char* bytes, std::size_t available, bool more) {
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return 1;
  int need = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i <= need; ++i) {
    if (static_cast<std::size_t>(i) >= available) return more ? 0 : -i;
    const unsigned char c = bytes[i];
    if (c < low || c > high) return -i;
    low = 0x80;
    high = 0xBF;
  }
  return need + 1;
}

// The bytes of the character at text[at] by its lead byte alone, never past the end: for text
// already checked.
inline std::size_t Utf8LengthAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return length < text.size() - at ? length : text.size() - at;
}

// The code point of the length bytes at text[at] (as Utf8LengthAt gives them).
inline char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  char32_t codePoint = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) {
    codePoint = codePoint << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  }
  return codePoint;
}

}  // namespace zelvane
