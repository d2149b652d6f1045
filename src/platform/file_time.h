#pragma once
// When a file named in Shift-JIS was last written, so that a book made from it can carry that
// time and come out the same however often it is made.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvane {

// Seconds since 1970-01-01 00:00:00 UTC of the last change to the file's bytes; nullopt when the
// file cannot be looked at.
//   FileModificationTime("novel.txt") == 1700000000
std::optional<std::int64_t> FileModificationTime(std::string_view sjisName);

}  // namespace zelvane
