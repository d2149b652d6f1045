/*
 * Checks the HTML writers for the body side of a document: the body tag, styled title text, title
 * blocks with their rule, single links and link blocks, the choice of links for the start or end,
 * and the document end. Each case captures output from memory and compares it byte for byte. The
 * last case instead checks only the order of the pieces that WriteDocumentStart and
 * WriteDocumentEnd write around the page content.
 */
#include "classic/document/document_body.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;


TEST(WriteBodyTag, BackgroundOnlyWhenTheSettingIsSet) {
  // The background attribute carries the job's relative path, not the absolute path in the
  // setting; the setting only switches the attribute on.
  auto job = std::make_unique<TConversionJob>();
  job->RelativeBackgroundPath.Assign("./bg.gif");
  TFormatSettings settings = DefaultFormatSettings();
  settings.TextColor.Assign("#112233");
  const std::string fiveAttributes = "<body text=\"#112233\" bgcolor=\"#ffffff\" link=\"#0000FF\""
                                     " alink=\"#FF0000\" vlink=\"#800080\"";
  EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteBodyTag(settings, *job, out); }),
            fiveAttributes + ">\n");
  settings.BackgroundImage.Assign("/home/u/out/bg.gif");
  EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteBodyTag(settings, *job, out); }),
            fiveAttributes + " background=\"./bg.gif\">\n");
}

TEST(WriteStyledText, AlignmentFontAndEmphasis) {
  const struct {
    int align;
    int size;
    const char* font;
    int bold;
    int italic;
    const char* expected;
  } cases[] = {
      {0, 7, "", 1, 1, "<font size=7 color=\"#000000\">\n<b><i>T</i></b><br>\n</font>\n"},
      {1, 3, "Arial,Serif", 0, 0,
       "<center><font size=3 color=\"#000000\" face=\"Arial,Serif\">\nT<br>\n</font></center>\n"},
      {2, 2, "", 0, 1,
       "<div align=\"right\"><font size=2 color=\"#000000\">\n<i>T</i><br>\n</font></div>\n"},
      {2, 1, "", 1, 0,
       "<div align=\"right\"><font size=1 color=\"#000000\">\n<b>T</b><br>\n</font></div>\n"},
  };
  // Align 0 writes no wrapper, 1 a center element and 2 a right-aligned div. A face attribute
  // appears only when Font is non-empty, and bold wraps italic inside the font tag.
  for (const auto& c : cases) {
    TTextStyle style = DefaultFormatSettings().MainTitle;
    style.Text.Assign("T");
    style.Align = c.align;
    style.Size = c.size;
    style.Font.Assign(c.font);
    style.Bold = c.bold;
    style.Italic = c.italic;
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteStyledText(style, out); }), c.expected)
        << c.align << " " << c.font;
  }
}

// A rule is written only after at least one title. Rule alignment 1 writes no align attribute, 0
// and 2 write left and right, and length 0 writes no rule.
TEST(WriteTitleBlocks, RuleFollowsOnlyWrittenTitles) {
  const std::string main = "<center><font size=7 color=\"#000000\">\nM<br>\n</font></center>\n";
  const std::string sub2 = "<center><font size=2 color=\"#000000\">\nS<br>\n</font></center>\n";
  const struct {
    const char* mainText;
    const char* sub2Text;
    int ruleLength;
    int ruleAlign;
    std::string expected;
  } cases[] = {
      {"M", "", 0, 1, main},
      {"M", "", 100, 1, main + "<hr width=100%>\n"},
      {"M", "S", 60, 0, main + sub2 + "<hr width=60% align=\"left\">\n"},
      {"", "S", 5, 2, sub2 + "<hr width=5% align=\"right\">\n"},
      {"", "", 60, 1, ""},
  };
  // Only the main title and the second subtitle get text here, and the other title styles write
  // nothing in the expected output.
  for (const auto& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.MainTitle.Text.Assign(c.mainText);
    settings.SubTitle2.Text.Assign(c.sub2Text);
    settings.RuleLength = c.ruleLength;
    settings.RuleAlign = c.ruleAlign;
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteTitleBlocks(settings, out); }), c.expected)
        << c.mainText << "|" << c.sub2Text << " " << c.ruleLength;
  }
}

