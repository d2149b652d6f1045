/*
 * Reads the time a file named in Shift-JIS was last modified, in whole seconds, through stat,
 * after converting the name.
 */
#include "platform/file_time.h"

#include <sys/stat.h>

#include "platform/encoding.h"

namespace zelvane {

std::optional<std::int64_t> FileModificationTime(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  struct stat info;
  if (!name || ::stat(name->c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

}  // namespace zelvane
