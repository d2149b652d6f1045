#include "cli/terminal_messages.h"

#include <cstdio>

#include "platform/encoding.h"
#include "platform/file_status.h"

namespace zelvane {
namespace {

struct Refusal {
  FailedOperation rule;
  std::string_view reason;
};

// The rules PrepareJob applies to the names, in the words of the command line.
constexpr Refusal kRefusals[] = {
    {FailedOperation::kRefuseInputName,
     "the input must end in .txt (or have no extension: .txt is added)"},
    {FailedOperation::kRefuseOutputName, "the output must end in .htm, .html, .shtm or .shtml"},
    {FailedOperation::kRefuseCharacter,
     "a file name must not hold \" * < > ? | or a control character"},
};

constexpr std::string_view kWriteFailed =
    "it could not be written in full (a full disk, or a file size limit)";

}  // namespace

std::optional<std::string> FailureReason(const Failure& failure) {
  for (const Refusal& refusal : kRefusals) {
    if (failure.operation == refusal.rule) return std::string(refusal.reason);
  }
  switch (failure.operation) {
    case FailedOperation::kNone: return std::nullopt;
    case FailedOperation::kWrite:
      // A write that failed without a code of its own fell short too.
      if (failure.error == 0 || IsOutOfRoom(failure.error)) return std::string(kWriteFailed);
      return ErrorText(failure.error);
    default:
      if (failure.error == 0) return std::nullopt;
      return ErrorText(failure.error);
  }
}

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
