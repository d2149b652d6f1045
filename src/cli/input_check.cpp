#include "cli/input_check.h"

#include <memory>

#include "input/shift_jis_check.h"
#include "platform/streams.h"

namespace zelvane {

std::string InputWarning(const std::string& sjisInputPath, const std::string& utf8InputPath) {
  InputStream input;
  if (!input.Open(sjisInputPath, StreamMode::kRaw)) return {};
  constexpr std::size_t kBlockBytes = ShiftJisCheck::kSampleBytes;
  const auto block = std::make_unique<char[]>(kBlockBytes);
  ShiftJisCheck check;
  while (!check.Settled()) {
    const std::size_t got = input.ReadBlock(block.get(), kBlockBytes);
    if (got == 0) break;
    check.Feed({block.get(), got});
  }
  return check.Warning(utf8InputPath);
}

}  // namespace zelvane
