#include "platform/program_path.h"

#include <unistd.h>

#include <vector>

#include "platform/encoding.h"

namespace zelvane {

std::optional<std::string> ProgramFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(length));
      const std::size_t slash = path.rfind('/');
      if (slash == std::string::npos) return std::nullopt;
      path.resize(slash + 1);
      return Utf8ToSjis(path);
    }
    // The name filled the buffer and may have been cut: try again with more room.
    if (buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zelvane
