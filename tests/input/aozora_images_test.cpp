// The notes that place an illustration, read from whole Aozora Bunko lines, and those that only
// look like one.
#include <gtest/gtest.h>

#include "input_test_support.h"

namespace zelvane {
namespace {

constexpr ImportOptions kAozora{EncodingChoice::kUtf8, NotationChoice::kAozora};

struct ImageCase {
  const char* text;    // a line in Aozora Bunko notation
  const char* events;  // as testing::EventRecorder writes them
};

void ExpectEvents(const ImageCase* begin, const ImageCase* end) {
  for (const ImageCase* c = begin; c != end; ++c) {
    EXPECT_EQ(testing::ImportBytes(c->text, kAozora).events, c->events) << c->text;
  }
}

TEST(AozoraImages, FormsOfTheNote) {
  const ImageCase cases[] = {
      {"［＃挿絵（fig1.png、横320×縦240）入る］", "I{fig1.png/320x240//［挿絵］}"},
      {"［＃コンドル博士の図（fig47728_06.png、横320×縦322）入る］",
       "I{fig47728_06.png/320x322//［コンドル博士の図］}"},
      {"［＃写真（photo.jpg）入る］", "I{photo.jpg/0x0//［写真］}"},
      {"［＃「猫」のキャプション付きの図（cat.png、横80×縦60）入る］",
       "I{cat.png/80x60/猫/［猫］}"},
      {"［＃「「黒」と白」のキャプション付きの写真（c.gif）入る］",
       "I{c.gif/0x0/「黒」と白/［「黒」と白］}"},
      {"［＃図（その一）（fig/a1.png）入る］", "I{fig/a1.png/0x0//［図（その一）］}"},
      {"［＃（bare.png）入る］", "I{bare.png/0x0//［挿絵］}"},
      {"前［＃挿絵（a.png）入る］後", "前I{a.png/0x0//［挿絵］}後"},
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

TEST(AozoraImages, SizesAsNoted) {
  const ImageCase cases[] = {
      {"［＃図（a.png、縦240×横320）入る］", "I{a.png/320x240//［図］}"},
      {"［＃図（a.png、横３２０×縦２４０）入る］", "I{a.png/320x240//［図］}"},
      {"［＃図（a.png、 横320×縦240 ）入る］", "I{a.png/320x240//［図］}"},
      {"［＃図（a.png、横320）入る］", "I{a.png/0x0//［図］}"},  // half a size
      {"［＃図（a.png、横0×縦240）入る］", "I{a.png/0x0//［図］}"},
      {"［＃図（a.png、横100001×縦2）入る］", "I{a.png/0x0//［図］}"},  // past any page
      {"［＃図（a.png、横3x×縦2）入る］", "I{a.png/0x0//［図］}"},
      {"［＃図（a.png、幅320×縦240）入る］", "I{a.png/0x0//［図］}"},
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

TEST(AozoraImages, NotesThatNameNoFilePlaceNothing) {
  const ImageCase cases[] = {
      {"あ［＃ここに図（省略）入る］い", "あい"}, {"あ［＃図（a.）入る］い", "あい"},
      {"あ［＃図（a.png!）入る］い", "あい"},     {"あ［＃図（a.toolong）入る］い", "あい"},
      {"あ［＃図（、横1×縦1）入る］い", "あい"},  {"あ［＃図（a.png）］い", "あい"},  // no 入る
      {"あ［＃図（a.png）入る。］い", "あい"},
  };
  ExpectEvents(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace zelvane
