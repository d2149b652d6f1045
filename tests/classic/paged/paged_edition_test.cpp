// Page-split editions made by the driver, one behaviour at a time: the links between pages and
// the first page (title page or not, afterword page or not), the versions of a page with ruby,
// converting twice, page numbers and blank columns in every page kind, the page-control window,
// and the steps that stop a conversion. The whole bytes of one edition are pinned by the golden
// files (tests/golden/paged).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classic/browser/ruby_layout.h"
#include "classic/paged/page_files.h"
#include "classic/paged/tool_images.h"
#include "classic/vertical/page_grid.h"
#include "convert/driver.h"
#include "core/messages_text.h"
#include "test_support.h"

namespace zelvane {
namespace {

namespace fs = std::filesystem;
using testing::Sjis;

void SetText(FixedText<256>& field, std::string_view utf8) { ASSERT_TRUE(field.Assign(Sjis(utf8))); }

// The link pieces of the page files: "<div align="right"><font size=2><a href="o2.htm">N</a>...".
std::string Link(const std::string& target, const std::string& text) {
  return "<div align=\"right\"><font size=2><a href=\"" + target + "\">" + text +
         "</a></font></div>\n";
}

// A link the settings give no text, written for a reader outside the reading window.
std::string FallbackLink(const std::string& target, const std::string& utf8Text) {
  return "<script language=\"JavaScript\">\n<!--\nif(window.name != \"Fwindow\"){\n"
         "\tdocument.write(\"<div align=\\\"right\\\"><font size=2><a href=\\\"" +
         target + "\\\">" + Sjis(utf8Text) + "</a></font></div>\");\n}\n//-->\n</script>\n";
}

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// Converts input.txt into o.htm in a fresh folder; files are read back with CR LF as "\n".
class Edition {
 public:
  Edition() {
    settings.PageBreak = 1;
    NormalizePageOptions(settings);
    std::memset(job.get(), 0, sizeof(TConversionJob));
  }

  int Convert(std::string_view utf8Text, int ie = 1, int nn = 1, const char* title = "") {
    testing::WriteFileBytes(folder / "input.txt", Sjis(utf8Text));
    NormalizePageOptions(settings);
    messages.entries.clear();
    const std::string input = folder / "input.txt";
    const std::string output = folder / "o.htm";
    const std::string sjisTitle = Sjis(title);
    const ConversionRequest request{input, output, sjisTitle, ie, nn, 0, 0};
    if (!PrepareJob(*job, messages, request, folder.path())) return -100;
    if (modern) {
      job->WantModernFile = 1;
      job->ModernPath.Assign(folder / "om.htm");
    }
    return RunConversion(settings, *job, messages);
  }

  std::string Read(const std::string& name) const {
    std::string bytes = testing::ReadFileBytes(folder / name);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    }
    return text;
  }
  bool Exists(const std::string& name) const { return testing::PathExists(folder / name); }

  std::vector<std::string> Failures() const {
    std::vector<std::string> failures;
    for (const auto& entry : messages.entries) {
      if (entry.kind == MessageKind::kFailure) failures.push_back(testing::Utf8(entry.text));
    }
    return failures;
  }

