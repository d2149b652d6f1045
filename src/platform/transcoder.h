#pragma once
// One iconv conversion kept open for a whole text, converting piece by piece and stopping at each
// character it cannot convert, so that a reader can name that character and go on after it.
#include <cstddef>
#include <string_view>

namespace zelvane {

enum class TranscodeStop {
  kDone,        // all of the input was converted
  kInvalid,     // the character at `read` cannot be converted (or is not valid in the source)
  kIncomplete,  // the input ends inside a character that starts at `read`
  kOutputFull,  // no room for the next character
};

struct TranscodeStep {
  std::size_t read = 0;     // input bytes consumed
  std::size_t written = 0;  // output bytes produced
  TranscodeStop stop = TranscodeStop::kDone;
};

// Encodings are named as iconv names them ("CP932", "UTF-8", "UTF-32LE", "EUC-JISX0213").
//   Transcoder toSjis("UTF-8", "CP932");
//   char out[16];
//   toSjis.Convert("\xE3\x81\x82", out, sizeof out);  // {3, 2, kDone}, out = 82 A0 ("あ")
class Transcoder {
 public:
  Transcoder(const char* from, const char* to);
  ~Transcoder();
  Transcoder(const Transcoder&) = delete;
  Transcoder& operator=(const Transcoder&) = delete;

  // False when iconv does not know one of the two encodings; every conversion then fails.
  bool IsOpen() const { return handle_ != nullptr; }

  // Converts from the start of input into output, as far as it goes.
  TranscodeStep Convert(std::string_view input, char* output, std::size_t capacity);
  // Writes what the conversion still holds back (EUC-JISX0213 keeps a base character until it
  // knows that no combining mark follows) and returns to the initial state.
  TranscodeStep Finish(char* output, std::size_t capacity);

 private:
  void* handle_ = nullptr;
};

}  // namespace zelvane
