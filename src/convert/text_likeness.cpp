#include "convert/text_likeness.h"

#include <algorithm>
#include <cstdint>

#include "input/text_decoder.h"

namespace zelvane {
namespace {

class UnitCount final : public DecodedTextSink {
 public:
  void Character(char32_t codePoint, std::string_view) override {
    ++characters;
    if (codePoint < 0x20 && codePoint != '\t' && codePoint != '\n' && codePoint != '\r' &&
        codePoint != '\f' && codePoint != 0x1A) {
      ++controls;
    }
  }
  // Runs are valid UTF-8 without CR or LF: only their control characters need a look.
  void Characters(std::string_view utf8, std::size_t count) override {
    characters += count;
    for (const char c : utf8) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 && byte != '\t' && byte != '\f' && byte != 0x1A) ++controls;
    }
  }
  void BadBytes(std::string_view) override { ++bad; }

  std::uint64_t characters = 0;
  std::uint64_t controls = 0;
  std::uint64_t bad = 0;
};

std::size_t MarkLength(const InputDetection& detected) {
  if (!detected.byteOrderMark) return 0;
  return detected.encoding == TextEncoding::kUtf8 ? 3 : 2;
}

}  // namespace

FailedOperation JudgeText(std::string_view sample, const InputDetection& detected, bool whole) {
  sample.remove_prefix(std::min(sample.size(), MarkLength(detected)));
  UnitCount count;
  TextDecoder decoder(detected.encoding);
  decoder.Feed(sample, count);
  // A character cut by the end of a sample that is not the whole input is no fault.
  if (whole) decoder.Finish(count);
  if (count.controls >= kLeastEvidence && count.controls * 20 > count.characters) {
    return FailedOperation::kRefuseControlBytes;
  }
  if (count.bad >= kLeastEvidence && count.bad * 4 > count.characters + count.bad) {
    return FailedOperation::kRefuseUndecodable;
  }
  return FailedOperation::kNone;
}

}  // namespace zelvane
