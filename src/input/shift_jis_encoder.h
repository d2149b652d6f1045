#pragma once
// Unicode text into Shift-JIS (code page 932) through iconv, so that a text read from UTF-8 or
// UTF-16 gives exactly the bytes the same text saved as Shift-JIS has. The code points other JIS
// tables give for a few characters (U+301C 〜, U+2014 —, U+2016 ‖, U+2212 −, U+00A2 ¢, U+00A3 £,
// U+00AC ¬) land on the code page's own bytes (81 60, 81 5C, 81 61, 81 7C, 81 91, 81 92, 81 CA):
// glibc's CP932 maps them itself. A character the code page cannot hold becomes 〓 (81 AC).
#include <cstddef>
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

//   ShiftJisEncoder encoder;
//   std::string out;
//   std::vector<UnmappableCharacter> missing;
//   encoder.Encode("a𠮷", out, missing);  // out "a\x81\xAC", missing {{1, U+20BB7}}
class ShiftJisEncoder {
 public:
  ShiftJisEncoder();
  // Appends the Shift-JIS form of utf8 (valid UTF-8) to out, and each character written as 〓 to
  // unmappable (which it does not clear).
  void Encode(std::string_view utf8, std::string& out, std::vector<UnmappableCharacter>& unmappable);

 private:
  Transcoder toShiftJis_;
};

// The UTF-8 form of one code point (U+FFFD for a surrogate or a value beyond U+10FFFF).
void AppendUtf8(char32_t codePoint, std::string& out);
std::string Utf8Of(char32_t codePoint);
// "U+20BB7 𠮷": how a warning names a character.
std::string NameCharacter(char32_t codePoint);

}  // namespace zelvane
