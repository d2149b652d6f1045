/*
 * Turns a text file into events for a sink, one block of input at a time. OpenTextToWalk must run
 * first: it detects the encoding and notation, rewinds, and skips any byte-order mark. WalkText
 * then picks a path. Zelvane notation goes to ZelvaneNotationReader as UTF-8; Shift-JIS reaches it
 * through ShiftJisToUtf8, which caches each code-page answer and carries a lead byte cut off at a
 * block's end. Aozora notation is decoded into lines that feed AozoraReader. For Shift-JIS, both
 * notations stop reading at a 0x1A byte.
 */
#include "modern/html/text_sources.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "input/aozora_reader.h"
#include "input/import.h"
#include "input/import_warnings.h"
#include "input/shift_jis_encoder.h"

namespace zelvane {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kBlockSize = 1 << 16;

// Lead bytes are 0x81–0x9F (31 values) and 0xE0–0xFC (29 values), which makes the 60 rows of
// kLeadBytes.
constexpr bool IsShiftJisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsShiftJisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Reads input block by block into feed(block) until feed returns false or the input ends.
template <typename Feed>
void ReadBlocks(InputStream& input, Feed feed) {
  const auto block = std::make_unique<char[]>(kBlockSize);
  // The loop ends when ReadBlock returns 0, taken as the end of input.
  for (std::size_t got; (got = input.ReadBlock(block.get(), kBlockSize)) > 0;) {
    if (!feed(std::string_view(block.get(), got))) return;
  }
}

// Decoded characters as UTF-8, bad bytes as U+FFFD, gathered for a block.
class Utf8Gatherer final : public DecodedTextSink {
 public:
  void Character(char32_t codePoint, std::string_view) override { AppendUtf8(codePoint, utf8); }
  void BadBytes(std::string_view) override { utf8.append(kReplacement); }
  std::string utf8;
};

// Decoded characters cut into lines for the Aozora Bunko reader: a line ends at CR LF, LF or CR,
// and a line longer than kLongestLine goes on in pieces.
class AozoraLines final : public DecodedTextSink {
 public:
  explicit AozoraLines(TextEventSink& sink) : reader_(sink, warnings_) {}

  void Character(char32_t codePoint, std::string_view) override { Add(codePoint); }
  void BadBytes(std::string_view) override { Add(U'\uFFFD'); }
  // A last line with no line break is passed with lineEnds false.
  void Finish() {
    if (!line_.empty()) EndLine(false);
    reader_.Finish();
  }

 private:
  // "a\r\nb" gives lines "a" and "b": the CR ends the line and the LF after it is skipped. "a\n\r"
  // gives "a" and then an empty line.
  void Add(char32_t codePoint) {
    const bool afterReturn = afterReturn_;
    afterReturn_ = codePoint == '\r';
    if (codePoint == '\n' && afterReturn) return;  // CR LF: the line ended at the CR
    if (codePoint == '\r' || codePoint == '\n') {
      EndLine(true);
      return;
    }
    line_ += codePoint;
    // A line that reaches kLongestLine is passed on unfinished; the next piece keeps the line
    // number and starts at the column after it.
    if (line_.size() >= kLongestLine) EndLine(false);
  }
  void EndLine(bool lineEnds) {
    reader_.ReadLine(line_, lineNumber_, firstColumn_, lineEnds);
    if (lineEnds) {
      ++lineNumber_;
      firstColumn_ = 1;
    } else {
      firstColumn_ += line_.size();
    }
    line_.clear();
  }

  // Declared before reader_ so that it is built before the reader that receives it.
  ImportWarnings warnings_;
  AozoraReader reader_;
  std::u32string line_;
  std::uint64_t lineNumber_ = 1;
  std::uint64_t firstColumn_ = 1;
  bool afterReturn_ = false;
};

}  // namespace

// Every byte that is not a lead byte gets its single-byte form; lead-byte entries stay at length 0
// and are never read from singles_.
ShiftJisToUtf8::ShiftJisToUtf8()
    : transcoder_("CP932", "UTF-8"), rows_(static_cast<std::size_t>(kLeadBytes) * 256) {
  for (int c = 0; c < 256; ++c) {
    if (!IsShiftJisLead(static_cast<unsigned char>(c))) {
      const char byte = static_cast<char>(c);
      singles_[c] = Ask(std::string_view(&byte, 1));
    }
  }
  // Convert flushes only once out reaches kBlockSize, and each character then copies 3 bytes, so
  // the 8 extra bytes hold the last one.
  utf8_.resize(kBlockSize + 8);
}

