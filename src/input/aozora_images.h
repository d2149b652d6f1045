#pragma once
// The notes of an Aozora Bunko text that place an illustration:
// ［＃挿絵（fig1.png、横320×縦240）入る］, ［＃「猫」のキャプション付きの図（cat.png）入る］ and
// their kin.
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

//   ReadImageNote(U"挿絵（fig1.png、横320×縦240）入る")
//     -> {U"fig1.png", 320, 240, U"", U"［挿絵］"}
std::optional<ImageNoteWords> ReadImageNote(std::u32string_view note);

}  // namespace zelvane
