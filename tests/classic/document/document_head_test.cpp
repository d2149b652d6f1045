/*
 * Checks WriteDocumentStart and its parts, which write the HTML opening for four kinds of file.
 * dkStandard gets a head whose script sizes TT text by platform and browser, then a body tag, a
 * basefont with a script raising it, and a script setting the body font face. dkHorizontal shares
 * the basefont and font face but has no TT rules. dkIE gets a plain style sheet and dkNN a
 * scripted one, and neither gets basefont or font face. An optional Top anchor, start links and
 * titles follow in that order. FontSizeMode sets the sizes, and BodyFont picks one of two fonts
 * wherever a font family is written.
 */
#include "classic/document/document_head.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;



// nnTextLayerOpening defaults to empty; among these cases only the dkNN Top anchor without a title
// shows it.
std::string DocumentStart(const TFormatSettings& settings, const TConversionJob& job,
                          TDocumentKind kind, std::string_view nnTextLayerOpening = {}) {
  return testing::CaptureOutput([&](OutputStream& out) {
    WriteDocumentStart(settings, job, kind, out, nnTextLayerOpening);
  });
}

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  // The search restarts one byte after each match, so overlapping matches are counted as well.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// The standard file's whole opening with the settings of a first start, written out by hand
// piece after piece.
TEST(WriteDocumentStart, StandardFileWithDefaultSettings) {
  const TFormatSettings settings = DefaultFormatSettings();
  auto job = testing::EmptyJob();
  // The title is written as the job holds it, so an entity already in EscapedTitle is not escaped
  // again.
  job->EscapedTitle.Assign("Tom &amp; Jerry");

  std::string expected;
  // head
  expected += "<html>\n<head>\n<title>";
  expected += "Tom &amp; Jerry";
  expected += "</title>\n";
  expected += "<meta name=\"GENERATOR\" content=\"Zelvane(by Orlimo)\">\n";
  expected += "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=x-sjis\">\n";
  // TT font-size script: 16 on Windows, 14 on Macintosh, Gothic for Internet Explorer
  expected += "<script language=\"JavaScript\">\n<!--\n";
  expected += "document.write('<style type=\"text/css\">')\n";
  expected += "if(navigator.appVersion.indexOf(\"Win\") != -1){\n";
  // Each of the four Windows branches writes the same 16 px rule at 98% line height; only the
  // branch that tests appName for "M" adds the font family.
  expected += "\tif(navigator.userAgent.indexOf(\"Ope\") != -1){\n";
  expected += "\t\tdocument.write('<!--TT {font-size:";
  expected += "16";
  expected += "px;line-height:98%}//-->')\n";
  expected += "\t}else\n";
  expected += "\tif(navigator.appName.charAt(0)==\"M\"){\n";
  expected += "\t\tdocument.write('<!--TT {font-size:";
  expected += "16";
  expected += "px;line-height:98%;font-family:\"" + Sjis("ＭＳ ゴシック") + "\"}//-->')\n";
  expected += "\t}else\n";
  expected += "\tif(navigator.appName.charAt(0)==\"N\"){\n";
  expected += "\t\tdocument.write('<!--TT {font-size:";
  expected += "16";
  expected += "px;line-height:98%}//-->')\n";
  expected += "\t}else\n";
  expected += "\t{\n";
  expected += "\t\tdocument.write('<!--TT {font-size:";
  expected += "16";
  expected += "px;line-height:98%}//-->')\n";
  expected += "\t}\n";
  expected += "}else\n";
  // The two Macintosh branches use 14 px at 90% line height and name no font family.
  expected += "if(navigator.appVersion.indexOf(\"Mac\") != -1){\n";
  expected += "\tif(navigator.appName.charAt(0)==\"M\" &&\n";
  expected += "\t   navigator.appVersion.charAt(0)>=4 &&\n";
  expected += "\t   navigator.appVersion.indexOf(\"MSIE 5.\") != -1){\n";
  expected += "\t\tdocument.write('<!--TT {font-size:";
  expected += "14";
  expected += "px;line-height:90%}//-->')\n";
  expected += "\t}else\n";
  expected += "\tif(navigator.appName.charAt(0)==\"N\" &&\n";
  expected += "\t   navigator.appVersion.charAt(0) >= 5){\n";
  expected += "\t\tdocument.write('<!--TT {font-size:";
  expected += "14";
  expected += "px;line-height:90%}//-->')\n";
  expected += "\t}\n";
  expected += "}\n";
  expected += "document.write(\"</style>\")\n";
  expected += "//-->\n</script>\n";
  expected += "</head>\n\n";
  // body tag: text, bgcolor, link, alink, vlink
  expected += "<body text=\"#000000\" bgcolor=\"#ffffff\" link=\"#0000FF\" alink=\"#FF0000\""
              " vlink=\"#800080\">\n";
  // basefont 4, and 5 for Internet Explorer
  expected += "<basefont size=4>\n";
  expected += "<script language=\"JavaScript\">\n<!--\n";
  expected += "if(navigator.appName.charAt(0)==\"M\"){\n";
  expected += "\tif(navigator.appVersion.indexOf(\"Mac\") == -1 ||\n";
  expected += "\t   navigator.appVersion.charAt(0) != 4){\n";
  expected += "\t\tdocument.write(\"<basefont size=5>\")\n";
  expected += "\t}\n";
  expected += "}\n";
  expected += "//-->\n</script>\n";
  // no anchor, no links, no titles: the Windows font face
  expected += "<script language=\"JavaScript\">\n<!--\n";
  expected += "if(navigator.appVersion.indexOf(\"Win\") != -1){\n";
  expected += "\tdocument.write('<font face=\"" + Sjis("ＭＳ ゴシック") + "\">')\n";
  expected += "}\n";
  expected += "//-->\n</script>\n";

  EXPECT_EQ(DocumentStart(settings, *job, dkStandard), expected);
}

