#pragma once
// The two ends of a pipeline and the desktop: standard input spooled into a file a conversion can
// seek in, a file copied to standard output, and a file opened in the desktop's browser.
//   SpoolStandardInput("/tmp/zelvane-Ab12Cd.txt", &error)
//   OpenInBrowser("/home/u/outm.htm")  // xdg-open /home/u/outm.htm
#include <string>
#include <string_view>

namespace zelvane {

// Copies all of standard input (a pipe or a file) into sjisName, replacing it; false with the
// system's error code on a failure.
bool SpoolStandardInput(std::string_view sjisName, int* error = nullptr);

// Copies the file sjisName to standard output; false with the system's error code on a failure.
bool CopyToStandardOutput(std::string_view sjisName, int* error = nullptr);

// Runs "xdg-open NAME" (found on PATH) without a shell, NAME one argument whatever it holds, and
// waits for it. Empty when it ran and succeeded, else why not ("xdg-open could not be started:
// No such file or directory", "xdg-open exited with status 4").
std::string OpenInBrowser(std::string_view sjisName);

}  // namespace zelvane