// A failed step, a partial read, or an answer longer than 3 bytes leaves length 0, which Convert
// writes as U+FFFD.
ShiftJisToUtf8::Utf8Form ShiftJisToUtf8::Ask(std::string_view sjis) {
  Utf8Form form;
  char out[8];
  const TranscodeStep step = transcoder_.Convert(sjis, out, sizeof out);
  if (step.stop == TranscodeStop::kDone && step.read == sjis.size() && step.written > 0 &&
      step.written <= sizeof form.bytes) {
    form.length = static_cast<std::uint8_t>(step.written);
    std::memcpy(form.bytes, out, step.written);
  }
  return form;
}

const ShiftJisToUtf8::Utf8Form* ShiftJisToUtf8::Row(unsigned char lead) {
  // Maps both lead ranges onto 0..59: 0x81→0, 0x9F→30, 0xE0→31, 0xFC→59.
  const int index = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F;
  Utf8Form* row = rows_.data() + static_cast<std::size_t>(index) * 256;
  if (!rowFilled_[index]) {
    rowFilled_[index] = true;
    // Only valid trail bytes are asked; the other slots stay at length 0 and Convert never indexes
    // them.
    for (int trail = 0; trail < 256; ++trail) {
      if (!IsShiftJisTrail(static_cast<unsigned char>(trail))) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      row[trail] = Ask(std::string_view(pair, 2));
    }
  }
  return row;
}

void ShiftJisToUtf8::Feed(std::string_view block, ZelvaneNotationReader& reader) {
  if (block.empty()) return;
  // carry_ holds a lead byte left at the end of the previous block; joined with this block's first
  // byte, it is converted as a pair.
  if (!carry_.empty()) {  // a lead byte: one more byte settles it
    const std::string joined = carry_ + block[0];
    carry_.clear();
    Convert(joined, true, reader);
    block.remove_prefix(1);
    if (!carry_.empty()) {  // no trail after all: the block's first byte is read on its own
      carry_.clear();
      block = std::string_view(block.data() - 1, block.size() + 1);
    }
  }
  Convert(block, true, reader);
}

// A lead byte still waiting at the end has no trail; converted with more false, it becomes U+FFFD.
void ShiftJisToUtf8::Finish(ZelvaneNotationReader& reader) {
  const std::string rest = std::move(carry_);
  carry_.clear();
  Convert(rest, false, reader);
}

void ShiftJisToUtf8::Convert(std::string_view bytes, bool more, ZelvaneNotationReader& reader) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  // Written into the buffer directly: at most 3 bytes a character, and room for 4 kept.
  char* out = utf8_.data();
  char* const full = out + kBlockSize;
  const auto flush = [&] {
    reader.Feed(std::string_view(utf8_.data(), static_cast<std::size_t>(out - utf8_.data())));
    out = utf8_.data();
  };
  while (p < end) {
    if (out >= full) flush();
    const unsigned char c = *p;
    // Bytes below 0x80 are copied without a table lookup.
    if (c < 0x80) {  // ASCII is itself
      *out++ = static_cast<char>(c);
      ++p;
      continue;
    }
    // A byte at 0x80 or above that is not a lead uses its single-byte form.
    const Utf8Form* form = &singles_[c];
    std::size_t used = 1;
    if (IsShiftJisLead(c)) {
      if (p + 1 == end) {
        if (more) {
          carry_.assign(1, static_cast<char>(c));
          break;
        }
        form = &refused_;
      } else if (IsShiftJisTrail(p[1])) {
        const int row = c <= 0x9F ? c - 0x81 : c - 0xE0 + 0x1F;
        // A filled row is indexed directly, which skips the call that would fill it.
        form = rowFilled_[row] ? &rows_[static_cast<std::size_t>(row) * 256 + p[1]] : &Row(c)[p[1]];
        used = 2;  // a pair the code page has no character for is one unknown character
      } else {
        form = &refused_;
      }
    }
    if (form->length == 0) {
      std::memcpy(out, kReplacement.data(), 3);
      out += 3;
    } else {
      // All three bytes are copied but only length is counted; the next character overwrites the
      // extra bytes.
      std::memcpy(out, form->bytes, 3);
      out += form->length;
    }
    p += used;
  }
  // Hands on whatever is left in the buffer, so the reader gets each converted stretch before
  // Convert returns.
  if (out != utf8_.data()) flush();
}

