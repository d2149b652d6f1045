#pragma once
// Tells whether an input is the Shift-JIS text a conversion expects, from its raw bytes as they
// are read, block by block, so that the text is read only once. It only warns: the conversion
// takes every byte as the composers define it.
//
//   ShiftJisCheck check;
//   check.Feed("a\x82");  // "あ" cut between two blocks
//   check.Feed("\xA0");
//   check.Warning("a.txt") == ""
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

class ShiftJisCheck {
 public:
  // The bytes that tell UTF-8 from Shift-JIS: the first 64 KiB.
  static constexpr std::size_t kSampleBytes = std::size_t{1} << 16;

  // The next bytes of the input, right after those fed before.
  void Feed(std::string_view block);

  // True when more bytes could no longer change the warning, so reading may stop.
  bool Settled() const { return firstInvalid_.has_value() && sample_.size() >= kSampleBytes; }

  // After the last block: a "warning: ..." line (ending in "\n") naming the input
  // utf8InputPath when the bytes look like UTF-8 or hold bytes that are not valid Shift-JIS;
  // empty when they are fine.
  std::string Warning(std::string_view utf8InputPath) const;

 private:
  std::string sample_;
  std::optional<std::uint64_t> firstInvalid_;  // offset of the first byte that is not valid
  std::uint64_t fed_ = 0;
  bool inPair_ = false;  // the last byte fed is a lead byte still waiting for its trail
};

}  // namespace zelvane
