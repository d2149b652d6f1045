#include "convert/front_end.h"

#include "platform/files.h"

namespace zelvane {

std::string DefaultToolFolder(std::string_view workingDirectory) {
  std::string here(workingDirectory);
  if (!here.empty() && IsDirectory(here + "toolm")) return here + "toolm/";
  return ZELVANE_INSTALLED_TOOL_FOLDER;
}

}  // namespace zelvane
