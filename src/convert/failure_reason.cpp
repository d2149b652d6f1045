#include "convert/failure_reason.h"

#include "platform/file_status.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

struct Refusal {
  FailedOperation rule;
  const char* reason;  // English, as the catalogue knows it
};

// The rules PrepareJob applies to the names, in the words of the command line.
constexpr Refusal kRefusals[] = {
    {FailedOperation::kRefuseInputName,
     N_("the input must end in .txt (or have no extension: .txt is added)")},
    {FailedOperation::kRefuseOutputName, N_("the output must end in .htm, .html, .shtm or .shtml")},
    {FailedOperation::kRefuseCharacter,
     N_("a file name must not hold \" * < > ? | or a control character")},
    {FailedOperation::kRefuseControlBytes,
     N_("it does not look like text: more than 1 in 20 of its first 64 KiB are control bytes "
        "(NUL and the like); a UTF-16 text without a byte-order mark needs --encoding utf-16")},
    {FailedOperation::kRefuseUndecodable,
     N_("it does not look like text: more than 1 in 4 of its first 64 KiB are bytes invalid in "
        "the encoding it was read in; --encoding ENC names another, and with --encoding, --force "
        "converts it anyway")},
};

constexpr const char* kWriteFailed =
    N_("it could not be written in full (a full disk, or a file size limit)");

}  // namespace

std::optional<std::string> FailureReason(const Failure& failure) {
  for (const Refusal& refusal : kRefusals) {
    if (failure.operation == refusal.rule) return std::string(Tr(refusal.reason));
  }
  switch (failure.operation) {
    case FailedOperation::kNone: return std::nullopt;
    case FailedOperation::kWrite:
      // A write that failed without a code of its own fell short too.
      if (failure.error == 0 || IsOutOfRoom(failure.error)) return std::string(Tr(kWriteFailed));
      return ErrorText(failure.error);
    default:
      if (failure.error == 0) return std::nullopt;
      return ErrorText(failure.error);
  }
}

}  // namespace zelvane
