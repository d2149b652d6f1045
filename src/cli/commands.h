#pragma once
// The command line: parses the arguments and runs the command they name.
#include <span>
#include <string_view>

namespace zelvane {

// Exit statuses of the command line.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the conversion or a settings command showed a failure
constexpr int kExitUsage = 2;    // unknown option, missing argument, bad --set

// arguments: those after the program's name, UTF-8. Returns the exit status.
int RunCommandLine(std::span<const std::string_view> arguments);

}  // namespace zelvane