// Text mode changes only line feeds, each into a carriage return and a line feed, so the result
// equals the raw output with that one substitution.
TEST(WriteDocumentStart, TextModeWritesEveryLineFeedAsCrLf) {
  const TFormatSettings settings = DefaultFormatSettings();
  auto job = testing::EmptyJob();
  const std::string raw = DocumentStart(settings, *job, dkHorizontal);
  OutputStream out;
  out.OpenMemory(StreamMode::kText);
  WriteDocumentStart(settings, *job, dkHorizontal, out);
  out.Close();
  std::string expected;
  for (const char c : raw) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(out.Captured(), expected);
}

// Each result is a quoted font name given as exact bytes, so the check does not depend on how the
// source file is encoded.
TEST(BodyFontFamily, HoldsTheBytesOfBothFonts) {
  EXPECT_EQ(BodyFontFamily(0), "\x22\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E\x22");
  EXPECT_EQ(BodyFontFamily(1), "\x22\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9\x22");
}

// In mode 0 the kind fixes the sizes: dkStandard writes 4 and a script raising it to 5, and
// dkHorizontal writes 3 and a raise to 4. In mode 1 both kinds write noCss and a raise to one
// more, for example 6 and 7. The dkStandard script tests appName and platform, while the
// dkHorizontal script tests only the platform.
TEST(WriteBaseFont, SizesByKindAndSizeMode) {
  const std::string scriptStart = "<script language=\"JavaScript\">\n<!--\n";
  const std::string scriptEnd = "//-->\n</script>\n";
  const std::string forIE = "if(navigator.appName.charAt(0)==\"M\"){\n"
                            "\tif(navigator.appVersion.indexOf(\"Mac\") == -1 ||\n"
                            "\t   navigator.appVersion.charAt(0) != 4){\n";
  const std::string forMacintosh = "if(navigator.appVersion.indexOf(\"Mac\") != -1){\n";
  const struct {
    TDocumentKind kind;
    int noCss;
    int mode;
    std::string expected;
  } cases[] = {
      {dkStandard, 2, 0,
       "<basefont size=4>\n" + scriptStart + forIE +
           "\t\tdocument.write(\"<basefont size=5>\")\n\t}\n}\n" + scriptEnd},
      {dkStandard, 2, 1,
       "<basefont size=2>\n" + scriptStart + forIE +
           "\t\tdocument.write(\"<basefont size=3>\")\n\t}\n}\n" + scriptEnd},
      {dkHorizontal, 2, 0,
       "<basefont size=3>\n" + scriptStart + forMacintosh +
           "\tdocument.write(\"<basefont size=4>\")\n}\n" + scriptEnd},
      {dkHorizontal, 2, 1,
       "<basefont size=2>\n" + scriptStart + forMacintosh +
           "\tdocument.write(\"<basefont size=3>\")\n}\n" + scriptEnd},
      {dkHorizontal, 6, 1,
       "<basefont size=6>\n" + scriptStart + forMacintosh +
           "\tdocument.write(\"<basefont size=7>\")\n}\n" + scriptEnd},
  };
  for (const auto& c : cases) {
    const std::string written =
        testing::CaptureOutput([&](OutputStream& out) { WriteBaseFont(c.kind, c.noCss, c.mode, 0, out); });
    EXPECT_EQ(written, c.expected) << c.kind << " " << c.noCss << " " << c.mode;
  }
}

