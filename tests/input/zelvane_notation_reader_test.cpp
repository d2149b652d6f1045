// Zelvane's notation read as typed: which "(" opens furigana, what stays text, the control
// characters, and that neither block boundaries nor bad bytes change or lose anything.
#include "input/zelvane_notation_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvane {
namespace {

// The walk as one line of text: furigana as <base|reading>, a line end as ⏎, a page break as
// ␌; runs of text joined, since where a run is cut does not matter.
class Transcript final : public TextEventSink {
 public:
  void Text(std::string_view utf8, SourcePosition at) override {
    text += utf8;
    positions.push_back(at);
  }
  void Gaiji(std::string_view, std::string_view, SourcePosition) override { text += "<gaiji>"; }
  void Ruby(std::string_view base, std::string_view reading, SourcePosition at) override {
    text += "<" + std::string(base) + "|" + std::string(reading) + ">";
    positions.push_back(at);
  }
  void LineEnd() override { text += "⏎"; }
  void PageBreak(PageBreakKind) override { text += "␌"; }
  void Open(const Structure&) override { text += "<open>"; }
  void Close(const Structure&) override { text += "<close>"; }

  std::string text;
  std::vector<SourcePosition> positions;  // of each Text and Ruby
};

std::string Read(std::string_view input) {
  Transcript transcript;
  ReadZelvaneNotation(input, transcript);
  return transcript.text;
}

struct Case {
  const char* input;
  const char* events;
};

TEST(ZelvaneNotationReader, FuriganaAndParenthesesAsTyped) {
  const Case cases[] = {
      {"(漢字:かんじ)です\n", "<漢字|かんじ>です⏎"},
      {"彼は言った(笑)。", "彼は言った(笑)。"},
      {"(a:b)(c:d)", "<a|b><c|d>"},
      // A reading of any length is furigana.
      {"(承:うけたまわ)る", "<承|うけたまわ>る"},
      {"(字:ふりがながとても長い読みでもよい)", "<字|ふりがながとても長い読みでもよい>"},
      // The base: 1..10 characters without "(" or ")".
      {"(一二三四五六七八九十:x)", "<一二三四五六七八九十|x>"},
      {"(一二三四五六七八九十百:x)", "(一二三四五六七八九十百:x)"},
      {"(:x)", "(:x)"},
      {"(a)b:c)", "(a)b:c)"},
      {"((a:b)", "(<a|b>"},
      {"(x(a:b)", "(x<a|b>"},
      // The reading: at least one character, no "("; a ":" in it is the reading's.
      {"(字:)", "(字:)"},
      {"(字:a(b)", "(字:a(b)"},
      {"(字:a:b)", "<字|a:b>"},
      // A notation never crosses a line end, a page break or the end of the text.
      {"(字:じ\n)", "(字:じ⏎)"},
      {"(字\f:じ)", "(字␌:じ)"},
      {"(字:じ", "(字:じ"},
      {"(", "("},
      // Full-width parentheses are text.
      {"（字：じ）", "（字：じ）"},
      // Characters Shift-JIS cannot hold are themselves.
      {"(𠮷:きち)🍣", "<𠮷|きち>🍣"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.input), c.events) << c.input;
}

TEST(ZelvaneNotationReader, ControlCharacters) {
  const Case cases[] = {
      {"a\tb", "a　b"},
      {"(字\t:じ)", "<字　|じ>"},
      {"a\r\nb\r\n", "a⏎b⏎"},
      {"a\x1B\x7F" "b\x01", "ab"},
      {"a\n\nb", "a⏎⏎b"},
      // A line of nothing but page breaks ends without a line end; one with text keeps it.
      {"a\n\f\nb\n", "a⏎␌b⏎"},
      {"\f\f\n\n", "␌␌⏎"},
      {"a\f\nb", "a␌⏎b"},
      {"\fa\n", "␌a⏎"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.input), c.events) << c.input;
  EXPECT_EQ(Read(std::string_view("a\0b", 3)), "ab");
}

TEST(ZelvaneNotationReader, BadBytesBecomeOneReplacementEach) {
  const Case cases[] = {
      {"a\xFF" "b", "a\uFFFDb"},
      {"\xE3\x81" "A", "\uFFFDA"},          // a cut character: its valid start is one
      {"\xC0\xAF", "\uFFFD\uFFFD"},         // overlong
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"(\xFF:x)", "<\uFFFD|x>"},
      {"\xE3\x81", "\uFFFD"},  // cut by the end of the text
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.input), c.events) << c.input;
}

