#include "modern/text_sources.h"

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

constexpr bool IsShiftJisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsShiftJisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// The bytes of a character the code page refuses: a lead byte with a trail byte is one unknown
// character; a lead byte without one, or any other byte, stands alone.
std::size_t RefusedLength(std::string_view bytes) {
  if (bytes.size() >= 2 && IsShiftJisLead(static_cast<unsigned char>(bytes[0])) &&
      IsShiftJisTrail(static_cast<unsigned char>(bytes[1]))) {
    return 2;
  }
  return 1;
}

// Reads input block by block into feed(block) until feed returns false or the input ends.
template <typename Feed>
void ReadBlocks(InputStream& input, Feed feed) {
  const auto block = std::make_unique<char[]>(kBlockSize);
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
  void Finish() {
    if (!line_.empty()) EndLine(false);
    reader_.Finish();
  }

 private:
  void Add(char32_t codePoint) {
    const bool afterReturn = afterReturn_;
    afterReturn_ = codePoint == '\r';
    if (codePoint == '\n' && afterReturn) return;  // CR LF: the line ended at the CR
    if (codePoint == '\r' || codePoint == '\n') {
      EndLine(true);
      return;
    }
    line_ += codePoint;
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

  ImportWarnings warnings_;
  AozoraReader reader_;
  std::u32string line_;
  std::uint64_t lineNumber_ = 1;
  std::uint64_t firstColumn_ = 1;
  bool afterReturn_ = false;
};

}  // namespace

ShiftJisToUtf8::ShiftJisToUtf8() : transcoder_("CP932", "UTF-8") { utf8_.resize(kBlockSize); }

void ShiftJisToUtf8::Feed(std::string_view block, ZelvaneNotationReader& reader) {
  if (block.empty()) return;
  if (!carry_.empty()) {  // a lead byte: one more byte settles it
    const std::string joined = carry_ + block[0];
    carry_.clear();
    Convert(joined, true, reader);
    if (carry_.empty()) {
      block.remove_prefix(1);
    } else {
      carry_.clear();  // what it kept is the block's first byte: read it with the block
    }
  }
  Convert(block, true, reader);
}

void ShiftJisToUtf8::Finish(ZelvaneNotationReader& reader) {
  const std::string rest = std::move(carry_);
  carry_.clear();
  Convert(rest, false, reader);
}

void ShiftJisToUtf8::Convert(std::string_view bytes, bool more, ZelvaneNotationReader& reader) {
  while (!bytes.empty()) {
    const TranscodeStep step = transcoder_.Convert(bytes, utf8_.data(), utf8_.size());
    if (step.written > 0) reader.Feed(std::string_view(utf8_.data(), step.written));
    bytes.remove_prefix(step.read);
    switch (step.stop) {
      case TranscodeStop::kDone:
      case TranscodeStop::kOutputFull:
        break;
      case TranscodeStop::kIncomplete:
        if (more) {
          carry_.assign(bytes);
          return;
        }
        reader.Feed(kReplacement);
        return;
      case TranscodeStop::kInvalid:
        reader.Feed(kReplacement);
        bytes.remove_prefix(RefusedLength(bytes));
        break;
    }
  }
}

std::string_view UpToEndOfText(std::string_view block, bool& ended) {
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
      ReadBlocks(input, [&](std::string_view block) {
        decoder.Feed(block, gathered);
        reader.Feed(gathered.utf8);
        gathered.utf8.clear();
        return true;
      });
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
    if (encoding == TextEncoding::kShiftJis) block = UpToEndOfText(block, ended);
    decoder.Feed(block, lines);
    return !ended;
  });
  decoder.Finish(lines);
  lines.Finish();
}

void WalkPlainShiftJisText(InputStream& input, TextEventSink& sink) {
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

}  // namespace zelvane