// FontSizePx replaces both defaults, 16 and 14. The four branches at 98% and the two at 90% all
// carry 20, and the basefont follows FontSizeNoCss, 2 raised to 3.
TEST(WriteDocumentHead, SizeModeOneCarriesTheSetSizeInBothTTRules) {
  TFormatSettings settings = DefaultFormatSettings();
  settings.FontSizeMode = 1;
  settings.FontSizePx = 20;
  settings.FontSizeNoCss = 2;
  auto job = testing::EmptyJob();
  const std::string head = DocumentStart(settings, *job, dkStandard);
  EXPECT_EQ(Count(head, "font-size:20px;line-height:98%"), 4u);
  EXPECT_EQ(Count(head, "font-size:20px;line-height:90%"), 2u);
  EXPECT_FALSE(Contains(head, "font-size:16px"));
  EXPECT_FALSE(Contains(head, "font-size:14px"));
  EXPECT_TRUE(Contains(head, "<basefont size=2>\n"));
  EXPECT_TRUE(Contains(head, "document.write(\"<basefont size=3>\")"));

  // dkHorizontal keeps the basefont pair but writes no TT rules at all.
  const std::string horizontal = DocumentStart(settings, *job, dkHorizontal);
  EXPECT_TRUE(Contains(horizontal, "<basefont size=2>\n"));
  EXPECT_TRUE(Contains(horizontal, "\tdocument.write(\"<basefont size=3>\")\n"));
  EXPECT_FALSE(Contains(horizontal, "TT {"));
}

// For dkIE the style sheet is written directly rather than by script, and each of its four classes
// names the chosen body font.
TEST(WriteDocumentHead, IEStyleSheetWithMincho) {
  TFormatSettings settings = DefaultFormatSettings();
  settings.BodyFont = 1;
  auto job = testing::EmptyJob();
  job->EscapedTitle.Assign("t");
  const std::string mincho = "\"" + Sjis("ＭＳ 明朝") + "\"";
  const std::string expected =
      "<html>\n<head>\n<title>t</title>\n"
      "<meta name=\"GENERATOR\" content=\"Zelvane(by Orlimo)\">\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=x-sjis\">\n"
      "<style type=\"text/css\">\n<!--\n"
      ".tx16{font-size:16px;line-height:16px;font-family:" + mincho + "}\n"
      ".tx00{font-size:16px;line-height:0px ;margin-top:-8px;font-family:" + mincho + "}\n"
      ".rub0{font-size:8px ;line-height:0px;font-family:" + mincho + "}\n"
      ".rub8{font-size:8px ;line-height:8px;font-family:" + mincho + "}\n"
      "//-->\n</style>\n"
      "</head>\n\n";
  EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteDocumentHead(settings, *job, dkIE, out); }),
            expected);
}