  testing::TempFolder folder;
  bool modern = false;  // the dispatch pages name a modern edition (not written here)
  TFormatSettings settings = DefaultFormatSettings();
  std::unique_ptr<TConversionJob> job = std::make_unique<TConversionJob>();
  RecordingMessages messages;
};

// One line per page with LinesPerPage 1: three text pages.
constexpr std::string_view kThreePages = "あ\nい\nう";

struct LinkCase {
  const char* name;
  const char* title;
  bool afterword;
  // The link texts set: N next, P back, T top. A link without its text is a fallback link.
  const char* texts;
  int noTitlePage;
  int pageCount;
  // For each page file 0..pageCount: whether it exists, its back link and its next link
  // (target and text), "" for none.
  struct Page {
    bool exists;
    const char* back;
    const char* next;
    const char* nextText;
  } pages[5];
};

// clang-format off
const LinkCase kLinkCases[] = {
    {"NoTitleNoAfterword", "", false, "NPT", 1, 3,
     {{false, "", "", ""},
      {true, "", "o2.htm", "N"},
      {true, "o1.htm", "o3.htm", "N"},
      {true, "o2.htm", "o1.htm", "T"},  // the last page leads back to the first
      {false, "", "", ""}}},
    {"TitlePageIsPageZero", "題", false, "NPT", 0, 3,
     {{true, "", "o1.htm", "N"},
      {true, "o0.htm", "o2.htm", "N"},
      {true, "o1.htm", "o3.htm", "N"},
      {true, "o2.htm", "o0.htm", "T"},
      {false, "", "", ""}}},
    {"AfterwordPageIsTheLast", "", true, "NPT", 1, 4,
     {{false, "", "", ""},
      {true, "", "o2.htm", "N"},
      {true, "o1.htm", "o3.htm", "N"},
      {true, "o2.htm", "o4.htm", "N"},  // on to the afterword page
      {true, "o3.htm", "o1.htm", "T"}}},
    // Without texts, every page but the last still links on, and every page but the first back.
    {"NoTextsTitlePage", "題", false, "", 0, 3,
     {{true, "", "o1.htm", "N"},
      {true, "o0.htm", "o2.htm", "N"},
      {true, "o1.htm", "o3.htm", "N"},
      {true, "o2.htm", "", ""},
      {false, "", "", ""}}},
    {"NoTextsAfterword", "", true, "", 1, 4,
     {{false, "", "", ""},
      {true, "", "o2.htm", "N"},
      {true, "o1.htm", "o3.htm", "N"},
      {true, "o2.htm", "o4.htm", "N"},
      {true, "o3.htm", "", ""}}},
    // The page-split defaults: a next link, no back link.
    {"NextTextOnly", "", false, "N", 1, 3,
     {{false, "", "", ""},
      {true, "", "o2.htm", "N"},
      {true, "o1.htm", "o3.htm", "N"},
      {true, "o2.htm", "", ""},
      {false, "", "", ""}}},
};
// clang-format on

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class PageLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(PageLinks, EveryPageLinksBackAndOnAndTheLastLeadsToTheFirst) {
  const LinkCase& c = GetParam();
  Edition e;
  e.settings.LinesPerPage = 1;
  e.settings.CharsPerLine = 10;
  const auto has = [&c](char text) { return std::strchr(c.texts, text) != nullptr; };
  SetText(e.settings.NextLinkText, has('N') ? "N" : "");
  SetText(e.settings.PrevPageLinkText, has('P') ? "P" : "");
  SetText(e.settings.TopLinkText, has('T') ? "T" : "");
  SetText(e.settings.MainTitle.Text, c.title);
  if (c.afterword) {
    testing::WriteFileBytes(e.folder / "aw.txt", Sjis("あとがき"));
    SetText(e.settings.Afterword.Text, e.folder / "aw.txt");
  }
  ASSERT_EQ(e.Convert(kThreePages, 0, 0), 0);
  EXPECT_TRUE(e.Failures().empty());
  EXPECT_EQ(e.job->NoTitlePage, c.noTitlePage);
  EXPECT_EQ(e.job->PageCount, c.pageCount);
  for (int n = 0; n < 5; ++n) {
    const auto& page = c.pages[n];
    const std::string name = "o/o" + std::to_string(n) + ".htm";
    ASSERT_EQ(e.Exists(name), page.exists) << name;
    if (!page.exists) continue;
    const std::string text = e.Read(name);
    std::string links;
    if (*page.back) links += has('P') ? Link(page.back, "P") : FallbackLink(page.back, "前頁");
    if (*page.next) {
      links +=
          has(*page.nextText) ? Link(page.next, page.nextText) : FallbackLink(page.next, "次頁");
    }
    // The links stand together at the end of the page's table; the afterword page has no table.
    const bool afterwordPage = c.afterword && n == c.pageCount;
    EXPECT_TRUE(Contains(text, ">\n" + links + (afterwordPage ? "<script" : "</td></tr></table>\n")))
        << name << "\n" << text;
  }
  // The launcher opens the first page; the control window counts from it to the last.
  EXPECT_TRUE(Contains(e.Read("of.htm"), "terget + \"" + std::to_string(c.noTitlePage) + ".htm\";\n"));
}

INSTANTIATE_TEST_SUITE_P(Editions, PageLinks, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PagedEdition, PageWithRubyBecomesADispatchPageBesideItsThreeVersions) {
  Edition e;
  e.settings.LinesPerPage = 1;
  e.settings.CharsPerLine = 10;
  ASSERT_EQ(e.Convert("あ\n(漢字:かんじ)\nう"), 0);
  // Pages without ruby stay standard pages for every browser.
  for (const char* name : {"o/os1.htm", "o/oi1.htm", "o/on1.htm", "o/os3.htm", "o/oi3.htm"}) {
    EXPECT_FALSE(e.Exists(name)) << name;
  }
  const std::string dispatch = e.Read("o/o2.htm");
  EXPECT_TRUE(Contains(dispatch, "<meta http-equiv=\"refresh\" content=\"5;URL=os2.htm\">\n"));
  EXPECT_TRUE(Contains(dispatch, "\t\tlocation.href=\"oi2.htm\"\n"));
  EXPECT_TRUE(Contains(dispatch, "\t\tlocation.href=\"on2.htm\"\n"));
  EXPECT_FALSE(Contains(dispatch, "<pre>"));
  // The plain version is the standard page: base text only (NoRubyPlain is forced).
  const std::string plain = e.Read("o/os2.htm");
  EXPECT_TRUE(Contains(plain, "src=\"sbodyst.js\""));
  EXPECT_TRUE(Contains(plain, Sjis("　 漢 　\n　 字 　\n　 　 　\n")));
  EXPECT_TRUE(Contains(e.Read("o/oi2.htm"), "<div class=\"rub8\">"));
  EXPECT_TRUE(Contains(e.Read("o/on2.htm"), "src=\"nncssh.js\""));
  EXPECT_TRUE(e.Exists("o/nncssh.js"));
}

TEST(PagedEdition, OnlyTheIEFileWantedLeavesNetscapeAndOperaToThePlainPage) {
  Edition e;
  ASSERT_EQ(e.Convert("(漢字:かんじ)", 1, 0), 0);
  EXPECT_TRUE(e.Exists("o/oi1.htm"));
  EXPECT_FALSE(e.Exists("o/on1.htm"));
  EXPECT_FALSE(e.Exists("o/nncssh.js"));
  const std::string dispatch = e.Read("o/o1.htm");
  EXPECT_FALSE(Contains(dispatch, "Ope"));
  EXPECT_FALSE(Contains(dispatch, "charAt(0)==\"N\""));
  EXPECT_TRUE(Contains(dispatch, "\t{\n\t\tlocation.href=\"os1.htm\"\n\t}\n"));
}

TEST(PagedEdition, ConvertingTwiceIntoTheSameFolderMovesTheNewStandardPageAside) {
  Edition e;
  ASSERT_EQ(e.Convert("(漢字:かんじ)一"), 0);
  const std::string first = e.Read("o/os1.htm");
  ASSERT_EQ(e.Convert("(漢字:かんじ)二"), 0);
  EXPECT_TRUE(e.Failures().empty());
  const std::string second = e.Read("o/os1.htm");
  EXPECT_TRUE(Contains(second, Sjis(" 二 ")));
  EXPECT_FALSE(Contains(second, Sjis("一")));
  EXPECT_TRUE(Contains(e.Read("o/o1.htm"), "location.href=\"oi1.htm\""));
  EXPECT_NE(first, second);
}

TEST(PagedEdition, PageNumbersInEveryPageKind) {
  Edition e;
  e.settings.LinesPerPage = 1;
  e.settings.CharsPerLine = 10;
  e.settings.PageNumbers = 1;
  ASSERT_EQ(e.Convert("あ\nい\n(漢字:かんじ)"), 0);
  // Standard page: after an empty line inside the text block.
  EXPECT_TRUE(Contains(e.Read("o/os3.htm"),
                       Sjis("　 　 　\n\n- 3 -<script language=\"JavaScript\" src=\"sbodyed.js\">")));
  EXPECT_TRUE(Contains(e.Read("o/o1.htm"), "\n\n- 1 -<script"));
  // IE page: below the block, with a line break.
  const std::string back = FallbackLink("o2.htm", "前頁");
  EXPECT_TRUE(Contains(e.Read("o/oi3.htm"),
                       "</tt></pre></center>\n- 3 -<br>\n" + back + "</td></tr></table>\n"));
  // NN page: centred in the text layer, and one spacer line in the ruby layer.
  const std::string nn = e.Read("o/on3.htm");
  EXPECT_TRUE(Contains(
      nn, "</font></div>\n<center>- 3 -</center>\n" + back + "</td></tr></table>\n</layer>\n"));
  EXPECT_TRUE(Contains(nn, Sjis("</font></div>\n　<br>\n</td></tr></table>\n</ilayer>\n")));
}

TEST(PagedEdition, SkipBlankLinesOnAShortLastPageKeepsOnlyItsColumns) {
  Edition e;
  e.settings.LinesPerPage = 15;
  e.settings.CharsPerLine = 10;
  e.settings.SkipBlankLines = 1;
  ASSERT_EQ(e.Convert("(字:じ)"), 0);
  // Eleven rows (the hang row included), each one cell between two full-width spaces.
  const std::string rows = Sjis("　 字 　\n") + [] {
    std::string blank;
    for (int i = 0; i < 10; ++i) blank += Sjis("　 　 　\n");
    return blank;
  }();
  EXPECT_TRUE(Contains(e.Read("o/os1.htm"), "</noscript>\n" + rows + "<script"));
  EXPECT_TRUE(Contains(e.Read("o/on1.htm"), "<pre><tt><center>\n" + rows + "</center>"));
  EXPECT_TRUE(Contains(e.Read("o/oi1.htm"), Sjis("<div class=\"tx00\"> 字 \n")));
}

TEST(PagedEdition, ControlWindowWithImagesOrTextLinksNeverEvaluatesText) {
  for (const int images : {0, 1}) {
    Edition e;
    e.settings.PageWindow = 1;
    e.settings.PageWindowImages = images;
    e.job->ToolFolder.Assign(testing::FixturePath("../toolm/"));
    ASSERT_EQ(e.Convert("あ\fい\fう", 0, 0), 0) << images;
    const std::string window = e.Read("op.htm");
    EXPECT_TRUE(Contains(window, "var MIM =1;\nvar MAX =3;\n"));
    EXPECT_TRUE(Contains(window, "\tjump = tergetf + page.toString() + \".htm\";\n"));
    EXPECT_FALSE(Contains(window, "eval("));
    EXPECT_TRUE(Contains(window, "\t\tvar num = parseInt(str, 10);\n\t\tif(!isNaN(num)){\n"));
    EXPECT_TRUE(Contains(window, "\tvar wp = parseInt(jp, 10);\n"));
    EXPECT_EQ(Contains(window, "<img src=\"./tool/end.gif\" width=30 height=30>"), images == 1);
    EXPECT_EQ(Contains(window, "<a href=\"javascript:PageEnd()\">End</a>\n"), images == 0);
    EXPECT_EQ(e.Exists("tool/close.gif"), images == 1);
    // The launcher opens the window in the lower right corner; when the browser blocks it, the
    // reading window shows the pages' own links.
    EXPECT_TRUE(Contains(e.Read("of.htm"),
                         "if(!window.open(\"op.htm\",\"PWindow\",opt)){\n"
                         "\twindow.name = \"\";\n}\nlocation.href = tergetw;\n"));
  }
}

TEST(PagedEdition, WithoutPageWindowNeitherWindowNorImagesNorItsLauncherLines) {
  Edition e;
  ASSERT_EQ(e.Convert("あ", 0, 0), 0);
  EXPECT_FALSE(e.Exists("op.htm"));
  EXPECT_FALSE(e.Exists("tool"));
  const std::string launcher = e.Read("of.htm");
  EXPECT_FALSE(Contains(launcher, "PWindow"));
  EXPECT_FALSE(Contains(launcher, "availWidth-200"));
  EXPECT_TRUE(Contains(launcher, "var terget = \"o\";\n"));
}

// A browser that blocks the reading window (window.open gives null) is sent on from the
// dispatch page's own window: to the modern edition when one is written, else to the first page.
TEST(PagedEdition, BlockedReadingWindowSendsTheDispatchPageToTheFirstPageOrTheModernEdition) {
  struct Case {
    const char* title;
    bool modern;
    std::string target;
  };
  for (const Case& c : {Case{"", false, "./o/o1.htm"}, Case{"題", false, "./o/o0.htm"},
                        Case{"題", true, "om.htm"}}) {
    Edition e;
    SetText(e.settings.MainTitle.Text, c.title);
    e.modern = c.modern;
    ASSERT_EQ(e.Convert("あ", 0, 0), 0);
    EXPECT_TRUE(Contains(e.Read("o.htm"),
                         "\tif(!window.open(\"of.htm\", \"Fwindow\",opt)){\n"
                         "\t\tlocation.replace(\"" +
                             c.target + "\");\n\t}\n}\n"))
        << c.target;
  }
}

// The images are looked at before anything is written: one that is missing, or that cannot be
// read (a folder), leaves the output folder as it was, and is named.
TEST(PagedEdition, ImageThatCannotBeReadWritesNothingAndIsNamed) {
  struct Case {
    std::string_view image;
    bool folder;  // a folder of that name instead of the image
  };
  for (const Case& c : {Case{kBackImage, false}, Case{kEndImage, false}, Case{kCloseImage, false},
                        Case{kReloadImage, true}}) {
    Edition e;
    e.settings.PageWindow = 1;
    e.settings.PageWindowImages = 1;
    testing::TempFolder tools;
    for (const std::string_view image : kToolImages) {
      if (image != c.image) testing::WriteFileBytes(tools / image, image);
    }
    if (c.folder) fs::create_directory(tools / c.image);
    e.job->ToolFolder.Assign(tools.path());
    EXPECT_EQ(e.Convert("あ"), 4) << c.image;
    EXPECT_EQ(e.Failures(),
              std::vector<std::string>{"Gifファイルコピーエラー\nファイル名：" + tools / c.image});
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(e.folder.path())) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"input.txt"}) << c.image;
  }
}

