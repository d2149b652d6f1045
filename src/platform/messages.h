#pragma once
// The one way the system tells the user something: a modal box with the caption "MsgBox" in the
// desktop program, a line on the terminal for the command line, a recorder in tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace zelvane {

enum class MessageKind {
  kCompletion,  // a writer finished ("標準ファイル出力終了")
  kFailure,     // a refusal or a writer result with a message
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // text is Shift-JIS, exactly as the system words it.
  virtual void ShowMessage(std::string_view text, MessageKind kind) = 0;
  // A failure message with the failure itself, for a front end that says why; the rest show
  // the message alone.
  virtual void ShowFailure(std::string_view text, const Failure& failure) {
    static_cast<void>(failure);
    ShowMessage(text, MessageKind::kFailure);
  }
};

class RecordingMessages final : public MessageSink {
 public:
  struct Entry {
    std::string text;
    MessageKind kind;
    Failure failure;  // as ShowFailure passed it; kNone otherwise
  };
  void ShowMessage(std::string_view text, MessageKind kind) override {
    entries.push_back({std::string(text), kind, {}});
  }
  void ShowFailure(std::string_view text, const Failure& failure) override {
    entries.push_back({std::string(text), MessageKind::kFailure, failure});
  }
  std::vector<Entry> entries;
};

}  // namespace zelvane