// The font tag carries size and face but no color attribute. Emphasis wraps the anchor inside the
// font tag, and no line feed follows the closing tag.
TEST(WriteLink, FontFaceEmphasisAndTarget) {
  auto job = std::make_unique<TConversionJob>();
  job->OutputPath.Assign("/home/u/out/novel.htm");
  TTextStyle style = DefaultFormatSettings().Link1;
  style.Text.Assign("Home");
  style.Size = 3;
  style.Font.Assign("Arial");
  style.Bold = 1;
  style.Italic = 1;
  style.Color.Assign("#123456");  // a link takes the body's link colours
  FixedText<256> target{};
  target.Assign("http://a.jp/");
  EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteLink(style, target, *job, out); }),
            "<font size=3 face=\"Arial\">\n<b><i><a href=\"http://a.jp/\">Home</a></i></b></font>");
}

// An absolute target is rewritten relative to the folder of OutputPath. The same folder gives ./,
// a sibling folder goes up one level with ../out/, and a file above the output folder gives
// ../top.htm. URLs and targets that are already relative pass through unchanged.
TEST(WriteLink, AbsoluteTargetsBecomeRelativeToTheOutputOnACopy) {
  const struct {
    const char* output;
    const char* target;
    const char* href;
  } cases[] = {
      {"/home/u/out/novel.htm", "/home/u/out/index.htm", "./index.htm"},
      {"/home/u/other/novel.htm", "/home/u/out/index.htm", "../out/index.htm"},
      {"C:/out/novel.htm", "C:/out/sub/index.htm", "./sub/index.htm"},
      {"C:/out/novel.htm", "C:/top.htm", "../top.htm"},
      {"/home/u/out/novel.htm", "http://a.jp/index.htm", "http://a.jp/index.htm"},
      {"/home/u/out/novel.htm", "index.htm", "index.htm"},
  };
  TTextStyle style = DefaultFormatSettings().Link1;
  style.Text.Assign("x");
  for (const auto& c : cases) {
    auto job = std::make_unique<TConversionJob>();
    job->OutputPath.Assign(c.output);
    FixedText<256> target{};
    target.Assign(c.target);
    const std::string expected =
        std::string("<font size=2>\n<a href=\"") + c.href + "\">x</a></font>";
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteLink(style, target, *job, out); }), expected)
        << c.output << " " << c.target;
    EXPECT_EQ(target.view(), c.target);  // the setting keeps the path as entered
  }
}

// linkSet is a bit mask, 1 for Link1 and 2 for Link2. Two links with the same alignment share one
// wrapper, joined by a full-width space and line feed, or by <br><br> when LinkBreak is set.
// Different alignments give each link its own block, and alignment 0 writes no wrapper but ends
// with a line feed.
TEST(WriteLinkBlocks, SharedAndSeparateBlocks) {
  const std::string link1 = "<font size=2>\n<a href=\"http://a.jp/\">A</a></font>";
  const std::string link2 = "<font size=2>\n<a href=\"http://b.jp/\">B</a></font>";
  const std::string fullWidthSpace = Sjis("　");
  const struct {
    int linkSet;
    int align1;
    int align2;
    int linkBreak;
    std::string expected;
  } cases[] = {
      {3, 2, 2, 0,
       "<div align=\"right\">" + link1 + fullWidthSpace + "\n" + link2 + "</div>\n"},
      {3, 2, 2, 1, "<div align=\"right\">" + link1 + "<br><br>\n" + link2 + "</div>\n"},
      {3, 1, 1, 0, "<center>" + link1 + fullWidthSpace + "\n" + link2 + "</center>\n"},
      {3, 0, 0, 1, link1 + "<br><br>\n" + link2 + "\n"},
      {3, 2, 1, 1, "<div align=\"right\">" + link1 + "</div>\n<center>" + link2 + "</center>\n"},
      {1, 2, 2, 1, "<div align=\"right\">" + link1 + "</div>\n"},
      {2, 0, 1, 0, "<center>" + link2 + "</center>\n"},
  };
  auto job = std::make_unique<TConversionJob>();
  job->OutputPath.Assign("/out/novel.htm");
  for (const auto& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.Link1.Text.Assign("A");
    settings.Link1Target.Assign("http://a.jp/");
    settings.Link1.Align = c.align1;
    settings.Link2.Text.Assign("B");
    settings.Link2Target.Assign("http://b.jp/");
    settings.Link2.Align = c.align2;
    settings.LinkBreak = c.linkBreak;
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteLinkBlocks(settings, *job, c.linkSet, out); }),
              c.expected)
        << c.linkSet << " " << c.align1 << c.align2 << " " << c.linkBreak;
  }
}

