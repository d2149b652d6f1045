// The title and author an Aozora Bunko text's first lines name, and the texts whose first lines
// are no header: their sentences never become a title.
#include "input/book_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "input_test_support.h"

namespace zelvane {
namespace {

std::optional<BookHeader> HeaderOf(const std::string& utf8, bool aozora = true) {
  InputStream raw;
  raw.OpenMemory(utf8, StreamMode::kRaw);
  InputDetection detected;
  detected.encoding = TextEncoding::kUtf8;
  detected.notation = aozora ? TextNotation::kAozora : TextNotation::kZelvane;
  return ReadBookHeader(raw, detected);
}

TEST(BookHeader, TheFirstLinesBeforeABlankLineOrTheLegend) {
  const struct {
    const char* what;
    std::string text;
    std::optional<BookHeader> header;
  } cases[] = {
      {"title and author", "羅生門\n芥川龍之介\n\n本文。\n",
       BookHeader{"羅生門", "", "芥川龍之介", "", 2}},
      {"with a subtitle", "草枕\n――山路を登りながら\n夏目漱石\n\n",
       BookHeader{"草枕", "――山路を登りながら", "夏目漱石", "", 3}},
      {"with a translator", "変身\nフランツ・カフカ\n原田義人訳\n\n",
       BookHeader{"変身", "", "フランツ・カフカ", "原田義人訳", 3}},
      {"all four, then the legend",
       "題\n副題\n著者\n訳者訳\n-------------------------------------------------------\n",
       BookHeader{"題", "副題", "著者", "訳者訳", 4}},
      {"furigana as their bases, blanks trimmed", "　｜吾輩《わがはい》は猫である \n夏目漱石\n\n",
       BookHeader{"吾輩は猫である", "", "夏目漱石", "", 2}},
      // None of these is a header.
      {"one line", "題\n\n本文\n", std::nullopt},
      {"a sentence", "ある日の暮方の事である。\n芥川龍之介\n\n", std::nullopt},
      {"five lines", "一\n二\n三\n四\n五\n\n", std::nullopt},
      {"no blank line after it", "題\n著者\n本文が続く\n本文\n本文\n本文\n", std::nullopt},
      {"a blank first line", "\n題\n著者\n\n", std::nullopt},
      {"a long first line", std::string(200, 'a') + "\n著者\n\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HeaderOf(c.text), c.header);
  }
  // Only Aozora Bunko's notation has such a header.
  EXPECT_EQ(HeaderOf("羅生門\n芥川龍之介\n\n", false), std::nullopt);
}

TEST(BookHeader, TheStreamIsLeftAtItsStart) {
  const std::string text = "題\n著者\n\n" + std::string(10000, 'x');
  InputStream raw;
  raw.OpenMemory(text, StreamMode::kRaw);
  InputDetection detected;
  detected.notation = TextNotation::kAozora;
  detected.encoding = TextEncoding::kUtf8;
  EXPECT_TRUE(ReadBookHeader(raw, detected).has_value());
  EXPECT_EQ(raw.Read(), static_cast<unsigned char>(text[0]));
}

// The editions that show the header on a title page leave its lines and the blank line after
// them out of the text, and nothing else.
TEST(BookHeader, TheTextAfterTheHeader) {
  const auto after = [](const std::string& utf8, std::size_t lines) {
    testing::EventRecorder recorder;
    AfterHeader skipper(recorder, lines);
    InputStream raw;
    raw.OpenMemory(utf8, StreamMode::kRaw);
    InputDetection detected;
    detected.encoding = TextEncoding::kUtf8;
    detected.notation = TextNotation::kAozora;
    TextReaders readers;
    readers.events = &skipper;
    ReadText(raw, detected, readers);
    return recorder.events;
  };
  const auto all = [&](const std::string& utf8) { return after(utf8, 0); };
  EXPECT_EQ(after("題\n著者\n\n本文\n", 2), all("本文\n"));
  EXPECT_EQ(after("題\n著者\n\n\n本文\n", 2), all("\n本文\n"));
  EXPECT_EQ(after("題\n著者\n本文\n", 2), all("本文\n"));
}

}  // namespace
}  // namespace zelvane
