#include "cli/terminal_messages.h"

#include <cstdio>

#include "cli/failure_reason.h"
#include "platform/encoding.h"

namespace zelvane {

std::string TerminalText(std::string_view sjisMessage, MessageKind kind) {
  std::string lines = SjisToUtf8Lossy(sjisMessage) + "\n";
  if (kind == MessageKind::kFailure) {
    if (const auto reason = FailureReason(sjisMessage)) lines += "reason: " + *reason + "\n";
  }
  return lines;
}

void TerminalMessages::ShowMessage(std::string_view text, MessageKind kind) {
  if (kind == MessageKind::kFailure) {
    any_failure_ = true;
    std::fputs(TerminalText(text, kind).c_str(), stderr);
  } else if (!quiet_) {
    std::fputs(TerminalText(text, kind).c_str(), stdout);
  }
}

void TerminalMessages::Warn(std::string_view utf8Lines) {
  std::fwrite(utf8Lines.data(), 1, utf8Lines.size(), stderr);
}

void HeldMessages::ShowMessage(std::string_view text, MessageKind kind) {
  (kind == MessageKind::kFailure ? failures_ : completions_) += TerminalText(text, kind);
}

void HeldMessages::AddFailure(std::string_view utf8Line) {
  failures_ += utf8Line;
  failures_ += '\n';
}

}  // namespace zelvane