// LinksAtPlace returns the same kind of mask for links whose text and target are both set and
// whose place matches. Place 0 is the start and 1 the end, so place 2 matches neither.
TEST(LinksAtPlace, NeedsTextTargetAndPlace) {
  const struct {
    const char* text1;
    const char* target1;
    int place1;
    const char* text2;
    const char* target2;
    int place2;
    int atStart;
    int atEnd;
  } cases[] = {
      {"A", "a.htm", 0, "B", "b.htm", 0, 3, 0},
      {"A", "a.htm", 0, "B", "b.htm", 1, 1, 2},
      {"A", "", 0, "B", "b.htm", 1, 0, 2},
      {"", "a.htm", 1, "B", "", 1, 0, 0},
      {"A", "a.htm", 2, "B", "b.htm", 2, 0, 0},
  };
  for (const auto& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.Link1.Text.Assign(c.text1);
    settings.Link1Target.Assign(c.target1);
    settings.Link1Place = c.place1;
    settings.Link2.Text.Assign(c.text2);
    settings.Link2Target.Assign(c.target2);
    settings.Link2Place = c.place2;
    EXPECT_EQ(LinksAtPlace(settings, 0), c.atStart);
    EXPECT_EQ(LinksAtPlace(settings, 1), c.atEnd);
  }
}

// dkStandard and dkHorizontal first write a script closing the font, while dkIE and dkNN do not.
// Then come the end links, the link to the Top anchor when TopLinkText is set, and the closing
// body and html tags.
TEST(WriteDocumentEnd, PiecesByKind) {
  const std::string fontEnd = "<script language=\"JavaScript\">\n"
                              "<!--\n"
                              "if(navigator.appVersion.indexOf(\"Win\") != -1){\n"
                              "\tdocument.write(\"</font>\")\n"
                              "}\n"
                              "//-->\n"
                              "</script>\n";
  const std::string link2 =
      "<div align=\"right\"><font size=2>\n<a href=\"http://b.jp/\">B</a></font></div>\n";
  const std::string topLink = "<div align=\"right\"><font size=2><a href=\"#Top\">top</a>"
                              "</font></div>\n";
  const std::string close = "</body>\n\n</html>\n";
  const struct {
    TDocumentKind kind;
    const char* topLinkText;
    int link2Place;
    std::string expected;
  } cases[] = {
      {dkStandard, "", 0, fontEnd + close},
      {dkHorizontal, "top", 1, fontEnd + link2 + topLink + close},
      {dkIE, "top", 0, topLink + close},
      {dkNN, "", 1, link2 + close},
  };
  auto job = std::make_unique<TConversionJob>();
  for (const auto& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.TopLinkText.Assign(c.topLinkText);
    settings.Link1.Text.Assign("A");  // no target: never written
    settings.Link1Place = 1;
    settings.Link2.Text.Assign("B");
    settings.Link2Target.Assign("http://b.jp/");
    settings.Link2Place = c.link2Place;
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteDocumentEnd(settings, *job, c.kind, out); }),
              c.expected)
        << c.kind;
  }
}

TEST(DocumentFrame, StartLinkBeforeTitlesAndEndLinkBeforeTopLink) {
  TFormatSettings settings = DefaultFormatSettings();
  settings.MainTitle.Text.Assign("MAIN");
  settings.TopLinkText.Assign("TOPLINK");
  settings.Link1.Text.Assign("LINK1");
  settings.Link1Target.Assign("http://a.jp/");
  settings.Link2.Text.Assign("LINK2");
  settings.Link2Target.Assign("http://b.jp/");
  settings.Link2Place = 1;
  auto job = std::make_unique<TConversionJob>();
  // Link1 at its default place comes before the titles. Link2, set to the end, comes after the
  // pages and before the top link, and neither link is written twice.
  const std::string document = testing::CaptureOutput([&](OutputStream& out) {
    WriteDocumentStart(settings, *job, dkStandard, out);
    out.Write("PAGES");
    WriteDocumentEnd(settings, *job, dkStandard, out);
  });
  const std::size_t link1 = document.find("LINK1");
  const std::size_t title = document.find("MAIN");
  const std::size_t pages = document.find("PAGES");
  const std::size_t link2 = document.find("LINK2");
  const std::size_t topLink = document.find("TOPLINK");
  ASSERT_NE(link1, std::string::npos);
  ASSERT_NE(link2, std::string::npos);
  EXPECT_LT(link1, title);
  EXPECT_LT(title, pages);
  EXPECT_LT(pages, link2);
  EXPECT_LT(link2, topLink);
  EXPECT_EQ(document.find("LINK1", link1 + 1), std::string::npos);
  EXPECT_EQ(document.find("LINK2", link2 + 1), std::string::npos);
}

}  // namespace
}  // namespace zelvane
