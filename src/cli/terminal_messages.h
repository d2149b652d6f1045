#pragma once
// Messages on the terminal: completion messages to standard output (unless quiet), failures to
// standard error, each converted from Shift-JIS to UTF-8; a failure that carries why it happened
// is followed by its reason line.
#include <optional>
#include <string>
#include <string_view>

#include "convert/failure_reason.h"
#include "platform/messages.h"

namespace zelvane {

// The lines a message shows as (UTF-8, each ending in "\n").
std::string TerminalText(std::string_view sjisMessage);
// The lines a failure shows as: its message, then "reason: ..." when FailureReason has one.
std::string TerminalText(std::string_view sjisMessage, const Failure& failure);

// The messages of one conversion, with the command line's own warnings about it.
class ConversionMessages : public MessageSink {
 public:
  // utf8Lines: "warning: ..." lines, each ending in "\n".
  virtual void Warn(std::string_view utf8Lines) = 0;
  virtual bool AnyFailure() const = 0;
};

// Prints each message and warning as it comes.
class TerminalMessages final : public ConversionMessages {
 public:
  // quiet: no completion messages; withWarnings false: no warnings either.
  explicit TerminalMessages(bool quiet, bool withWarnings = true)
      : quiet_(quiet), withWarnings_(withWarnings) {}
  void ShowMessage(std::string_view text, MessageKind kind) override;
  void ShowFailure(std::string_view text, const Failure& failure) override;
  void Warn(std::string_view utf8Lines) override;
  bool AnyFailure() const override { return any_failure_; }

 private:
  bool quiet_;
  bool withWarnings_;
  bool any_failure_ = false;
};

// Keeps the lines of one conversion of a batch, for printing when it is done.
class HeldMessages final : public ConversionMessages {
 public:
  void ShowMessage(std::string_view text, MessageKind kind) override;
  void ShowFailure(std::string_view text, const Failure& failure) override;
  void Warn(std::string_view utf8Lines) override { warnings_ += utf8Lines; }
  bool AnyFailure() const override { return !failures_.empty(); }
  // A refusal of the command line's own about this input (UTF-8, one line without "\n").
  void AddFailure(std::string_view utf8Line);

  const std::string& Completions() const { return completions_; }  // for standard output
  const std::string& Warnings() const { return warnings_; }
  const std::string& Failures() const { return failures_; }

 private:
  std::string completions_;
  std::string warnings_;
  std::string failures_;
};

}  // namespace zelvane