// The dkIE sheet holds the chosen font once in each of its four classes, and no kind may write the
// other font anywhere.
TEST(WriteDocumentStart, BodyFontChoosesTheFontEverywhere) {
  const std::string gothic = Sjis("ＭＳ ゴシック");
  const std::string mincho = Sjis("ＭＳ 明朝");
  auto job = testing::EmptyJob();
  for (const int bodyFont : {0, 1}) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.BodyFont = bodyFont;
    const std::string& chosen = bodyFont == 1 ? mincho : gothic;
    const std::string& other = bodyFont == 1 ? gothic : mincho;
    const std::string standard = DocumentStart(settings, *job, dkStandard);
    EXPECT_TRUE(Contains(standard, "px;line-height:98%;font-family:\"" + chosen + "\"}//-->')\n"));
    EXPECT_TRUE(Contains(standard, "\tdocument.write('<font face=\"" + chosen + "\">')\n"));
    EXPECT_EQ(Count(DocumentStart(settings, *job, dkIE), chosen), 4u);
    for (const TDocumentKind kind : {dkStandard, dkIE, dkNN, dkHorizontal}) {
      EXPECT_FALSE(Contains(DocumentStart(settings, *job, kind), other)) << bodyFont << kind;
    }
  }
}

// The dkNN head writes the rub6 rule four times. The relative one checked here moves down 10 when
// either page link text is set and up 10 when neither is.
TEST(WriteDocumentHead, NNOperaRubyRuleFollowsThePageLinkTexts) {
  const std::string down =
      "\t\t\tdocument.write(\".rub6 { FONT-SIZE: 8px; LINE-HEIGHT:5px;  position:relative;"
      " left:4;top:10; z-index:1;}\")\n";
  const std::string up =
      "\t\t\tdocument.write(\".rub6 { FONT-SIZE: 8px; LINE-HEIGHT:5px;  position:relative;"
      " left:4;top:-10; z-index:1;}\")\n";
  const struct {
    const char* next;
    const char* previous;
    const std::string* rule;
  } cases[] = {
      {"", "", &up},
      {"next", "", &down},
      {"", "back", &down},
      {"next", "back", &down},
  };
  auto job = testing::EmptyJob();
  for (const auto& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.NextLinkText.Assign(c.next);
    settings.PrevPageLinkText.Assign(c.previous);
    const std::string head =
        testing::CaptureOutput([&](OutputStream& out) { WriteDocumentHead(settings, *job, dkNN, out); });
    EXPECT_TRUE(Contains(head, *c.rule)) << c.next << "|" << c.previous;
    EXPECT_EQ(Count(head, "document.write(\".rub6"), 4u);
  }
}

