#include "cli/input_check.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/encoding.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

constexpr std::size_t kSampleBytes = 1 << 16;  // enough to tell UTF-8 from Shift-JIS

// What a byte is where a character starts: a whole character, the lead byte of a pair, or no
// character of code page 932.
enum ByteKind : unsigned char { kCharacter, kLead, kInvalid };

constexpr std::array<unsigned char, 256> kByteKind = [] {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0x80; c < 0x100; ++c) {
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    const bool katakana = c >= 0xA1 && c <= 0xDF;
    kinds[c] = lead ? kLead : katakana ? kCharacter : kInvalid;
  }
  return kinds;
}();

constexpr std::array<bool, 256> kValidTrail = [] {
  std::array<bool, 256> valid{};
  for (int c = 0x40; c <= 0xFC; ++c) valid[c] = c != 0x7F;
  return valid;
}();

}  // namespace

std::string InputWarning(const std::string& sjisInputPath, const std::string& utf8InputPath) {
  InputStream input;
  if (!input.Open(sjisInputPath, StreamMode::kRaw)) return {};
  const auto block = std::make_unique<char[]>(kSampleBytes);
  std::string sample;
  std::optional<std::uint64_t> first_invalid;
  std::uint64_t offset = 0;  // of block[0]
  bool in_pair = false;      // the block's first byte is the trail of a lead byte before it
  for (;;) {
    const std::size_t got = input.ReadBlock(block.get(), kSampleBytes);
    if (got == 0) break;
    if (sample.empty()) sample.assign(block.get(), got);
    std::size_t i = 0;
    if (in_pair) {
      if (!kValidTrail[static_cast<unsigned char>(block[0])]) first_invalid = offset - 1;
      i = 1;
      in_pair = false;
    }
    while (i < got && !first_invalid) {
      const unsigned char kind = kByteKind[static_cast<unsigned char>(block[i])];
      if (kind == kCharacter) {
        ++i;
      } else if (kind == kLead) {
        if (i + 1 == got) {
          in_pair = true;
          ++i;
        } else if (kValidTrail[static_cast<unsigned char>(block[i + 1])]) {
          i += 2;
        } else {
          first_invalid = offset + i;
        }
      } else {
        first_invalid = offset + i;
      }
    }
    offset += got;
    if (first_invalid) break;
  }
  if (in_pair && !first_invalid) first_invalid = offset - 1;  // a lead byte ends the file
  if (LooksLikeUtf8(sample)) {
    return "warning: " + utf8InputPath +
           " looks like UTF-8, not Shift-JIS; it is converted as the bytes it is, so its "
           "Japanese will not read correctly\n";
  }
  // Valid Shift-JIS may still be UTF-8 with a few bad bytes: read as Shift-JIS without a word,
  // its Japanese would be garbled.
  if (const Utf8Census utf8 = CountUtf8(sample);
      utf8.badBytes > 0 && utf8.sequences >= 8 * utf8.badBytes) {
    return "warning: " + utf8InputPath +
           " looks like UTF-8 with bytes that are not (first at offset " +
           std::to_string(utf8.firstBad) +
           "), so it was read as Shift-JIS and its Japanese will not read correctly; "
           "--encoding utf-8 reads it as UTF-8, each bad byte as 〓\n";
  }
  if (first_invalid) {
    return "warning: " + utf8InputPath + " is not valid Shift-JIS (first bad byte at offset " +
           std::to_string(*first_invalid) + "); such bytes are shown as blank cells or dropped\n";
  }
  return {};
}

}  // namespace zelvane
