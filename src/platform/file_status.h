#pragma once
// What the system says about a file named in Shift-JIS, for the line a failure message is followed
// by and for the progress of a batch. Every probe only looks: nothing is created or changed.
//
//   WhyCannotRead("missing.txt") == "No such file or directory"
//   WhyCannotCreate("/home/u/no/such/o.htm") == "No such file or directory"  // the folder
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

// Why the file cannot be opened for reading, in the system's English words; empty when it can be
// opened now. A folder gives "Is a directory".
std::string WhyCannotRead(std::string_view sjisName);

// Why the file cannot be created or replaced: the reason the file itself or its folder gives
// (missing, not a folder, no permission, read-only); empty when nothing stands in the way now.
std::string WhyCannotCreate(std::string_view sjisName);

// The size in bytes of a regular file; nullopt for anything else.
std::optional<std::uint64_t> RegularFileSize(std::string_view sjisName);

}  // namespace zelvane