// Checks the opening, the version-4 branch and the fixed closing of the dkNN style script. It also
// checks that two branches test for version 5 or above, split by whether the user agent contains
// "Net".
TEST(WriteDocumentHead, NNStyleScriptPieces) {
  const TFormatSettings settings = DefaultFormatSettings();
  auto job = testing::EmptyJob();
  const std::string head =
      testing::CaptureOutput([&](OutputStream& out) { WriteDocumentHead(settings, *job, dkNN, out); });
  const std::string meta =
      "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=x-sjis\">\n";
  const std::string opening = meta +
                              "<script language=\"JavaScript\">\n<!--\n"
                              "\tdocument.write('<style type=\"text/css\"><!--')\n"
                              "\t\tif(navigator.userAgent.indexOf(\"Ope\") != -1){\n"
                              "\t\t\tdocument.write(\".bs16 { FONT-SIZE: 16px; LINE-HEIGHT:0px;"
                              " position:absolute; z-index:0;}\")\n";
  const std::string netscape4 =
      "\t\tif(navigator.appName.charAt(0)==\"N\"){\n"
      "\t\t\tif(navigator.appVersion.charAt(0)==\"4\"){\n"
      "\t\t\t\tdocument.write(\".bs16 {\tFONT-SIZE:16px; LINE-HEIGHT: 0px; }\")\n"
      "\t\t\t\tdocument.write(\".tx16 {\tFONT-SIZE:16px; LINE-HEIGHT: 15px;}\")\n"
      "\t\t\t\tdocument.write(\".rub16{\tFONT-SIZE:16px; LINE-HEIGHT: 15px;}\")\n"
      "\t\t\t\tdocument.write(\".rub6 {\tFONT-SIZE: 8px; LINE-HEIGHT: 5px; }\")\n"
      "\t\t\t}else\n";
  const std::string closing =
      "\t\t\t\tdocument.write(\".rub6 {\tFONT-SIZE: 8px; LINE-HEIGHT: 5px;   margin:auto;"
      " position:absolute;z-index:1;}\")\n"
      "\t\t\t}\n"
      "\t\t}\n"
      "\tdocument.write('//--></style>')\n"
      "//-->\n</script>\n"
      "</head>\n\n";
  EXPECT_TRUE(Contains(head, opening));
  EXPECT_TRUE(Contains(head, netscape4));
  // Nothing follows the closing of the style script and of the head element in the dkNN head.
  EXPECT_EQ(head.substr(head.size() - closing.size()), closing);
  EXPECT_EQ(Count(head, "\t\t\tif((navigator.appVersion.charAt(0)>=\"5\")\n"), 2u);
  EXPECT_TRUE(Contains(head, "\t\t\t  &&(navigator.userAgent.indexOf(\"Net\") != -1)){\n"
                             "\t\t\t\tdocument.write(\".bs16 {\tFONT-SIZE: 16px; LINE-HEIGHT:"
                             " 15px}\")\n"));
  EXPECT_TRUE(Contains(head, "\t\t\t  &&(navigator.userAgent.indexOf(\"Net\") == -1)){\n"));
}

TEST(WriteDocumentStart, WithoutDecorationsTheBodyTagLeadsStraightOn) {
  const TFormatSettings settings = DefaultFormatSettings();
  auto job = testing::EmptyJob();
  const std::string bodyTag = "<body text=\"#000000\" bgcolor=\"#ffffff\" link=\"#0000FF\""
                              " alink=\"#FF0000\" vlink=\"#800080\">\n";
  const std::string fontFace = "<script language=\"JavaScript\">\n<!--\n"
                               "if(navigator.appVersion.indexOf(\"Win\") != -1){\n"
                               "\tdocument.write('<font face=\"" +
                               Sjis("ＭＳ ゴシック") +
                               "\">')\n"
                               "}\n"
                               "//-->\n</script>\n";
  // With no anchor, links or titles, dkIE and dkNN end right after the body tag. dkStandard and
  // dkHorizontal add the basefont and the Windows font-face script.
  for (const TDocumentKind kind : {dkIE, dkNN}) {
    const std::string start = DocumentStart(settings, *job, kind);
    EXPECT_EQ(start.substr(start.size() - bodyTag.size()), bodyTag) << kind;
  }
  for (const TDocumentKind kind : {dkStandard, dkHorizontal}) {
    const std::string start = DocumentStart(settings, *job, kind);
    const std::string baseFont = testing::CaptureOutput([&](OutputStream& out) {
      WriteBaseFont(kind, settings.FontSizeNoCss, settings.FontSizeMode, 0, out);
    });
    // WriteBaseFont is called with the same settings, so the expected tail follows whatever the
    // size mode gives.
    const std::string tail = bodyTag + baseFont + fontFace;
    ASSERT_GE(start.size(), tail.size());
    EXPECT_EQ(start.substr(start.size() - tail.size()), tail) << kind;
  }
}