std::string_view UpToEndOfText(std::string_view block, bool& ended) {
  // ended is only ever set to true here, so callers start it at false.
  const void* end = std::memchr(block.data(), 0x1A, block.size());
  if (end == nullptr) return block;
  ended = true;
  return block.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - block.data()));
}

void WalkZelvaneText(InputStream& input, TextEncoding encoding, TextEventSink& sink) {
  ZelvaneNotationReader reader(sink);
  switch (encoding) {
    case TextEncoding::kUtf8:
      ReadBlocks(input, [&](std::string_view block) {
        reader.Feed(block);
        return true;
      });
      break;
    case TextEncoding::kShiftJis: {
      ShiftJisToUtf8 convert;
      // Returning false after a 0x1A stops ReadBlocks, so nothing after it is read.
      ReadBlocks(input, [&](std::string_view block) {
        bool ended = false;
        convert.Feed(UpToEndOfText(block, ended), reader);
        return !ended;
      });
      convert.Finish(reader);
      break;
    }
    case TextEncoding::kUtf16LittleEndian:
    case TextEncoding::kUtf16BigEndian: {
      TextDecoder decoder(encoding);
      Utf8Gatherer gathered;
      // The UTF-8 gathered from each block goes to the reader at once and is cleared, so it never
      // grows beyond one block's worth.
      ReadBlocks(input, [&](std::string_view block) {
        decoder.Feed(block, gathered);
        reader.Feed(gathered.utf8);
        gathered.utf8.clear();
        return true;
      });
      // Whatever the decoder still holds at the end arrives only through Finish, so it is fed to
      // the reader separately.
      decoder.Finish(gathered);
      reader.Feed(gathered.utf8);
      break;
    }
  }
  reader.Finish();
}

void WalkAozoraText(InputStream& input, TextEncoding encoding, TextEventSink& sink) {
  TextDecoder decoder(encoding);
  AozoraLines lines(sink);
  ReadBlocks(input, [&](std::string_view block) {
    bool ended = false;
    // Only Shift-JIS is cut at 0x1A; the other encodings are read to their end.
    if (encoding == TextEncoding::kShiftJis) block = UpToEndOfText(block, ended);
    decoder.Feed(block, lines);
    return !ended;
  });
  decoder.Finish(lines);
  lines.Finish();
}

void WalkPlainShiftJisText(InputStream& input, TextEventSink& sink) {
  // With furigana off, "(" stays text, as this plain path needs.
  ZelvaneNotationReader reader(sink, /*furigana=*/false);
  ShiftJisToUtf8 convert;
  ReadBlocks(input, [&](std::string_view block) {
    bool ended = false;
    convert.Feed(UpToEndOfText(block, ended), reader);
    return !ended;
  });
  convert.Finish(reader);
  reader.Finish();
}

WriterResult OpenTextToWalk(std::string_view inputName, const ImportOptions& options,
                            TConversionJob& job, InputStream& input, InputDetection& detected) {
  if (!input.Open(inputName, StreamMode::kRaw)) {
    RecordFailure(job, FailedOperation::kOpenToRead, inputName, input.LastError());
    return kInputCannotOpen;
  }
  // One byte is read to tell an empty file apart, then pushed back before detection.
  const int first = input.Read();
  if (first == kEndOfInput) {
    AssignFailedName(job, inputName);
    return kInputEmpty;
  }
  input.PushBack(first);
  detected = DetectInput(input, options);
  // Detection may consume input, so the stream is rewound before the mark is skipped.
  input.Seek(0);
  if (detected.byteOrderMark) {
    // A UTF-8 mark is 3 bytes (EF BB BF); a UTF-16 mark is 2.
    const int markLength = detected.encoding == TextEncoding::kUtf8 ? 3 : 2;
    for (int i = 0; i < markLength; ++i) input.Read();
  }
  return kWriterSuccess;
}

void WalkText(InputStream& input, const InputDetection& detected, TextEventSink& sink) {
  if (detected.notation == TextNotation::kAozora) {
    WalkAozoraText(input, detected.encoding, sink);
  } else {
    WalkZelvaneText(input, detected.encoding, sink);
  }
}

}  // namespace zelvane
