// The text cut into the book's parts: where a part ends, that none is empty, that each stands
// on its own (what was open at its end opens again in the next), and that none grows too large.
#include "modern/epub/epub_parts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "epub/xml_check.h"
#include "input/zelvane_notation_reader.h"
#include "modern/epub/epub_xhtml.h"
#include "test_support.h"

namespace zelvane {
namespace {

using Events = std::function<void(TextEventSink&)>;

struct HeadingSeen {
  int level;
  std::string text;
  int part;
  int id;
  friend bool operator==(const HeadingSeen&, const HeadingSeen&) = default;
};

struct Split {
  std::vector<std::string> parts;
  std::vector<HeadingSeen> headings;
  // "n:text" for each part no heading opens, in order with the headings' "h-id".
  std::vector<std::string> entries;
};

class Recorder final : public EpubPartSink {
 public:
  void Part(int number, std::string_view html) override {
    EXPECT_EQ(number, static_cast<int>(split.parts.size()) + 1) << "parts out of order";
    split.parts.emplace_back(html);
  }
  void Heading(int level, std::string_view text, int number, int id) override {
    split.headings.push_back({level, std::string(text), number, id});
    split.entries.push_back("h-" + std::to_string(id));
  }
  void PartOpens(int number, std::string_view text) override {
    split.entries.push_back(std::to_string(number) + ":" + std::string(text));
  }
  Split split;
};

Split SplitEvents(const Events& events) {
  Recorder recorder;
  EpubPartSplitter parts(recorder);
  events(parts);
  parts.Finish();
  EXPECT_EQ(parts.PartCount(), static_cast<int>(recorder.split.parts.size()));
  return recorder.split;
}

Split SplitText(std::string_view text) {
  return SplitEvents([&](TextEventSink& sink) { ReadZelvaneNotation(text, sink); });
}

// Each part made XML is well-formed on its own.
void ExpectPartsStandAlone(const Split& split) {
  for (std::size_t i = 0; i < split.parts.size(); ++i) {
    const std::string xml =
        "<body>" +
        testing::CaptureOutput([&](OutputStream& out) { WriteXhtml(split.parts[i], out); }) +
        "</body>";
    EXPECT_EQ(testing::XmlProblem(xml), "") << "part " << i + 1 << ":\n" << xml.substr(0, 2000);
  }
}

Structure Heading(int level) {
  Structure s;
  s.kind = StructureKind::kHeading;
  s.headingLevel = level;
  return s;
}

Structure Indent(int cells, bool block) {
  Structure s;
  s.kind = StructureKind::kIndent;
  s.indent = cells;
  s.wrapIndent = cells;
  s.block = block;
  return s;
}

Structure Bold() {
  Structure s;
  s.kind = StructureKind::kBold;
  return s;
}

TEST(EpubParts, PageBreaksBeginParts) {
  const struct {
    const char* text;
    std::vector<std::string> parts;
  } cases[] = {
      {"一\n\f二\n", {"<p>一</p>\n", "<p>二</p>\n"}},
      // Page breaks before, after and after one another leave no empty part.
      {"\f\f一\n\f\f", {"<p>一</p>\n"}},
      {"一\f\f\f二", {"<p>一</p>\n", "<p>二</p>\n"}},
      // Within a line: the line goes on in the next part, and the line end after the break
      // makes no blank paragraph there.
      {"あ\fい\n", {"<p>あ</p>\n", "<p>い</p>\n"}},
      {"本文\f\n次\n", {"<p>本文</p>\n", "<p>次</p>\n"}},
      // A blank line after a break is the text's own.
      {"一\n\f\n\n二\n", {"<p>一</p>\n", "<p><br></p>\n<p>二</p>\n"}},
      // A page of blank lines (full-width spaces too) is no part.
      {"一\n\f\n\n\f　\n\f二\n", {"<p>一</p>\n", "<p>二</p>\n"}},
      // An empty text still makes one part.
      {"", {""}},
      {"\f\f", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitText(c.text).parts, c.parts) << c.text;
}

TEST(EpubParts, HeadingsStayInTheirPartWithIds) {
  // ［＃３字下げ］一［＃「一」は中見出し］ as the Aozora Bunko reader gives it.
  const auto chapter = [](TextEventSink& sink, std::string_view title, int level) {
    sink.Open(Indent(3, false));
    sink.Open(Heading(level));
    sink.Text(title, {1, 1});
    sink.Close(Heading(level));
    sink.Close(Indent(3, false));
    sink.LineEnd();
  };
  const Split split = SplitEvents([&](TextEventSink& sink) {
    chapter(sink, "序", 1);
    sink.Text("本文", {2, 1});
    sink.LineEnd();
    chapter(sink, "一", 2);
    sink.Text("続き", {4, 1});
    sink.LineEnd();
    sink.PageBreak(PageBreakKind::kPage);
    chapter(sink, "二", 2);
    sink.Text("終", {6, 1});
    sink.LineEnd();
  });
  // The indent and the heading are one element.
  const std::string style = " style=\"padding-inline-start:3em;\">";
  EXPECT_EQ(split.parts, (std::vector<std::string>{
                             "<h1 id=\"h-1\"" + style + "序</h1>\n<p>本文</p>\n<h2 id=\"h-2\"" +
                                 style + "一</h2>\n<p>続き</p>\n",
                             "<h2 id=\"h-3\"" + style + "二</h2>\n<p>終</p>\n"}));
  EXPECT_EQ(split.headings,
            (std::vector<HeadingSeen>{{1, "序", 1, 1}, {2, "一", 1, 2}, {2, "二", 2, 3}}));
}

TEST(EpubParts, EntriesOfHeadingsAndOfPagesNoHeadingOpens) {
  const struct {
    const char* what;
    std::function<void(TextEventSink&)> events;
    std::vector<std::string> entries;
  } cases[] = {
      {"text before the first heading, a page without one",
       [](TextEventSink& sink) {
         sink.Text("前", {1, 1});
         sink.LineEnd();
         sink.Open(Heading(1));
         sink.Text("一", {2, 1});
         sink.Close(Heading(1));
         sink.LineEnd();
         sink.PageBreak(PageBreakKind::kPage);
         sink.Text("　続き", {3, 1});
         sink.LineEnd();
       },
       {"1:前", "h-1", "2:　続き"}},
      // A heading set on two lines is one entry; one after a blank line is another.
      {"a heading on two lines",
       [](TextEventSink& sink) {
         for (const char* line : {"第一章", "旅立ち", "", "第二章"}) {
           if (*line != '\0') {
             sink.Open(Heading(1));
             sink.Text(line, {1, 1});
             sink.Close(Heading(1));
           }
           sink.LineEnd();
         }
       },
       {"h-1", "h-3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SplitEvents(c.events).entries, c.entries);
  }
  const Split twoLines = SplitEvents(cases[1].events);
  ASSERT_EQ(twoLines.headings.size(), 2u);
  EXPECT_EQ(twoLines.headings[0].text, "第一章　旅立ち");
}

TEST(EpubParts, PagesAreFoundForLinks) {
  Recorder recorder;
  EpubPartSplitter parts(recorder);
  ReadZelvaneNotation("一\n\f\n\f三\n\f四\n", parts);
  parts.Finish();
  // Page 2 showed nothing: it begins where page 3 does.
  std::vector<std::pair<int, bool>> pages;
  for (const auto& page : parts.Pages()) pages.emplace_back(page.part, page.anchored);
  EXPECT_EQ(pages,
            (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {2, false}, {3, false}}));
}

TEST(EpubParts, HeadingsWithinALineStayInTheirPart) {
  const Split split = SplitEvents([](TextEventSink& sink) {
    sink.Text("前", {1, 1});
    sink.LineEnd();
    sink.Text("本文", {2, 1});
    sink.Open(Heading(3));
    sink.Ruby("見出", "みだ", {2, 3});
    sink.Text("し", {2, 5});
    sink.Gaiji("", "木＋吶のつくり", {2, 6});
    sink.Close(Heading(3));
    sink.LineEnd();
  });
  EXPECT_EQ(split.parts.size(), 1u);
  EXPECT_EQ(split.headings, (std::vector<HeadingSeen>{{3, "見出し〓", 1, 1}}));
}

TEST(EpubParts, BlockIndentsOpenAgainInTheNextPart) {
  const Split split = SplitEvents([](TextEventSink& sink) {
    sink.Open(Indent(2, true));
    sink.Text("一", {1, 1});
    sink.LineEnd();
    sink.PageBreak(PageBreakKind::kRecto);
    sink.Text("二", {2, 1});
    sink.LineEnd();
    sink.Close(Indent(2, true));
    sink.Text("三", {3, 1});
    sink.LineEnd();
  });
  const std::string block = "<div class=\"indent\" style=\"padding-inline-start:2em;\">\n";
  EXPECT_EQ(split.parts, (std::vector<std::string>{block + "<p>一</p>\n</div>\n",
                                                   block + "<p>二</p>\n</div>\n<p>三</p>\n"}));
}

TEST(EpubParts, OpenElementsCrossABreakWithinALine) {
  const Split split = SplitEvents([](TextEventSink& sink) {
    sink.Open(Bold());
    sink.Text("太", {1, 1});
    sink.PageBreak(PageBreakKind::kPage);
    sink.Text("字", {1, 3});
    sink.Close(Bold());
    sink.LineEnd();
    sink.Close(Bold());  // one Close too many: nothing to end
    sink.Text("後", {2, 1});
    sink.LineEnd();
  });
  EXPECT_EQ(split.parts,
            (std::vector<std::string>{"<p><b>太</b></p>\n", "<p><b>字</b></p>\n<p>後</p>\n"}));
  ExpectPartsStandAlone(split);
}

// Takes the parts apart again: their text without tags, in order.
std::string TextOf(const Split& split) {
  std::string text;
  for (const std::string& part : split.parts) {
    bool inTag = false;
    for (const char c : part) {
      if (c == '<') inTag = true;
      if (!inTag && c != '\n') text += c;
      if (c == '>') inTag = false;
    }
  }
  return text;
}

TEST(EpubParts, PartsEndAtAParagraphPastTheirSize) {
  // Paragraphs of 3000 bytes: a part ends with the first that takes it past kParagraphSplit.
  const std::string paragraph = testing::Repeat("漢", 1000);
  std::string text;
  for (int i = 0; i < 200; ++i) text += paragraph + "\n";
  const Split split = SplitText(text);
  ASSERT_GT(split.parts.size(), 2u);
  for (std::size_t i = 0; i + 1 < split.parts.size(); ++i) {
    const std::string& part = split.parts[i];
    EXPECT_GT(part.size(), EpubPartSplitter::kParagraphSplit);
    EXPECT_LT(part.size(), EpubPartSplitter::kParagraphSplit + paragraph.size() + 16);
    EXPECT_TRUE(part.ends_with("</p>\n"));
  }
  EXPECT_EQ(TextOf(split), testing::Repeat(paragraph, 200));
}

TEST(EpubParts, ALongParagraphIsCutInsideIt) {
  // One line of 1 MB, bold all along, with single digits that each grow into a span.
  std::string line;
  for (int i = 0; i < 100000; ++i) line += "漢1、";  // 7 bytes, 32 written
  const Split split = SplitEvents([&](TextEventSink& sink) {
    sink.Open(Bold());
    sink.Text(line, {1, 1});
    sink.Close(Bold());
    sink.LineEnd();
  });
  ASSERT_GT(split.parts.size(), 4u);
  for (const std::string& part : split.parts) {
    EXPECT_LT(part.size(), 250u * 1000u);
    EXPECT_TRUE(part.starts_with("<p><b>")) << part.substr(0, 40);
  }
  EXPECT_EQ(TextOf(split), line);
  ExpectPartsStandAlone(split);
}

TEST(EpubParts, PageBreaksPastTheMostPartsStayWithinTheLast) {
  std::string text;
  for (int i = 0; i < EpubPartSplitter::kMostParts + 10; ++i) text += "頁\f";
  const Split split = SplitText(text);
  ASSERT_EQ(split.parts.size(), static_cast<std::size_t>(EpubPartSplitter::kMostParts));
  const std::string& last = split.parts.back();
  EXPECT_TRUE(
      last.starts_with("<p>頁</p>\n<hr class=\"page-break\" id=\"page-10000\">\n<p>頁</p>\n"))
      << last;
  EXPECT_EQ(TextOf(split), testing::Repeat("頁", EpubPartSplitter::kMostParts + 10));
}

TEST(EpubParts, TitlePageLeadsAPartOfItsOwn) {
  Recorder recorder;
  EpubPartSplitter parts(recorder);
  parts.Lead("<h1 class=\"main-title align-center\">題</h1>\n");
  parts.BreakPart();
  parts.Open(Heading(1));  // a heading right after it begins no third part
  parts.Text("一", {1, 1});
  parts.Close(Heading(1));
  parts.LineEnd();
  parts.Finish();
  EXPECT_EQ(recorder.split.parts,
            (std::vector<std::string>{"<h1 class=\"main-title align-center\">題</h1>\n",
                                      "<h1 id=\"h-1\">一</h1>\n"}));
  EXPECT_EQ(recorder.split.headings, (std::vector<HeadingSeen>{{1, "一", 2, 1}}));
}

TEST(EpubParts, ABreakClosesWhatTheTextLeftOpen) {
  Recorder recorder;
  EpubPartSplitter parts(recorder);
  parts.Open(Indent(2, true));  // never closed
  parts.Text("本文", {1, 1});
  parts.LineEnd();
  parts.Open(Bold());  // waits for text that never comes
  parts.BreakPart();
  parts.Text("後書き", {1, 1});
  parts.LineEnd();
  parts.Finish();
  EXPECT_EQ(recorder.split.parts,
            (std::vector<std::string>{
                "<div class=\"indent\" style=\"padding-inline-start:2em;\">\n<p>本文</p>\n</div>\n",
                "<p>後書き</p>\n"}));
}

TEST(EpubParts, LongHeadingIsCutAtACharacter) {
  const Split split = SplitEvents([](TextEventSink& sink) {
    sink.Open(Heading(1));
    sink.Text(testing::Repeat("あ", 200), {1, 1});
    sink.Close(Heading(1));
  });
  ASSERT_EQ(split.headings.size(), 1u);
  EXPECT_EQ(split.headings[0].text, testing::Repeat("あ", EpubPartSplitter::kLongestHeading / 3));
}

}  // namespace
}  // namespace zelvane
