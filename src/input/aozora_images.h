#pragma once
// The notes of an Aozora Bunko text that place an illustration, in their forms:
//   ［＃挿絵（fig1.png、横320×縦240）入る］           a description, the file and its size
//   ［＃コンドル博士の図（fig47728_06.png）入る］       no size given
//   ［＃「猫」のキャプション付きの図（cat.png、横80×縦60）入る］   a caption of its own
// The size may also come as 縦240×横320, in full-width digits too; a description may hold
// parentheses of its own, the file's are the last.
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

struct ImageNoteWords {
  std::u32string file;  // as written: a name relative to the text's folder
  int width = 0;        // as noted; 0 when not
  int height = 0;
  std::u32string caption;  // 「…」のキャプション付きの…
  std::u32string text;     // what stands for the image where none is shown
};

// The words of note (what stands between ［＃ and ］), or nullopt when it places no image: it does
// not end in （…）入る, or what the parentheses start with names no file (no extension of letters
// and digits after a ".", a control character, more than kLongestImageName characters).
//   ReadImageNote(U"挿絵（fig1.png、横320×縦240）入る")
//     -> {U"fig1.png", 320, 240, U"", U"［挿絵］"}
//   ReadImageNote(U"「猫」のキャプション付きの図（cat.png）入る")
//     -> {U"cat.png", 0, 0, U"猫", U"［猫］"}
std::optional<ImageNoteWords> ReadImageNote(std::u32string_view note);

inline constexpr std::size_t kLongestImageName = 255;

}  // namespace zelvane