TEST(PagedEdition, TitlePageThatCannotBeWrittenStopsBeforeTheDispatchPages) {
  Edition e;
  testing::WriteFileBytes(e.folder / "o", "a file takes the page folder's name");
  SetText(e.settings.SubTitle.Text, "副題");
  EXPECT_EQ(e.Convert("あ"), 3);
  EXPECT_EQ(e.Failures(), std::vector<std::string>{"タイトルファイルが開けません\n出力ファイル名：" +
                                                   e.folder.path() + "o/o0.htm"});
  EXPECT_FALSE(e.Exists("o.htm"));
  EXPECT_FALSE(e.Exists("of.htm"));
}

TEST(PagedEdition, DispatchPageThatCannotBeWrittenIsResultFive) {
  Edition e;
  fs::create_directory(e.folder / "o.htm");
  EXPECT_EQ(e.Convert("あ"), 5);
  EXPECT_EQ(e.Failures(), std::vector<std::string>{"振り分けスクリプトファイルが開けません\n出力ファイル名：" +
                                                   e.folder.path() + "o.htm"});
  EXPECT_FALSE(e.Exists("of.htm"));
  EXPECT_FALSE(e.Exists("o/o1.htm"));
}

TEST(PagedEdition, PageFileThatCannotBeWrittenStopsTheReadingButNotTheStandardFile) {
  Edition e;
  e.settings.LinesPerPage = 1;
  e.settings.CharsPerLine = 10;
  fs::create_directories(e.folder / "o/o2.htm");
  EXPECT_EQ(e.Convert(kThreePages), 0);
  EXPECT_EQ(e.Failures(), std::vector<std::string>{"出力ファイルが開けません\n出力ファイル名：" +
                                                   e.folder.path() + "o/o2.htm"});
  EXPECT_FALSE(e.Exists("o/o3.htm"));
  // The page that failed still went into the standard file, which is closed whole.
  const std::string standard = e.Read("os.htm");
  EXPECT_TRUE(Contains(standard, Sjis(" い ")));
  EXPECT_FALSE(Contains(standard, Sjis(" う ")));
  EXPECT_TRUE(Contains(standard, "</html>\n"));
}

