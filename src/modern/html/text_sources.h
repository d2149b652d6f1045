#pragma once
// The texts a modern edition is read from, walked into a sink: a file in Zelvane's notation or
// Aozora Bunko's in any of the encodings the import knows, and a plain Shift-JIS text (the
// afterword). Each reads in blocks, so memory stays flat whatever the size of the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversion_job.h"
#include "core/writer_result.h"
#include "input/import.h"
#include "input/text_decoder.h"
#include "input/text_events.h"
#include "input/zelvane_notation_reader.h"
#include "platform/streams.h"
#include "platform/transcoder.h"

namespace zelvane {

// Shift-JIS (code page 932) into UTF-8 for a notation reader: bytes that are no character become
// U+FFFD, a character cut by the end of a block waits for the next one. The code page's own table
// (iconv's) decides each character; it is asked once for each, as the text first uses it.
//   ShiftJisToUtf8 convert;
//   convert.Feed("\x8A", reader);   // nothing yet
//   convert.Feed("\xBF", reader);   // reader.Feed("漢")
//   convert.Finish(reader);
class ShiftJisToUtf8 {
 public:
  ShiftJisToUtf8();
  void Feed(std::string_view block, ZelvaneNotationReader& reader);
  void Finish(ZelvaneNotationReader& reader);

 private:
  // The UTF-8 form of one character: length 0 when the code page has none.
  struct Utf8Form {
    std::uint8_t length = 0;
    char bytes[3] = {};
  };
  static constexpr int kLeadBytes = 60;  // 81..9F, E0..FC

  void Convert(std::string_view bytes, bool more, ZelvaneNotationReader& reader);
  Utf8Form Ask(std::string_view sjis);
  const Utf8Form* Row(unsigned char lead);

  Transcoder transcoder_;
  Utf8Form singles_[256];
  Utf8Form refused_;  // a lead byte without its trail
  std::vector<Utf8Form> rows_;  // 256 forms for each lead byte, filled as first used
  bool rowFilled_[kLeadBytes] = {};
  std::string carry_;
  std::string utf8_;  // the converted text, handed on a block at a time
};

// The bytes of a Shift-JIS text up to its end, or up to a 0x1A byte, which ends a text read as
// text (so the modern edition holds what the design's editions hold).
std::string_view UpToEndOfText(std::string_view block, bool& ended);

// Reads input (a raw stream at the start of the text, after any byte-order mark) to its end.
//   Zelvane's notation, as typed (ZelvaneNotationReader).
void WalkZelvaneText(InputStream& input, TextEncoding encoding, TextEventSink& sink);
//   Aozora Bunko's notation (AozoraReader); its warnings are the import's business.
void WalkAozoraText(InputStream& input, TextEncoding encoding, TextEventSink& sink);
//   A Shift-JIS text without notation: every "(" is text.
void WalkPlainShiftJisText(InputStream& input, TextEventSink& sink);

// Opens a text file to walk: detects its encoding and notation (options may name them) and
// steps past its byte-order mark. kWriterSuccess, or kInputCannotOpen / kInputEmpty with the name
// in job.FailedName.
WriterResult OpenTextToWalk(std::string_view inputName, const ImportOptions& options,
                            TConversionJob& job, InputStream& input, InputDetection& detected);
// Walks a text OpenTextToWalk opened, in its notation.
void WalkText(InputStream& input, const InputDetection& detected, TextEventSink& sink);

}  // namespace zelvane