TEST(WriteDocumentStart, IEAndNNFilesNeverGetBaseFontOrFontFace) {
  TFormatSettings settings = DefaultFormatSettings();
  auto job = testing::EmptyJob();
  // Neither size mode brings basefont, a font face or TT rules into dkIE or dkNN.
  for (const int mode : {0, 1}) {
    settings.FontSizeMode = mode;
    for (const TDocumentKind kind : {dkIE, dkNN}) {
      const std::string start = DocumentStart(settings, *job, kind);
      EXPECT_FALSE(Contains(start, "basefont")) << kind;
      EXPECT_FALSE(Contains(start, "<font face=")) << kind;
      EXPECT_FALSE(Contains(start, "TT {")) << kind;
    }
  }
}

// The anchor is written only when TopLinkText is set. For dkNN with SubTitle2 empty, the anchor
// follows the opening passed by the caller, verbatim, and is closed by center, pre and div end
// tags. With a title, and for the other kinds, the anchor stands alone.
TEST(WriteDocumentStart, TopAnchorAndItsNNLayer) {
  auto job = testing::EmptyJob();
  const std::string opening = "<layer Z-INDEX=\"1\">[opening]\n<pre><center>\n";
  const std::string anchor = "<a name=\"Top\"></a>\n";
  const std::string wrapped = std::string("<layer Z-INDEX=\"1\">[opening]\n<pre><center>\n") +
                              anchor + "</center></pre></div>\n";
  const struct {
    TDocumentKind kind;
    const char* topLink;
    const char* title;
    std::string expectedPiece;  // empty: no anchor at all
  } cases[] = {
      {dkNN, "top", "", wrapped},
      {dkNN, "top", "Title", anchor},
      {dkStandard, "top", "", anchor},
      {dkIE, "top", "", anchor},
      {dkHorizontal, "top", "", anchor},
      {dkNN, "", "", ""},
      {dkStandard, "", "Title", ""},
  };
  for (const auto& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.TopLinkText.Assign(c.topLink);
    settings.SubTitle2.Text.Assign(c.title);
    const std::string start = DocumentStart(settings, *job, c.kind, opening);
    if (c.expectedPiece.empty()) {
      EXPECT_FALSE(Contains(start, "name=\"Top\"")) << c.kind;
      continue;
    }
    // The anchor appears exactly once, wrapped or not.
    EXPECT_EQ(Count(start, anchor), 1u) << c.kind;
    EXPECT_TRUE(Contains(start, c.expectedPiece)) << c.kind << " " << c.title;
    EXPECT_EQ(Contains(start, "</center></pre></div>\n"), c.expectedPiece == wrapped) << c.kind;
  }
}

TEST(WriteDocumentStart, AnchorThenStartLinksThenTitles) {
  TFormatSettings settings = DefaultFormatSettings();
  settings.TopLinkText.Assign("top");
  settings.MainTitle.Text.Assign("MAIN");
  settings.Link1.Text.Assign("LINK1");
  settings.Link1Target.Assign("http://a.jp/");
  settings.Link2.Text.Assign("LINK2");
  settings.Link2Target.Assign("http://b.jp/");
  settings.Link2Place = 1;
  auto job = testing::EmptyJob();
  // Link2 is set to the end place, so it must not appear in the start. The anchor comes first,
  // then Link1, then the title, then the font-face script.
  const std::string start = DocumentStart(settings, *job, dkHorizontal);
  const std::size_t anchor = start.find("<a name=\"Top\">");
  const std::size_t link = start.find("LINK1");
  const std::size_t title = start.find("MAIN");
  const std::size_t fontFace = start.find("<font face=");
  ASSERT_NE(anchor, std::string::npos);
  EXPECT_LT(anchor, link);
  EXPECT_LT(link, title);
  EXPECT_LT(title, fontFace);
  EXPECT_FALSE(Contains(start, "LINK2"));
}

}  // namespace
}  // namespace zelvane
