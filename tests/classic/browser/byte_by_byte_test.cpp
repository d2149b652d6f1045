// The writers take runs of ordinary characters straight from the input's buffer; reading the
// same text with a buffer window of a few bytes (down to one, where no run can be taken) must
// give every output byte the same. Covers the standard composer, the horizontal writer and the
// browser composer, for a table of texts and pseudo-random ones from a fixed seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "classic/browser/browser_composer.h"
#include "classic/horizontal/horizontal_writer.h"
#include "test_support.h"
#include "classic/vertical/composer.h"

namespace zelvane {
namespace {

using namespace std::string_literals;
using testing::Repeat;
using testing::Sjis;

// ―, ～ and －: bytes, as Shift-JIS tables disagree on them.
const std::string kDashes = "\x81\x5C\x81\x60\x81\x7C";
// Every character of the vertical glyph table: centred, opening and closing marks.
const std::string kGlyphs =
    Sjis("：ー‐…‥＜＞＝→←↑↓．〈〉、。，‘’“”（）〔〕［］｛｝《》「」『』【】") + kDashes;

// A named input text. The name is printed when a window gives different output.
struct Text {
  const char* name;
  std::string bytes;
};

// Each text sets off some rule of the writers, from glyph substitution and ruby to control bytes
// and broken double-byte pairs.
std::vector<Text> Texts() {
  const std::string prose =
      Sjis("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。");
  return {
      {"kanji and kana", prose},
      {"long prose over pages", Repeat(prose + "\n", 6)},
      {"every glyph", kGlyphs},
      {"glyphs at every row", Repeat(Sjis("あ") + kGlyphs, 5)},
      {"marks at the column end", Sjis("ああああああああああ。、」あああああああああ「い『う")},
      {"opening marks in a row", Sjis("あああああああああ「「（〔［｛〈《『【い")},
      {"closing marks in a row", Sjis("ああああああああああ」』）〕］｝〉》】。")},
      {"ruby", Sjis("(漢字:かんじ)の(読:よ)み")},
      {"ruby of eleven base cells", Sjis("(あいうえおかきくけこさ:x)")},
      {"ruby of thirty-one reading cells", Sjis("(字:") + Repeat(Sjis("か"), 31) + ")"},
      {"ruby reading too long to skip", Sjis("(字:ふりがなが長い)あ")},
      {"ruby without colon", "(abc)def"},
      {"ruby restarted", Sjis("(あ(い:う)え")},
      {"ruby without base", Sjis("(:あ)")},
      {"ruby across line feeds", Sjis("(字\n:じ)(漢\r\n字:かん\r\nじ)")},
      {"ruby with marks and glyphs", Sjis("(「字」:、じ。)")},
      {"ruby of blank bytes", "(\xFD\x80\xFE:ab)"},
      {"ruby at the page end", Sjis("さしすせそたちつて(名古屋:なごや)の")},
      {"input ending in the base", Sjis("あ(字")},
      {"input ending in the reading", Sjis("あ(字:ふり")},
      {"colon and parenthesis outside ruby", "a:b)c::d))"},
      {"line feeds filling pages", Sjis("あ\nい\nう\nえ\nお\n")},
      {"only line feeds", Repeat("\n", 40)},
      {"form feeds", Sjis("あ\fい\f\fう\f\nえ\n\fお\f")},
      {"tabs", Sjis("\tあ\t\tい\t")},
      {"control bytes", Sjis("あ\x01\x1Bい") + "\0"s + Sjis("う\x7F\x1Fえ")},
      {"carriage returns", Sjis("あ\r\nい\rう\r\r\nえ")},
      {"single bytes before carriage returns", Sjis("a\rb\r\nc\r\rあd\r")},
      {"end of text byte", Sjis("あい\x1Aうえ")},
      {"stray bytes", Sjis("あ") + "\x80\xFD\xFE\xFF" + Sjis("い") + "\x80"},
      {"lead byte before a control byte", "\x82\r\xA0\x82\n\x82\t\x82\x01" + Sjis("あ")},
      {"lead byte at the end", Sjis("ああ") + "\x82"},
      {"lead byte at the end of ruby", Sjis("(字:か") + "\x82"},
      {"mark-up characters", "a<b>&c\"d<<>>&&" + Sjis("あ<い&") + "(a<:&>)"},
      {"single bytes between double bytes", Sjis("aあbcいdef う") + "\xB1\xB2\xB3" + Sjis("え")},
      {"half-width katakana", "\xB1\xB2\xB3\xB4\xB5\xDE\xDF\xA0"},
      {"ascii prose", Repeat("The quick brown fox jumps over the lazy dog. ", 8)},
      {"everything at once", Sjis("「吾輩は(猫:ねこ)である」、\t名前は\fまだ無い。\n\n") +
                                 "a<&>\x80\xFD(x:y)" + kDashes +
                                 Sjis("(あいうえおかきくけこさし:z)") + "\x82"},
  };
}

// A text built from pieces that each take some step of the rules.
std::string PseudoRandomText(std::mt19937& random) {
  // The pieces are built once. "(", ":", ")" and "\n" appear twice, so notations and line breaks
  // come up more often.
  static const std::vector<std::string> kPieces = [] {
    std::vector<std::string> pieces;
    for (const char* utf8 : {"漢", "字", "あ", "か", "ア", "ッ", "　", "。", "、", "」", "「", "（",
                             "）", "〈", "〉", "ー", "…", "：", "＝"}) {
      pieces.push_back(Sjis(utf8));
    }
    for (const std::string& bytes :
         {"\x81\x5C"s, "\x81\x60"s, "("s,    "("s,    ":"s,    ":"s,    ")"s,    ")"s,
          "\n"s,       "\n"s,       "\f"s,   "\t"s,   "\r"s,   "\r\n"s, "\x01"s, "\0"s,
          "\x1A"s,     "\x80"s,     "\xFD"s, "\xFF"s, "\x82"s, "\xE0"s, "a"s,    "Z"s,
          "0"s,        " "s,        "<"s,    "&"s,    ">"s,    "\""s,   "\xB1"s, "\xDF"s}) {
      pieces.push_back(bytes);
    }
    return pieces;
  }();
  std::string text;
  // A text has 0 to 159 pieces, so the empty text is among the possible cases.
  const std::uint32_t count = random() % 160;
  for (std::uint32_t i = 0; i < count; ++i) text += kPieces[random() % kPieces.size()];
  return text;
}

// What a writer gives for a text read through a window: all its output and its result.
using Compose =
    std::function<std::string(const TFormatSettings&, std::string_view, std::size_t, StreamMode)>;

// These windows are compared with kWholeMemory. With a 1-byte window, no run of characters can be
// taken from the buffer at once.
const std::size_t kNarrowWindows[] = {1, 2, 3};

// Composes text from the whole buffer and through each narrow window; true when all agree.
bool ExpectSameThroughEveryWindow(const Compose& compose, const TFormatSettings& settings,
                                  const std::string& text, StreamMode mode,
                                  const std::string& name) {
  // The whole-buffer output is the reference that every window must match exactly.
  const std::string whole = compose(settings, text, kWholeMemory, mode);
  for (const std::size_t window : kNarrowWindows) {
    const std::string narrow = compose(settings, text, window, mode);
    if (narrow == whole) continue;
    // The failure names the text, the shape, the mode and the window, and describes where the
    // output first differs.
    ADD_FAILURE() << name << ", " << settings.LinesPerPage << " columns of "
                  << settings.CharsPerLine << ", NoRubyPlain " << settings.NoRubyPlain
                  << (mode == StreamMode::kRaw ? ", raw" : "") << ", window " << window
                  << "\ntext: " << testing::Printable(text)
                  << "\nread through the window, the output "
                  << testing::DescribeDifference(whole, narrow);
    // Only the first differing window is reported for a text.
    return false;
  }
  return true;
}

void ExpectSameForTheTable(const Compose& compose) {
  const struct {
    int linesPerPage, charsPerLine;
  } shapes[] = {{3, 10}, {1, 10}, {2, 11}, {5, 13}, {15, 15}, {30, 30}};
  for (const Text& text : Texts()) {
    for (const auto& shape : shapes) {
      for (int noRubyPlain = 0; noRubyPlain <= 1; ++noRubyPlain) {
        const TFormatSettings settings =
            testing::PageSettings(shape.linesPerPage, shape.charsPerLine, noRubyPlain);
        if (!ExpectSameThroughEveryWindow(compose, settings, text.bytes, StreamMode::kText,
                                          text.name)) {
          // This stops the whole table, not just this text.
          return;  // one difference tells enough
        }
      }
    }
  }
}

void ExpectSameForPseudoRandomTexts(const Compose& compose) {
  // The fixed seed gives the same 300 texts and settings on every run.
  std::mt19937 random(20240611);
  for (int i = 0; i < 300; ++i) {
    const std::string text = PseudoRandomText(random);
    const std::uint32_t shape = random();
    // The bits of shape choose the settings. For example, shape 4100 gives 1 + 1025 % 30 = 6
    // columns (4100 % 4 == 0), 10 + 32 % 21 = 21 rows and NoRubyPlain 1. It sets no blank-line
    // skipping and no link, and uses raw mode because 0 % 4 == 0.
    TFormatSettings settings =
        testing::PageSettings(shape % 4 == 0 ? 1 + shape / 4 % 30 : 1 + shape / 4 % 4,
                              10 + shape / 128 % 21, static_cast<int>(shape / 4096 % 2));
    settings.SkipBlankLines = static_cast<int>(shape / 8192 % 2);
    if (shape / 16384 % 2) settings.PrevPageLinkText.Assign("prev");
    // One shape in four reads the text in raw mode; the rest use text mode.
    const StreamMode mode = shape / 32768 % 4 == 0 ? StreamMode::kRaw : StreamMode::kText;
    if (!ExpectSameThroughEveryWindow(compose, settings, text, mode,
                                      "pseudo-random text " + std::to_string(i))) {
      return;
    }
  }
}

std::string StandardFile(const TFormatSettings& settings, std::string_view text, std::size_t window,
                         StreamMode mode) {
  const testing::StandardComposed composed =
      testing::ComposeStandardText(settings, text, window, mode);
  // The result and page count are appended, so a difference in either also counts as a mismatch.
  return composed.output + "\nresult " + std::to_string(composed.result) + ", pages " +
         std::to_string(composed.pageCount);
}

std::string HorizontalFile(const TFormatSettings& settings, std::string_view text,
                           std::size_t window, StreamMode mode) {
  auto job = testing::EmptyJob();
  InputStream in;
  in.OpenMemory(text, mode, window);
  int result = 0;
  const std::string output = testing::CaptureOutput([&](OutputStream& out) {
    result = WriteHorizontalDocument(settings, *job, "/out/novely.htm", in, out);
  });
  // The horizontal writer's output and its result code are compared together.
  return output + "\nresult " + std::to_string(result);
}

std::string BrowserFiles(const TFormatSettings& settings, std::string_view text, std::size_t window,
                         StreamMode mode) {
  const testing::BrowserComposed composed =
      testing::ComposeBrowserText(settings, text, 1, 1, window, mode);
  // Both browser files and the result are joined, so one comparison covers all three.
  return composed.ie + "\nNN file\n" + composed.nn + "\nresult " + std::to_string(composed.result);
}

TEST(ReadingByteByByte, StandardFileIsTheSame) {
  ExpectSameForTheTable(StandardFile);
  ExpectSameForPseudoRandomTexts(StandardFile);
}

TEST(ReadingByteByByte, HorizontalFileIsTheSame) {
  ExpectSameForTheTable(HorizontalFile);
  ExpectSameForPseudoRandomTexts(HorizontalFile);
}

TEST(ReadingByteByByte, BrowserFilesAreTheSame) {
  ExpectSameForTheTable(BrowserFiles);
  ExpectSameForPseudoRandomTexts(BrowserFiles);
}

// The comparison means something only if a narrow window really hides what lies beyond it,
// also after a byte is pushed back and after going back to a remembered position.
TEST(ReadingByteByByte, ANarrowWindowShowsNoMoreThanItsBytes) {
  // In text mode, "\r\n" is read as "\n", so 'd' lies at byte offset 5 of the raw text.
  const std::string text = "ab\r\ncdef";
  for (const std::size_t window : kNarrowWindows) {
    SCOPED_TRACE(::testing::Message() << "window " << window);
    InputStream in;
    in.OpenMemory(text, StreamMode::kText, window);
    std::string read;
    std::uint64_t remembered = 0;
    // Each byte is pushed back and read again, and the window must not grow to hold more than its
    // size.
    for (int c; (c = in.Read()) != kEndOfInput;) {
      in.PushBack(c);
      EXPECT_LE(in.Buffered().size(), window);  // the byte given back is in the window
      EXPECT_EQ(in.Read(), c);
      read += static_cast<char>(c);
      // Tell is taken right after 'c', so seeking back there reads 'd' next.
      if (c == 'c') remembered = in.Tell();
      EXPECT_LE(in.Buffered().size(), window);
    }
    EXPECT_EQ(read, "ab\ncdef");
    in.Seek(remembered);
    EXPECT_LE(in.Buffered().size(), window);
    EXPECT_EQ(in.Read(), 'd');
    // The offset counts raw bytes, including the dropped '\r': a, b, \r, \n and c come before d.
    EXPECT_EQ(in.OffsetOfLastRead(), 5u);
  }
}

}  // namespace
}  // namespace zelvane
