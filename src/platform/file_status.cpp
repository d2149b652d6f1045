#include "platform/file_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/encoding.h"
#include "platform/failure.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

constexpr const char* kNotShiftJisName = N_("the name is not valid Shift-JIS");

}  // namespace

std::string ErrorText(int error) {
  if (error == kNameNotConvertible) return Tr(kNotShiftJisName);
  // strerrordesc_np, unlike strerror, shares no buffer between threads (a batch asks from several
  // at once); the C library's catalogue gives its text in the user's language.
  const char* text = ::strerrordesc_np(error);
  return text != nullptr ? TrSystem(text) : "error " + std::to_string(error);
}

bool IsOutOfRoom(int error) {
  return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

int CannotCreateError(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  if (!name) return kNameNotConvertible;
  struct stat info;
  if (::stat(name->c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return ::access(name->c_str(), W_OK) == 0 ? 0 : errno;
  }
  if (errno != ENOENT) return errno;
  // The file is not there: whether it can be made depends on its folder.
  const std::size_t slash = name->rfind('/');
  const std::string folder = slash == std::string::npos ? "." : name->substr(0, slash + 1);
  if (::stat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

std::optional<std::uint64_t> RegularFileSize(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  struct stat info;
  if (!name || ::stat(name->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace zelvane