TEST(ZelvaneNotationReader, WithoutFuriganaEveryParenthesisIsText) {
  Transcript transcript;
  ZelvaneNotationReader reader(transcript, /*furigana=*/false);
  reader.Feed("(漢字:かんじ)\t(\n");
  reader.Finish();
  EXPECT_EQ(transcript.text, "(漢字:かんじ)　(⏎");
}

TEST(ZelvaneNotationReader, PositionsCountCharacters) {
  Transcript transcript;
  ReadZelvaneNotation("あ(笑)\n\tい(漢:かん)", transcript);
  EXPECT_EQ(transcript.text, "あ(笑)⏎　い<漢|かん>");
  const std::vector<SourcePosition> expected = {{1, 1}, {1, 2}, {1, 4}, {2, 1}, {2, 2}, {2, 4}};
  EXPECT_EQ(transcript.positions, expected);
}

TEST(ZelvaneNotationReader, LongNotationIsTextAndMemoryStaysFlat) {
  const std::string reading(ZelvaneNotationReader::kLongestNotation, 'r');
  EXPECT_EQ(Read("(字:" + reading + ")"), "(字:" + reading + ")");
  const std::string shorter(ZelvaneNotationReader::kLongestNotation - 8, 'r');
  EXPECT_EQ(Read("(字:" + shorter + ")"), "<字|" + shorter + ">");

  // A huge line without a line feed after a "(" goes on as text, fed in small blocks.
  Transcript transcript;
  ZelvaneNotationReader reader(transcript);
  reader.Feed("(字:");
  const std::string block(1000, 'x');
  for (int i = 0; i < 100; ++i) reader.Feed(block);
  reader.Finish();
  EXPECT_EQ(transcript.text, "(字:" + std::string(100000, 'x'));
}

// Cut anywhere, even inside a character, a text reads the same.
TEST(ZelvaneNotationReader, BlockBoundariesChangeNothing) {
  const std::string text = "前(漢字:かんじ)\tと(笑)𠮷\r\n\f\n(一:い)\xE3\x81" "A\xFF";
  const std::string whole = Read(text);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    for (std::size_t second = cut; second <= text.size(); second += 3) {
      Transcript transcript;
      ZelvaneNotationReader reader(transcript);
      reader.Feed(std::string_view(text).substr(0, cut));
      reader.Feed(std::string_view(text).substr(cut, second - cut));
      reader.Feed(std::string_view(text).substr(second));
      reader.Finish();
      EXPECT_EQ(transcript.text, whole) << cut << " " << second;
    }
  }
  Transcript bytewise;
  ZelvaneNotationReader reader(bytewise);
  for (const char c : text) reader.Feed(std::string_view(&c, 1));
  reader.Finish();
  EXPECT_EQ(bytewise.text, whole);
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// A stray byte at any offset of a valid text costs at most the character it falls in (and the
// notation around it); the rest arrives, and every event is valid UTF-8.
TEST(ZelvaneNotationReader, CorruptEveryPosition) {
  const std::string text = "吾輩(わが:は)猫である。(笑)\n二行目𠮷";
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (const std::string_view stray : {"\xFF", "\xE3", "\x80", ""}) {
      std::string broken = text;
      if (stray.empty()) {
        broken.resize(at);  // cut
      } else {
        broken.insert(at, stray);
      }
      const std::string events = Read(broken);
      EXPECT_TRUE(IsValidUtf8(events)) << at;
      if (!stray.empty() && at <= text.find('\n')) {
        EXPECT_NE(events.find("⏎二行目𠮷"), std::string::npos) << at;
      }
    }
  }
}

}  // namespace
}  // namespace zelvane
