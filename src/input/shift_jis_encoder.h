#pragma once
// Unicode text into Shift-JIS (code page 932) through iconv, so that a text read from UTF-8 or
// UTF-16 gives exactly the bytes the same text saved as Shift-JIS has. The code points other JIS
// tables give for a few characters (U+301C 〜, U+2014 —, U+2016 ‖, U+2212 −, U+00A2 ¢, U+00A3 £,
// U+00AC ¬) land on the code page's own bytes (81 60, 81 5C, 81 61, 81 7C, 81 91, 81 92, 81 CA):
// glibc's CP932 maps them itself. A character the code page cannot hold becomes 〓 (81 AC), but
// for an accented Latin letter, which loses its accent instead (é becomes e).
//
// iconv is asked once for each character of the Basic Multilingual Plane a text holds, and its
// answer kept: a call for every run of text costs far more than the text's bytes do.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/transcoder.h"

namespace zelvane {

// 〓, what stands for a character Shift-JIS cannot hold.
inline constexpr std::string_view kGetaMark = "\x81\xAC";

struct UnmappableCharacter {
  std::size_t index = 0;  // characters before it in the text given to Encode
  char32_t codePoint = 0;
  std::string_view writtenAs = "〓";  // UTF-8: 〓, or the letters of an accented one without it
};

// A Latin letter with an accent as the plain letters it is written with where it cannot be
// held (é as e, æ as ae, ß as ss); empty for any other character.
std::string_view UnaccentedLetters(char32_t codePoint);

// What Encode does with a few characters on the way, for a writer of notation: the ASCII
// characters of fullWidth are written as their full-width forms ("(" as "（"). Worked out once,
// not for every run of text.
class EncodeRules {
 public:
  constexpr EncodeRules() = default;
  constexpr explicit EncodeRules(std::string_view fullWidth) {
    for (const char c : fullWidth) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) fullWidth_[byte / 64] |= std::uint64_t{1} << (byte % 64);
    }
  }

 private:
  friend class ShiftJisEncoder;
  std::uint64_t fullWidth_[2] = {0, 0};
};

//   ShiftJisEncoder encoder;
//   std::string out;
//   std::vector<UnmappableCharacter> missing;
//   encoder.Encode("a𠮷", out, missing);  // out "a\x81\xAC", missing {{1, U+20BB7}}
class ShiftJisEncoder {
 public:
  ShiftJisEncoder();
  ~ShiftJisEncoder();
  ShiftJisEncoder(const ShiftJisEncoder&) = delete;
  ShiftJisEncoder& operator=(const ShiftJisEncoder&) = delete;

  // Appends the Shift-JIS form of utf8 (valid UTF-8) to out, and each character written as 〓 to
  // unmappable (which it does not clear).
  void Encode(std::string_view utf8, std::string& out, std::vector<UnmappableCharacter>& unmappable,
              const EncodeRules& rules = {});
  // The same form, in room of the encoder's own that the next call writes over.
  std::string_view Encoded(std::string_view utf8, std::vector<UnmappableCharacter>& unmappable,
                           const EncodeRules& rules = {});

 private:
  // A character's form as kept: 0 not asked yet; 0x01XX the single byte XX; a double-byte
  // character as its two bytes; or one of these.
  static constexpr std::uint16_t CodeOf(std::string_view form) {
    if (form.size() == 1)
      return static_cast<std::uint16_t>(0x0100 | static_cast<unsigned char>(form[0]));
    if (form.size() == 2) {
      return static_cast<std::uint16_t>(static_cast<unsigned char>(form[0]) << 8 |
                                        static_cast<unsigned char>(form[1]));
    }
    return 0;
  }
  static constexpr std::uint16_t kRefused = 0xFFFF;
  static constexpr std::uint16_t kAskEachTime = 0xFFFE;  // iconv gave something else
  static constexpr std::size_t kKept = 0x10000;          // the Basic Multilingual Plane

  std::uint16_t Ask(char32_t codePoint);
  // iconv's answer for one character into sjis (16 bytes); its length, or 0 when it refuses it.
  std::size_t Convert(char32_t codePoint, char* sjis);
  std::size_t EncodeInto(std::string_view utf8, std::vector<UnmappableCharacter>& unmappable,
                         const EncodeRules& rules);
  // Room for size bytes, keeping the first kept.
  void Grow(std::size_t size, std::size_t kept);

  Transcoder toShiftJis_;
  std::unique_ptr<std::uint16_t[]> forms_;
  std::unique_ptr<char[]> room_;
  std::size_t roomSize_ = 0;
};

// The UTF-8 form of one code point (U+FFFD for a surrogate or a value beyond U+10FFFF). Inline:
// readers call it for every character.
inline void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
    return;
  }
  char bytes[4];
  std::size_t size;
  if (codePoint < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | codePoint >> 6);
    size = 1;
  } else if (codePoint < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | codePoint >> 12);
    bytes[1] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    size = 2;
  } else {
    bytes[0] = static_cast<char>(0xF0 | codePoint >> 18);
    bytes[1] = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    size = 3;
  }
  bytes[size++] = static_cast<char>(0x80 | (codePoint & 0x3F));
  out.append(bytes, size);
}
std::string Utf8Of(char32_t codePoint);
// "U+20BB7 𠮷": how a warning names a character.
std::string NameCharacter(char32_t codePoint);

}  // namespace zelvane
