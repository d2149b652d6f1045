#pragma once
// Where the running program itself lies, so that files installed or built beside it can be found
// from any working directory.
#include <optional>
#include <string>

namespace zelvane {

// The folder of the running program's file, in Shift-JIS with a trailing "/" ("/usr/bin/"), as
// the system names it (symbolic links resolved). nullopt when the system does not say or
// Shift-JIS cannot hold the name.
std::optional<std::string> ProgramFolder();

}  // namespace zelvane
