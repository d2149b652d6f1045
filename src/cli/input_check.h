#pragma once
// Warnings about an input that is not the Shift-JIS text a conversion expects. They only warn:
// the conversion handles every byte as the composers define it.
#include <string>

namespace zelvane {

// Prints "warning: ..." lines on standard error when the input looks like UTF-8 or holds bytes
// that are not valid Shift-JIS. Says nothing when the input cannot be opened (the conversion
// reports that).
void WarnAboutInput(const std::string& sjisInputPath, const std::string& utf8InputPath);

}  // namespace zelvane
