// The text of the modern edition: what each event becomes, the upright digits, escaping, and that
// every element is closed whatever order the events come in.
#include "modern/html/modern_text_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "input/zelvane_notation_reader.h"
#include "test_support.h"

namespace zelvane {
namespace {

using Events = std::function<void(TextEventSink&)>;

std::string Written(const Events& events) {
  return testing::CaptureOutput([&](OutputStream& out) {
    ModernTextWriter writer(out);
    events(writer);
    writer.Finish();
  });
}

std::string WrittenText(std::string_view text) {
  return Written([&](TextEventSink& sink) { ReadZelvaneNotation(text, sink); });
}

struct TextCase {
  const char* text;  // in Zelvane's notation
  const char* html;
};

TEST(ModernTextWriter, LinesFuriganaAndBreaks) {
  const TextCase cases[] = {
      {"あ\nい\n", "<p>あ</p>\n<p>い</p>\n"},
      {"あ", "<p>あ</p>\n"},
      {"", ""},
      // An empty line keeps its space.
      {"あ\n\nい", "<p>あ</p>\n<p><br></p>\n<p>い</p>\n"},
      {"(漢字:かんじ)だ",
       "<p><ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>だ</p>\n"},
      {"彼は言った(笑)。", "<p>彼は言った(笑)。</p>\n"},
      {"𠮷と🍣", "<p>𠮷と🍣</p>\n"},
      // A page break ends the paragraph; the line goes on after it in a new one.
      {"あ\n\fい", "<p>あ</p>\n<hr class=\"page-break\">\n<p>い</p>\n"},
      {"あ\f\nい", "<p>あ</p>\n<hr class=\"page-break\">\n<p>い</p>\n"},
      {"あ\fい\n", "<p>あ</p>\n<hr class=\"page-break\">\n<p>い</p>\n"},
      {"\f\n\n", "<hr class=\"page-break\">\n<p><br></p>\n"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(WrittenText(c.text), c.html) << c.text;
}

TEST(ModernTextWriter, OneOrTwoDigitsStandUpright) {
  const TextCase cases[] = {
      {"12月3日", "<p><span class=\"tcy\">12</span>月<span class=\"tcy\">3</span>日</p>\n"},
      {"2024年", "<p>2024年</p>\n"},
      {"7", "<p><span class=\"tcy\">7</span></p>\n"},
      // Joined to ASCII letters, digits belong to the word.
      {"A4とMP3と4K", "<p>A4とMP3と4K</p>\n"},
      {"(1)", "<p>(<span class=\"tcy\">1</span>)</p>\n"},
      {"1<2", "<p><span class=\"tcy\">1</span>&lt;<span class=\"tcy\">2</span></p>\n"},
      // Full-width digits stand upright by themselves.
      {"１２", "<p>１２</p>\n"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(WrittenText(c.text), c.html) << c.text;

  // A run cut between two Text events is still one run.
  EXPECT_EQ(Written([](TextEventSink& sink) {
              sink.Text("1", {});
              sink.Text("2月", {});
              sink.Text("99", {});
              sink.Text("9", {});
            }),
            "<p><span class=\"tcy\">12</span>月999</p>\n");
  EXPECT_EQ(Written([](TextEventSink& sink) {
              sink.Text("A", {});
              sink.Text("1", {});
              sink.Ruby("字", "じ", {});
              sink.Text("2", {});
            }),
            "<p>A1<ruby>字<rp>（</rp><rt>じ</rt><rp>）</rp></ruby>"
            "<span class=\"tcy\">2</span></p>\n");
}

TEST(ModernTextWriter, NoTextActsAsMarkup) {
  EXPECT_EQ(WrittenText("<script>alert('x')</script> & \"q\""),
            "<p>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;</p>\n");
  EXPECT_EQ(WrittenText("(<b>:<i>)"),
            "<p><ruby>&lt;b&gt;<rp>（</rp><rt>&lt;i&gt;</rt><rp>）</rp></ruby></p>\n");
  EXPECT_EQ(Written([](TextEventSink& sink) {
              sink.Text(std::string_view("a\0b\x1B", 4), {});
              sink.Gaiji("", "「<口＋世>」", {});
              sink.Gaiji("呦", "「口＋世」", {});
            }),
            "<p>ab<span class=\"gaiji-note\">※［＃「&lt;口＋世&gt;」］</span>呦</p>\n");
}

Structure Make(StructureKind kind) {
  Structure structure;
  structure.kind = kind;
  return structure;
}

Structure Dots(EmphasisDots dots, bool left = false) {
  Structure structure = Make(StructureKind::kEmphasisDots);
  structure.dots = dots;
  structure.leftSide = left;
  return structure;
}

Structure SideLine(SideLineStyle line, bool left = false) {
  Structure structure = Make(StructureKind::kSideLine);
  structure.line = line;
  structure.leftSide = left;
  return structure;
}

Structure Heading(int level) {
  Structure structure = Make(StructureKind::kHeading);
  structure.headingLevel = level;
  return structure;
}

Structure Indent(int indent, int wrapIndent, bool block) {
  Structure structure = Make(StructureKind::kIndent);
  structure.indent = indent;
  structure.wrapIndent = wrapIndent;
  structure.block = block;
  return structure;
}

struct StructureCase {
  Structure structure;
  const char* html;  // of あ[い]う with い inside the structure
};

TEST(ModernTextWriter, StructuresWithinALine) {
  const StructureCase cases[] = {
      {Dots(EmphasisDots::kSesame), "<p>あ<em>い</em>う</p>\n"},
      {Dots(EmphasisDots::kWhiteSesame), "<p>あ<em class=\"white-sesame\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kFilledCircle), "<p>あ<em class=\"filled-circle\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kWhiteCircle), "<p>あ<em class=\"white-circle\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kFilledTriangle), "<p>あ<em class=\"filled-triangle\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kWhiteTriangle), "<p>あ<em class=\"white-triangle\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kDoubleCircle), "<p>あ<em class=\"double-circle\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kBullseye), "<p>あ<em class=\"bullseye\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kCross), "<p>あ<em class=\"cross\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kSesame, true), "<p>あ<em class=\"left\">い</em>う</p>\n"},
      {Dots(EmphasisDots::kCross, true), "<p>あ<em class=\"cross left\">い</em>う</p>\n"},
      {SideLine(SideLineStyle::kSolid), "<p>あ<span class=\"side-line\">い</span>う</p>\n"},
      {SideLine(SideLineStyle::kDouble, true),
       "<p>あ<span class=\"side-line left double\">い</span>う</p>\n"},
      {SideLine(SideLineStyle::kChain), "<p>あ<span class=\"side-line chain\">い</span>う</p>\n"},
      {SideLine(SideLineStyle::kDashed), "<p>あ<span class=\"side-line dashed\">い</span>う</p>\n"},
      {SideLine(SideLineStyle::kWavy), "<p>あ<span class=\"side-line wavy\">い</span>う</p>\n"},
      {Make(StructureKind::kBold), "<p>あ<b>い</b>う</p>\n"},
      {Make(StructureKind::kItalic), "<p>あ<i>い</i>う</p>\n"},
      {Make(StructureKind::kUpright), "<p>あ<span class=\"tcy\">い</span>う</p>\n"},
      {Heading(2), "<p>あ<span class=\"heading-2\">い</span>う</p>\n"},
  };
  for (const StructureCase& c : cases) {
    EXPECT_EQ(Written([&](TextEventSink& sink) {
                sink.Text("あ", {});
                sink.Open(c.structure);
                sink.Text("い", {});
                sink.Close(c.structure);
                sink.Text("う", {});
                sink.LineEnd();
              }),
              c.html)
        << c.html;
  }
}

struct LineCase {
  Structure structure;
  const char* html;  // of a line that the structure opens: [あ]い
};

TEST(ModernTextWriter, StructuresThatStartALine) {
  const LineCase cases[] = {
      {Heading(1), "<h2>あ</h2>\n<p>い</p>\n"},
      {Heading(2), "<h3>あ</h3>\n<p>い</p>\n"},
      {Heading(3), "<h4>あ</h4>\n<p>い</p>\n"},
      {Heading(9), "<h4>あ</h4>\n<p>い</p>\n"},
      // A line indent holds its paragraph to the line's end.
      {Indent(2, 2, false), "<p style=\"padding-inline-start:2em;\">あい</p>\n"},
      {Indent(3, 1, false), "<p style=\"padding-inline-start:1em;text-indent:2em;\">あい</p>\n"},
      {Indent(0, 0, false), "<p>あい</p>\n"},
      {Make(StructureKind::kBold), "<p><b>あ</b>い</p>\n"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(Written([&](TextEventSink& sink) {
                sink.Open(c.structure);
                sink.Text("あ", {});
                sink.Close(c.structure);
                sink.Text("い", {});
                sink.LineEnd();
              }),
              c.html)
        << c.html;
  }
}

TEST(ModernTextWriter, BlockIndentWrapsWholeLines) {
  const Structure block = Indent(2, 3, true);
  EXPECT_EQ(Written([&](TextEventSink& sink) {
              sink.Open(block);
              sink.Text("あ", {});
              sink.LineEnd();
              sink.LineEnd();
              sink.Close(block);
              sink.Text("い", {});
              sink.LineEnd();
            }),
            "<div class=\"indent\" style=\"padding-inline-start:3em;text-indent:-1em;\">\n"
            "<p>あ</p>\n<p><br></p>\n</div>\n<p>い</p>\n");
}

// Events that break the nesting contract still give closed elements.
TEST(ModernTextWriter, BrokenNestingStillClosesEverything) {
  const Structure bold = Make(StructureKind::kBold);
  const Structure block = Indent(1, 1, true);
  const struct {
    Events events;
    const char* html;
  } cases[] = {
      {[&](TextEventSink& sink) {  // open across the line end
         sink.Open(bold);
         sink.Text("あ", {});
         sink.LineEnd();
         sink.Text("い", {});
         sink.Close(bold);
       },
       "<p><b>あ</b></p>\n<p>い</p>\n"},
      {[&](TextEventSink& sink) {  // a close with nothing open
         sink.Close(bold);
         sink.Text("あ", {});
       },
       "<p>あ</p>\n"},
      {[&](TextEventSink& sink) {  // never closed
         sink.Open(block);
         sink.Open(bold);
         sink.Text("あ", {});
       },
       "<div class=\"indent\" style=\"padding-inline-start:1em;\">\n<p><b>あ</b></p>\n</div>\n"},
      {[&](TextEventSink& sink) {  // a block indent inside a line is no block
         sink.Text("あ", {});
         sink.Open(block);
         sink.Text("い", {});
         sink.Close(block);
       },
       "<p>あい</p>\n"},
      {[&](TextEventSink& sink) {  // a page break inside emphasis
         sink.Open(bold);
         sink.Text("あ", {});
         sink.PageBreak(PageBreakKind::kRecto);
         sink.Text("い", {});
         sink.Close(bold);
       },
       "<p><b>あ</b></p>\n<hr class=\"page-break recto\">\n<p>い</p>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.events), c.html);

  // Nesting deeper than the writer keeps: the text stays, every tag is closed.
  const std::string deep = Written([&](TextEventSink& sink) {
    for (int i = 0; i < ModernTextWriter::kDeepestNesting + 5; ++i) sink.Open(bold);
    sink.Text("あ", {});
    for (int i = 0; i < ModernTextWriter::kDeepestNesting + 5; ++i) sink.Close(bold);
    sink.Text("い", {});
  });
  EXPECT_EQ(deep, "<p>" + testing::Repeat("<b>", ModernTextWriter::kDeepestNesting) + "あ" +
                      testing::Repeat("</b>", ModernTextWriter::kDeepestNesting) + "い</p>\n");
}

}  // namespace
}  // namespace zelvane

namespace zelvane {
namespace {

// Only a web address, or a page of the text where pages have anchors, becomes a link; every other
// target shows the text alone, so that no text can make a script run.
TEST(ModernTextWriter, LinksGoOnlyToTheWebOrToAPage) {
  const struct {
    const char* target;
    bool pageLinks;
    const char* written;
  } cases[] = {
      {"https://example.jp/a?b=1&c=2", false,
       "<p><a href=\"https://example.jp/a?b=1&amp;c=2\">文</a></p>\n"},
      {"HTTP://example.jp/", false, "<p><a href=\"HTTP://example.jp/\">文</a></p>\n"},
      {"javascript:alert(1)", false, "<p>文</p>\n"},
      {" JavaScript:alert(1)", false, "<p>文</p>\n"},
      {"data:text/html,x", false, "<p>文</p>\n"},
      {"http://x\" onclick=\"y", false,
       "<p><a href=\"http://x&quot; onclick=&quot;y\">文</a></p>\n"},
      {"#page-3", true, "<p><a href=\"#page-3\">文</a></p>\n"},
      {"#page-1", true, "<p><a href=\"#top\">文</a></p>\n"},
      {"#page-3", false, "<p>文</p>\n"},
      {"#page-3x", true, "<p>文</p>\n"},
  };
  for (const auto& c : cases) {
    const std::string written = testing::CaptureOutput([&](OutputStream& out) {
      ModernTextWriter writer(out);
      writer.SetPageLinks(c.pageLinks);
      writer.Link("文", c.target, {1, 1});
      writer.Finish();
    });
    EXPECT_EQ(written, c.written) << c.target;
  }
  // Page breaks name their page where pages have anchors.
  const std::string paged = testing::CaptureOutput([&](OutputStream& out) {
    ModernTextWriter writer(out);
    writer.SetPageLinks(true);
    writer.Text("一", {1, 1});
    writer.PageBreak(PageBreakKind::kPage);
    writer.Text("二", {2, 1});
    writer.PageBreak(PageBreakKind::kRecto);
    writer.Finish();
  });
  EXPECT_EQ(paged,
            "<p>一</p>\n<hr class=\"page-break\" id=\"page-2\">\n<p>二</p>\n"
            "<hr class=\"page-break recto\" id=\"page-3\">\n");
}

}  // namespace
}  // namespace zelvane
