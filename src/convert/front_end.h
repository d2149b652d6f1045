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

// The tool folder when none is named, the first that is a folder of: "toolm/" in the working
// directory (Shift-JIS, ending in "/"); beside the program, "../share/zelvane/toolm/" (an
// installed program in PREFIX/bin/) or "toolm/" (a program as built: the build copies the
// images into its build folder); else the folder the project installs to. So a conversion
// finds the images from any working directory, wherever the program was built.
// DefaultToolFolder("/home/u/", "/opt/z/bin/") == "/opt/z/share/zelvane/toolm/"
//   when /home/u/toolm is no folder and /opt/z/share/zelvane/toolm is one.
std::string DefaultToolFolder(std::string_view workingDirectory, std::string_view programFolder);
// The same with the running program's folder (empty when the system does not tell it).
std::string DefaultToolFolder(std::string_view workingDirectory);

}  // namespace zelvane
