#pragma once
// The synopsis of each command, as its help and its usage errors show it.
#include <string>
#include <string_view>

namespace zelvane {

// Prints "zelvane: error: TEXT", the synopsis of the command and where its help is, on standard
// error; returns the exit status of a usage error. command is "convert", "settings write", ...,
// or empty for the program as a whole.
int UsageError(std::string_view text, std::string_view command);

// The synopsis lines of a command (all of them for the empty command), their words in the
// user's language.
std::string Synopsis(std::string_view command);

}  // namespace zelvane
