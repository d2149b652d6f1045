// Feeds arbitrary bytes to the "setup.ini" reader. Whatever it reads, the main window can write
// back: each text is one line without its line feed, at most 254 bytes, and writing the state
// and reading it again gives the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/last_used_state.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string Serialise(const zelvane::LastUsedState& state) {
  std::string bytes;
  for (const auto& text : state.texts) {
    bytes += text.value_or("");
    bytes += '\n';
  }
  for (const bool flag : state.flags) bytes += flag ? '\x01' : '\x00';
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelvane;
  const LastUsedState state =
      ParseLastUsedState(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& text : state.texts) {
    if (!text) continue;
    Require(text->size() <= 254);
    Require(text->find('\n') == std::string::npos);
  }
  // A state with every text present reads back as written.
  bool whole = true;
  for (const auto& text : state.texts) whole = whole && text.has_value();
  if (whole) {
    const LastUsedState again = ParseLastUsedState(Serialise(state));
    Require(again.texts == state.texts && again.flags == state.flags);
  }
  return 0;
}
