#include "cli/failure_reason.h"

#include "core/messages_text.h"
#include "platform/file_status.h"

namespace zelvane {
namespace {

// How the file a message names failed: read, created, or copied (read, then created).
enum class Access { kRead, kCreate, kCopy };

struct FileMessage {
  std::string_view prefix;  // the message up to the name
  Access access;
};

constexpr FileMessage kFileMessages[] = {
    {messages::kInputCannotOpen, Access::kRead},
    {messages::kOutputCannotOpen, Access::kCreate},
    {messages::kTitlePageCannotOpen, Access::kCreate},
    {messages::kDispatchCannotOpen, Access::kCreate},
    {messages::kImageCopyFailed, Access::kCopy},
};

struct Refusal {
  std::string_view prefix;
  std::string_view reason;
};

// The rules PrepareJob applies to the names, in the words of the command line.
constexpr Refusal kRefusals[] = {
    {messages::kInputNotText, "the input must end in .txt (or have no extension: .txt is added)"},
    {messages::kOutputNotHtml, "the output must end in .htm, .html, .shtm or .shtml"},
    {messages::kNameHasForbiddenCharacter,
     "a file name must not hold \" * < > ? | or a control character"},
};

constexpr std::string_view kWriteFailed =
    "it could not be written in full (a full disk, or a file size limit)";

std::optional<std::string> NonEmpty(std::string reason) {
  if (reason.empty()) return std::nullopt;
  return reason;
}

}  // namespace

std::optional<std::string> FailureReason(std::string_view sjisMessage) {
  for (const FileMessage& file : kFileMessages) {
    if (!sjisMessage.starts_with(file.prefix)) continue;
    const std::string_view name = sjisMessage.substr(file.prefix.size());
    if (name.empty()) return std::nullopt;
    switch (file.access) {
      case Access::kRead:
        return NonEmpty(WhyCannotRead(name));
      case Access::kCreate:
        // Nothing stands in the way any more: the file was opened, and writing it failed.
        if (auto reason = NonEmpty(WhyCannotCreate(name))) return reason;
        return std::string(kWriteFailed);
      case Access::kCopy:
        // The name is the image that could not be read or the copy that could not be made.
        if (auto reason = NonEmpty(WhyCannotRead(name))) return reason;
        return NonEmpty(WhyCannotCreate(name));
    }
  }
  for (const Refusal& refusal : kRefusals) {
    if (sjisMessage.starts_with(refusal.prefix)) return std::string(refusal.reason);
  }
  return std::nullopt;
}

}  // namespace zelvane
