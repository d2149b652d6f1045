/*
 * Checks how failures are put into words for the terminal. TerminalText turns a Shift-JIS message
 * into a UTF-8 line and adds a reason line chosen from the Failure given with it. HeldMessages
 * keeps the failures and completions it is shown apart, in the order they arrive. The first test
 * runs a table of messages and failures through TerminalText; the second shows messages through a
 * HeldMessages and reads both kinds back.
 */
#include "cli/terminal_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/messages_text.h"
#include "platform/encoding.h"

namespace zelvane {
namespace {

// The name is appended right after the message text with no separator, as the expected first lines
// are built.
std::string Named(std::string_view message, std::string_view name) {
  return std::string(message) + std::string(name);
}

// Most reason lines use the system's wording for the error code. ENOSPC, EFBIG, EDQUOT and a write
// failure with code 0 all share the one "could not be written in full" line. A refused name gets
// its rule instead.
TEST(TerminalText, PutsTheReasonOfEachFailureUnderItsMessage) {
  constexpr std::string_view kFull =
      "reason: it could not be written in full (a full disk, or a file size limit)\n";
  // Code 0 still gets a reason for a write or a refusal. It gets none for kNone, for an open that
  // failed without a code, or for a default Failure.
  const struct {
    std::string message;  // Shift-JIS, as the system words it
    Failure failure;
    std::string reasonLine;  // empty when none is printed
  } cases[] = {
      {Named(messages::kInputCannotOpen, "missing.txt"),
       {FailedOperation::kOpenToRead, "missing.txt", ENOENT},
       "reason: No such file or directory\n"},
      {Named(messages::kInputCannotOpen, "folder.txt"),
       {FailedOperation::kOpenToRead, "folder.txt", EISDIR},
       "reason: Is a directory\n"},
      {Named(messages::kInputCannotOpen, "secret.txt"),
       {FailedOperation::kOpenToRead, "secret.txt", EACCES},
       "reason: Permission denied\n"},
      {Named(messages::kOutputCannotOpen, "/no/such/o.htm"),
       {FailedOperation::kCreate, "/no/such/o.htm", ENOENT},
       "reason: No such file or directory\n"},
      {Named(messages::kOutputCannotOpen, "/plain/o.htm"),
       {FailedOperation::kCreate, "/plain/o.htm", ENOTDIR},
       "reason: Not a directory\n"},
      {Named(messages::kTitlePageCannotOpen, "/a/af.htm"),
       {FailedOperation::kCreate, "/a/af.htm", kNameNotConvertible},
       "reason: the name is not valid Shift-JIS\n"},
      {Named(messages::kOutputCannotOpen, "o.htm"), {FailedOperation::kWrite, "o.htm", ENOSPC},
       std::string(kFull)},
      {Named(messages::kOutputCannotOpen, "o.htm"), {FailedOperation::kWrite, "o.htm", EFBIG},
       std::string(kFull)},
      {Named(messages::kOutputCannotOpen, "o.htm"), {FailedOperation::kWrite, "o.htm", EDQUOT},
       std::string(kFull)},
      // A short file without an error code of its own fell short all the same.
      {Named(messages::kOutputCannotOpen, "o.epub"), {FailedOperation::kWrite, "o.epub", 0},
       std::string(kFull)},
      {Named(messages::kOutputCannotOpen, "o.htm"), {FailedOperation::kWrite, "o.htm", EIO},
       "reason: Input/output error\n"},
      {Named(messages::kImageCopyFailed, "/t/end.gif"),
       {FailedOperation::kOpenToRead, "/t/end.gif", ENOENT},
       "reason: No such file or directory\n"},
      {std::string(messages::kInputNotText), {FailedOperation::kRefuseInputName, "", 0},
       "reason: the input must end in .txt (or have no extension: .txt is added)\n"},
      {std::string(messages::kOutputNotHtml), {FailedOperation::kRefuseOutputName, "", 0},
       "reason: the output must end in .htm, .html, .shtm or .shtml\n"},
      {Named(messages::kNameHasForbiddenCharacter, "/o?.htm"),
       {FailedOperation::kRefuseCharacter, "/o?.htm", 0},
       "reason: a file name must not hold \" * < > ? | or a control character\n"},
      // Nothing to add: an empty input, or a failure the system gave no code for.
      {Named(messages::kInputEmpty, "empty.txt"), {FailedOperation::kNone, "empty.txt", 0}, ""},
      {Named(messages::kInputCannotOpen, "x.txt"), {FailedOperation::kOpenToRead, "x.txt", 0},
       ""},
      {std::string(messages::kAskForFileNames), {}, ""},
  };
  // The first line is always the message converted lossily to UTF-8 plus a newline, and the reason
  // line, when there is one, follows it directly.
  for (const auto& c : cases) {
    const std::string firstLine = SjisToUtf8Lossy(c.message) + "\n";
    EXPECT_EQ(TerminalText(c.message, c.failure), firstLine + c.reasonLine) << firstLine;
  }
}

// ShowMessage carries no Failure, so a.txt's failure appears as its message alone, while
// ShowFailure puts the ENOENT reason under b.txt's message. A completion goes to Completions and
// never into Failures.
TEST(TerminalText, ShowsAFailureWithoutItsValueAsTheMessageAlone) {
  HeldMessages held;
  held.ShowMessage(Named(messages::kInputCannotOpen, "a.txt"), MessageKind::kFailure);
  held.ShowFailure(Named(messages::kInputCannotOpen, "b.txt"),
                   {FailedOperation::kOpenToRead, "b.txt", ENOENT});
  held.ShowMessage(messages::kModernFileDone, MessageKind::kCompletion);
  EXPECT_EQ(held.Failures(), SjisToUtf8Lossy(Named(messages::kInputCannotOpen, "a.txt")) + "\n" +
                                 SjisToUtf8Lossy(Named(messages::kInputCannotOpen, "b.txt")) +
                                 "\nreason: No such file or directory\n");
  EXPECT_EQ(held.Completions(), SjisToUtf8Lossy(messages::kModernFileDone) + "\n");
  // One failure shown either way is enough for AnyFailure to be true.
  EXPECT_TRUE(held.AnyFailure());
}

}  // namespace
}  // namespace zelvane
