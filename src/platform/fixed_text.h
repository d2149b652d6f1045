#pragma once
// A NUL-terminated byte text inside a fixed buffer, as the records and the settings file
// hold them. Every write is bounded: a text that does not fit is refused, never cut or overrun.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zelvane {

template <std::size_t N>
struct FixedText {
  static_assert(N >= 1);
  static constexpr std::size_t kCapacity = N - 1;  // bytes of text, the NUL excluded

  char bytes[N];

  // Length up to the first NUL; a buffer without NUL (read raw from a file) counts as full.
  std::size_t size() const { return strnlen(bytes, N); }
  bool empty() const { return bytes[0] == '\0'; }
  std::string_view view() const { return std::string_view(bytes, size()); }
  const char* c_str() const { return bytes; }

  // Clears all N bytes, not only the first.
  void Clear() { std::memset(bytes, 0, N); }

  // Copies text and a NUL; false (buffer unchanged) when it does not fit.
  bool Assign(std::string_view text) {
    if (text.size() > kCapacity) return false;
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    return true;
  }

  // Appends text; false (buffer unchanged) when the result would not fit.
  bool Append(std::string_view text) {
    const std::size_t used = size();
    if (used > kCapacity || text.size() > kCapacity - used) return false;
    std::memcpy(bytes + used, text.data(), text.size());
    bytes[used + text.size()] = '\0';
    return true;
  }

  // Ends the text at position (no-op when the text is shorter).
  void Truncate(std::size_t position) {
    if (position < N) bytes[position] = '\0';
  }
};

}  // namespace zelvane
