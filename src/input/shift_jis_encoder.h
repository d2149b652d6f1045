#pragma once
// Unicode text into Shift-JIS (code page 932) through iconv, so that a text read from UTF-8 or
// UTF-16 gives exactly the bytes the same text saved as Shift-JIS has. The code points other JIS
// tables give for a few characters (U+301C 〜, U+2014 —, U+2016 ‖, U+2212 −, U+00A2 ¢, U+00A3 £,
// U+00AC ¬) land on the code page's own bytes (81 60, 81 5C, 81 61, 81 7C, 81 91, 81 92, 81 CA):
// glibc's CP932 maps them itself. A character the code page cannot hold becomes 〓 (81 AC).
//
// iconv is asked once for each character of the Basic Multilingual Plane a text holds, and its
// answer kept: a call for every run of text costs far more than the text's bytes do.
#include <array>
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
};

// What Encode does with a few characters on the way, for a writer of notation.
struct EncodeRules {
  // ASCII characters written as their full-width forms ("(" as "（").
  std::string_view fullWidth;
  // When not 0, written right before each character whose Shift-JIS form is one of marked.
  char mark = 0;
  std::array<std::string_view, 2> marked;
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
  static constexpr std::uint16_t kRefused = 0xFFFF;
  static constexpr std::uint16_t kAskEachTime = 0xFFFE;  // iconv gave something else
  static constexpr std::size_t kPageSize = 256;

  std::uint16_t FormOf(char32_t codePoint) {
    if (codePoint < 0x10000) {
      const std::uint16_t* page = pages_[codePoint / kPageSize].get();
      if (page != nullptr && page[codePoint % kPageSize] != 0) return page[codePoint % kPageSize];
    }
    return Ask(codePoint);
  }
  std::uint16_t Ask(char32_t codePoint);
  // iconv's answer for one character into sjis (16 bytes); its length, or 0 when it refuses it.
  std::size_t Convert(char32_t codePoint, char* sjis);
  template <bool kMarks>
  std::size_t EncodeInto(std::string_view utf8, std::vector<UnmappableCharacter>& unmappable,
                         const EncodeRules& rules);
  // Room for size bytes, keeping the first kept.
  void Grow(std::size_t size, std::size_t kept);

  Transcoder toShiftJis_;
  std::array<std::unique_ptr<std::uint16_t[]>, 0x10000 / kPageSize> pages_;
  std::unique_ptr<char[]> room_;
  std::size_t roomSize_ = 0;
};

// The UTF-8 form of one code point (U+FFFD for a surrogate or a value beyond U+10FFFF).
void AppendUtf8(char32_t codePoint, std::string& out);
std::string Utf8Of(char32_t codePoint);
// "U+20BB7 𠮷": how a warning names a character.
std::string NameCharacter(char32_t codePoint);

}  // namespace zelvane