// Found by the composer fuzz target: a text of bytes that are all ignored places nothing, so it
// has no page 1, and its afterword page is page 2 (the page count goes on from page 1).
TEST(PagedEdition, TextOfIgnoredBytesHasNoPageAndItsAfterwordPageIsPageTwo) {
  Edition e;
  testing::WriteFileBytes(e.folder / "aw.txt", Sjis("あとがき"));
  SetText(e.settings.Afterword.Text, e.folder / "aw.txt");
  SetText(e.settings.TopLinkText, "T");
  ASSERT_EQ(e.Convert("\x01\x02", 0, 0), 0);
  EXPECT_EQ(e.job->PageCount, 2);
  EXPECT_FALSE(e.Exists("o/o1.htm"));
  EXPECT_TRUE(Contains(e.Read("o/o2.htm"), Link("o1.htm", "T")));
}

TEST(EmitBrowserPageFiles, MissingStandardPageIsReportedAndTheVersionsAreStillWritten) {
  testing::TempFolder folder;
  fs::create_directory(folder / "o");
  TFormatSettings settings = DefaultFormatSettings();
  auto job = std::make_unique<TConversionJob>();
  std::memset(job.get(), 0, sizeof(TConversionJob));
  job->OutputFolder.Assign(folder.path());
  job->BaseName.Assign("o");
  job->Extension.Assign(".htm");
  job->WantIEFile = 1;
  auto page = std::make_unique<BrowserPage>();
  ResetPageGrid(settings, page->grid);
  ResetRubyRows(settings, page->ruby);
  page->ruby.pageHasRuby = 1;
  RecordingMessages messages;
  EXPECT_EQ(EmitBrowserPageFiles(settings, *job, *page, &messages, 1, 1), 0);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(testing::Utf8(messages.entries[0].text), "ファイル削除エラー");
  EXPECT_TRUE(testing::PathExists(folder / "o/o1.htm"));
  EXPECT_TRUE(testing::PathExists(folder / "o/oi1.htm"));
  EXPECT_FALSE(testing::PathExists(folder / "o/on1.htm"));
}

}  // namespace
}  // namespace zelvane
