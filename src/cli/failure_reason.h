#pragma once
// The system's reason behind one of the conversion's failure messages, printed on the line after
// it: what the operating system says about the file the message names, or what a refused name
// must look like.
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

// For a failure message (Shift-JIS, as shown): the reason in English without "reason: ", or
// nullopt when the message has none to add (an empty input, or a file that can be opened now).
//   FailureReason(入力ファイルが開けません\n入力ファイル名：missing.txt) == "No such file or directory"
//   FailureReason(出力ファイルがＨＴＭＬでありません) == "the output must end in .htm, .html, ..."
std::optional<std::string> FailureReason(std::string_view sjisMessage);

}  // namespace zelvane
