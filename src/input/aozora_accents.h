#pragma once
// The accent notation of Aozora Bunko texts: inside 〔…〕 a Latin letter followed by a mark
// stands for the accented letter (e' for é, a` for à, i^ for î, ae& for æ).
#include <string>
#include <string_view>

namespace zelvane {

// Appends text (UTF-8, what stands between 〔 and 〕) to out with each pair of the notation as its
// letter; false, with nothing appended, when text holds none or is not all ASCII (then the
// brackets are text too).
//   AppendAccented("e'tiquette", out) -> true, out "étiquette"
bool AppendAccented(std::string_view text, std::string& out);

}  // namespace zelvane
