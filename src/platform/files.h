#pragma once
// File operations on Shift-JIS names. A name is converted to UTF-8 right before the operating
// system sees it; a name that cannot be converted fails like a name that does not exist.
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

bool MakeDirectory(std::string_view sjisName);  // false also when it exists already
bool RenameFile(std::string_view sjisFrom, std::string_view sjisTo);  // replaces the target
bool DeleteFile(std::string_view sjisName);
bool IsDirectory(std::string_view sjisName);
bool FileExists(std::string_view sjisName);
bool ChangeDirectory(std::string_view sjisName);

// The working directory in Shift-JIS with a trailing "/", or nullopt when Shift-JIS cannot hold it.
std::optional<std::string> CurrentDirectory();

// Expands a name to a full path against a working directory (Shift-JIS, ending in "/"):
// "\" outside double-byte characters is a separator like "/"; a name beginning with "/" is
// already full, any other is joined to the working directory; "." and ".." segments and
// repeated separators are removed lexically; a trailing "/" is kept.
// ExpandFileName("../a/./b.htm", "/home/u/x/") == "/home/u/a/b.htm"
std::string ExpandFileName(std::string_view sjisName, std::string_view workingDirectory);

}  // namespace zelvane
