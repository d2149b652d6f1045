#pragma once
// What the system says about a file named in Shift-JIS, and its words for an error code. Every
// probe only looks: nothing is created or changed.
//
//   CannotCreateError("/home/u/no/such/o.htm") == ENOENT  // the folder
//   ErrorText(ENOENT) == "No such file or directory"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

// Why the file cannot be created or replaced, as the system's error code: the one the file itself
// or its folder gives (missing, not a folder, no permission, read-only); 0 when nothing stands in
// the way now. For a writer that would rather not start what it cannot finish.
int CannotCreateError(std::string_view sjisName);

// The system's English words for an error code ("No such file or directory"), the same in every
// locale; kNameNotConvertible gives "the name is not valid Shift-JIS".
std::string ErrorText(int error);

// Whether a write failed for want of room: a full disk, a quota, the file size limit.
bool IsOutOfRoom(int error);

// The size in bytes of a regular file; nullopt for anything else.
std::optional<std::uint64_t> RegularFileSize(std::string_view sjisName);

}  // namespace zelvane
