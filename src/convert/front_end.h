#pragma once
// What both front ends decide the same way before a conversion: the edit-box limits and where the
// navigation images are.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvane {

// The byte limits of the main window's edit boxes, in Shift-JIS bytes; the command line bounds
// its arguments the same way.
inline constexpr std::size_t kNameBoxLimit = 200;
inline constexpr std::size_t kTitleBoxLimit = 40;  // twenty full-width characters

// The tool folder when none is named: "toolm/" in the working directory (which ends with "/")
// when it is there, else the copy installed with the program.
// DefaultToolFolder("/home/u/") == "/home/u/toolm/" when /home/u/toolm is a folder.
std::string DefaultToolFolder(std::string_view workingDirectory);

}  // namespace zelvane
