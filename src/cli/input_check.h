#pragma once
// Warnings about an input that is not the Shift-JIS text a conversion expects. They only warn:
// the conversion handles every byte as the composers define it.
#include <string>

namespace zelvane {

// A "warning: ..." line (ending in "\n") when the input looks like UTF-8 or holds bytes that are
// not valid Shift-JIS; empty when it is fine or cannot be opened (the conversion reports that).
// It reads the file for itself; a conversion that reads the text anyway can feed ShiftJisCheck.
std::string InputWarning(const std::string& sjisInputPath, const std::string& utf8InputPath);

}  // namespace zelvane
