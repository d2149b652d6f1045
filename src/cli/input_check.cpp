#include "cli/input_check.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/encoding.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

constexpr std::size_t kSampleBytes = 1 << 16;  // enough to tell UTF-8 from Shift-JIS

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsValidTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool IsValidSingle(unsigned char c) { return c < 0x80 || (c >= 0xA1 && c <= 0xDF); }

}  // namespace

void WarnAboutInput(const std::string& sjisInputPath, const std::string& utf8InputPath) {
  InputStream input;
  if (!input.Open(sjisInputPath, StreamMode::kRaw)) return;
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
      if (!IsValidTrail(static_cast<unsigned char>(block[0]))) first_invalid = offset - 1;
      i = 1;
      in_pair = false;
    }
    for (; i < got && !first_invalid; ++i) {
      const auto c = static_cast<unsigned char>(block[i]);
      if (c < 0x80) continue;  // the common case for the ASCII half of a text
      if (IsLead(c)) {
        if (i + 1 == got) {
          in_pair = true;
        } else if (!IsValidTrail(static_cast<unsigned char>(block[++i]))) {
          first_invalid = offset + i - 1;
        }
      } else if (!IsValidSingle(c)) {
        first_invalid = offset + i;
      }
    }
    offset += got;
    if (first_invalid) break;
  }
  if (in_pair && !first_invalid) first_invalid = offset - 1;  // a lead byte ends the file
  if (LooksLikeUtf8(sample)) {
    std::fprintf(stderr,
                 "warning: %s looks like UTF-8, not Shift-JIS; it is converted as the bytes it "
                 "is, so its Japanese will not read correctly\n",
                 utf8InputPath.c_str());
  } else if (first_invalid) {
    std::fprintf(stderr,
                 "warning: %s is not valid Shift-JIS (first bad byte at offset %llu); such bytes "
                 "are shown as blank cells or dropped\n",
                 utf8InputPath.c_str(), static_cast<unsigned long long>(*first_invalid));
  }
}

}  // namespace zelvane
