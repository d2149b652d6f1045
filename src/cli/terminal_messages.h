#pragma once
// Messages on the terminal: completion messages to standard output (unless quiet), failures to
// standard error, each converted from Shift-JIS to UTF-8.
#include <cstdio>

#include "platform/messages.h"

namespace zelvane {

class TerminalMessages final : public MessageSink {
 public:
  explicit TerminalMessages(bool quiet) : quiet_(quiet) {}
  void ShowMessage(std::string_view text, MessageKind kind) override;
  bool AnyFailure() const { return any_failure_; }

 private:
  bool quiet_;
  bool any_failure_ = false;
};

}  // namespace zelvane
