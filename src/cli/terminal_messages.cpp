#include "cli/terminal_messages.h"

#include <string>

#include "platform/encoding.h"

namespace zelvane {

void TerminalMessages::ShowMessage(std::string_view text, MessageKind kind) {
  const std::string line = SjisToUtf8Lossy(text) + "\n";
  if (kind == MessageKind::kFailure) {
    any_failure_ = true;
    std::fputs(line.c_str(), stderr);
  } else if (!quiet_) {
    std::fputs(line.c_str(), stdout);
  }
}

}  // namespace zelvane
