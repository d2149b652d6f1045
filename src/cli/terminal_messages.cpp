#include "cli/terminal_messages.h"

#include <cstdio>

#include "platform/encoding.h"

namespace zelvane {
std::string TerminalText(std::string_view sjisMessage) {
  return SjisToUtf8Lossy(sjisMessage) + "\n";
}

std::string TerminalText(std::string_view sjisMessage, const Failure& failure) {
  std::string lines = TerminalText(sjisMessage);
  if (const auto reason = FailureReason(failure)) lines += "reason: " + *reason + "\n";
  return lines;
}

void TerminalMessages::ShowMessage(std::string_view text, MessageKind kind) {
  if (kind == MessageKind::kFailure) {
    ShowFailure(text, Failure{});
  } else if (!quiet_) {
    std::fputs(TerminalText(text).c_str(), stdout);
  }
}

void TerminalMessages::ShowFailure(std::string_view text, const Failure& failure) {
  any_failure_ = true;
  std::fputs(TerminalText(text, failure).c_str(), stderr);
}

void TerminalMessages::Warn(std::string_view utf8Lines) {
  if (!withWarnings_) return;
  std::fwrite(utf8Lines.data(), 1, utf8Lines.size(), stderr);
}

void HeldMessages::ShowMessage(std::string_view text, MessageKind kind) {
  if (kind == MessageKind::kFailure) {
    ShowFailure(text, Failure{});
  } else {
    completions_ += TerminalText(text);
  }
}

void HeldMessages::ShowFailure(std::string_view text, const Failure& failure) {
  failures_ += TerminalText(text, failure);
}

void HeldMessages::AddFailure(std::string_view utf8Line) {
  failures_ += utf8Line;
  failures_ += '\n';
}

}  // namespace zelvane
