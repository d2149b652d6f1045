#pragma once
// Why a failure happened, in plain words, for the front ends to show under the design's message.
#include <optional>
#include <string>

#include "platform/failure.h"

namespace zelvane {

// The reason of a failure, without "reason: "; nullopt when the message says it all.
//   FailureReason({kOpenToRead, "missing.txt", ENOENT}) == "No such file or directory"
//   FailureReason({kRefuseOutputName, "", 0}) == "the output must end in .htm, .html, ..."
std::optional<std::string> FailureReason(const Failure& failure);

}  // namespace zelvane
