#include "input/shift_jis_check.h"

#include <array>

#include "platform/encoding.h"
#include "platform/shift_jis_bytes.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// What a byte is where a character starts: a whole character, the lead byte of a pair, or no
// character of code page 932.
enum ByteKind : unsigned char { kCharacter, kLead, kInvalid };

constexpr std::array<unsigned char, 256> kByteKind = [] {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    kinds[c] = IsShiftJisLeadByte(byte)     ? kLead
               : IsShiftJisSingleByte(byte) ? kCharacter
                                            : kInvalid;
  }
  return kinds;
}();

}  // namespace

void ShiftJisCheck::Feed(std::string_view block) {
  if (sample_.size() < kSampleBytes) sample_.append(block.substr(0, kSampleBytes - sample_.size()));
  const std::uint64_t offset = fed_;  // of block[0]
  fed_ += block.size();
  if (firstInvalid_ || block.empty()) return;
  std::size_t i = 0;
  if (inPair_) {
    inPair_ = false;
    if (!IsShiftJisTrailByte(static_cast<unsigned char>(block[0]))) {
      firstInvalid_ = offset - 1;  // the lead byte's
      return;
    }
    i = 1;
  }
  const std::size_t size = block.size();
  while (i < size) {
    const unsigned char kind = kByteKind[static_cast<unsigned char>(block[i])];
    if (kind == kCharacter) {
      ++i;
    } else if (kind == kLead) {
      if (i + 1 == size) {
        inPair_ = true;
        return;
      }
      if (!IsShiftJisTrailByte(static_cast<unsigned char>(block[i + 1]))) {
        firstInvalid_ = offset + i;
        return;
      }
      i += 2;
    } else {
      firstInvalid_ = offset + i;
      return;
    }
  }
}

std::string ShiftJisCheck::Warning(std::string_view utf8InputPath) const {
  const std::string path(utf8InputPath);
  if (LooksLikeUtf8(sample_)) {
    return "warning: " +
           Tr("{} looks like UTF-8, not Shift-JIS; it is converted as the bytes it is, so its "
              "Japanese will not read correctly",
              {path}) +
           "\n";
  }
  // Valid Shift-JIS may still be UTF-8 with a few bad bytes: read as Shift-JIS without a word,
  // its Japanese would be garbled.
  if (const Utf8Census utf8 = CountUtf8(sample_);
      utf8.badBytes > 0 && utf8.sequences >= 8 * utf8.badBytes) {
    return "warning: " +
           Tr("{} looks like UTF-8 with bytes that are not (first at offset {}), so it was read "
              "as Shift-JIS and its Japanese will not read correctly; --encoding utf-8 reads it "
              "as UTF-8, each bad byte as 〓",
              {path, std::to_string(utf8.firstBad)}) +
           "\n";
  }
  std::optional<std::uint64_t> firstInvalid = firstInvalid_;
  if (inPair_ && !firstInvalid) firstInvalid = fed_ - 1;  // a lead byte ends the input
  if (firstInvalid) {
    return "warning: " +
           Tr("{} is not valid Shift-JIS (first bad byte at offset {}); such bytes are shown as "
              "blank cells or dropped",
              {path, std::to_string(*firstInvalid)}) +
           "\n";
  }
  return {};
}

}  // namespace zelvane
