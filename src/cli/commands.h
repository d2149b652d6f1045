#pragma once
#include <span>
#include <string_view>

namespace zelvane {

// Exit statuses of the command line.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the conversion or a settings command showed a failure
constexpr int kExitUsage = 2;    // unknown option, missing argument, bad --set

int RunCommandLine(std::span<const std::string_view> arguments);

}  // namespace zelvane
