#include "convert/front_end.h"

#include "platform/files.h"
#include "platform/program_path.h"

namespace zelvane {

std::string DefaultToolFolder(std::string_view workingDirectory, std::string_view programFolder) {
  std::string here(workingDirectory);
  if (!here.empty() && IsDirectory(here + "toolm")) return here + "toolm/";
  if (!programFolder.empty()) {
    for (const std::string_view beside : {"../share/zelvane/toolm/", "toolm/"}) {
      std::string folder = ExpandFileName(beside, programFolder);
      if (IsDirectory(folder)) return folder;
    }
  }
  return ZELVANE_INSTALLED_TOOL_FOLDER;
}

std::string DefaultToolFolder(std::string_view workingDirectory) {
  return DefaultToolFolder(workingDirectory, ProgramFolder().value_or(""));
}

}  // namespace zelvane
