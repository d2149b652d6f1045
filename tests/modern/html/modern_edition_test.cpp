// The modern edition as a whole: what the format settings carry into it, that the page holds the
// text and nothing else, the input files it reads, its failures, and the dispatch pages that
// send today's browsers to it.
#include "modern/html/modern_edition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "classic/paged/dispatch_page.h"
#include "classic/paged/paged_dispatch.h"
#include "input/import.h"
#include "input/zelvane_notation_reader.h"
#include "modern/html/modern_pieces.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

class ModernEdition : public ::testing::Test {
 protected:
  void SetUp() override {
    job_->OutputFolder.Assign(folder_.path());
    job_->BaseName.Assign("novel");
    job_->Extension.Assign(".htm");
    job_->OutputPath.Assign(folder_ / "novel.htm");
  }

  // The page of a text in Zelvane's notation (UTF-8).
  std::string Page(std::string_view text, WriterResult expected = kWriterSuccess,
                   const ModernEditionOptions& options = {}) {
    const std::string name = ModernEditionName(*job_).c_str();
    EXPECT_EQ(WriteModernEdition(
                  settings_, *job_, [&](TextEventSink& sink) { ReadZelvaneNotation(text, sink); },
                  name, options),
              expected);
    return testing::ReadFileBytes(name);
  }

  // The page of the file holding bytes.
  std::string PageOfFile(std::string_view bytes, const ImportOptions& options = {}) {
    testing::WriteFileBytes(folder_ / "in.txt", bytes);
    EXPECT_EQ(WriteModernEditionOfFile(settings_, *job_, folder_ / "in.txt", options,
                                       folder_ / "novelm.htm"),
              kWriterSuccess);
    return testing::ReadFileBytes(folder_ / "novelm.htm");
  }

  testing::TempFolder folder_;
  std::unique_ptr<TConversionJob> job_ = testing::EmptyJob();
  TFormatSettings settings_ = DefaultFormatSettings();
};

void ExpectHolds(const std::string& page, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    EXPECT_NE(page.find(piece), std::string::npos) << "no " << piece << " in\n" << page;
  }
}

void ExpectLacks(const std::string& page, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    EXPECT_EQ(page.find(piece), std::string::npos) << piece << " in\n" << page;
  }
}

TEST_F(ModernEdition, IsAnHtml5PageInUtf8) {
  const std::string page = Page("𠮷(漢字:かんじ)\n");
  EXPECT_EQ(page.rfind(std::string(kModernHeadStart), 0), 0u);
  ExpectHolds(page, {"<html lang=\"ja\">", "<meta charset=\"utf-8\">", "writing-mode:vertical-rl",
                     "line-break:strict", "text-orientation:mixed", "text-combine-upright:all",
                     "hanging-punctuation:allow-end", "@page", "break-before:page",
                     "<title>novel</title>", "<p>𠮷<ruby>漢字<rp>（</rp><rt>かんじ</rt>",
                     "</main>\n<script>\n", "</script>\n</body>\n</html>\n"});
  // No request leaves the page: no link to a style sheet, font or script elsewhere.
  ExpectLacks(page, {"<link", "src=", "@import", "@font-face", "\r"});
}

// Each case changes the default settings and names pieces the page must then hold and lack.
TEST_F(ModernEdition, SettingsCarryOver) {
  const struct {
    const char* what;
    std::function<void(TFormatSettings&, TConversionJob&)> change;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
  } cases[] = {
      {"main title and its style",
       [](TFormatSettings& s, TConversionJob&) {
         testing::SetText(s.MainTitle.Text, "題<名>");
         s.MainTitle.Bold = 1;
         s.MainTitle.Italic = 1;
         s.MainTitle.Align = 2;
         s.MainTitle.Color.Assign("#112233");
       },
       {"<header>\n<h1 class=\"main-title align-end\">題&lt;名&gt;</h1>\n<hr class=\"title-rule\">",
        ".main-title{font-size:xxx-large;font-weight:bold;font-style:italic;color:#112233;}",
        ".title-rule{inline-size:60%;margin-inline:auto}", "<title>題&lt;名&gt;</title>"},
       {"<h1>題<名>"}},
      {"subtitles, two lines, no rule",
       [](TFormatSettings& s, TConversionJob&) {
         testing::SetText(s.SubTitle.Text, "副\n題");
         testing::SetText(s.SubTitle2.Text, "第二");
         s.SubTitle2.Align = 0;
         s.SubTitle2.Size = 9;
         s.RuleLength = 0;
       },
       {"<p class=\"subtitle align-center\">副<br>題</p>",
        "<p class=\"subtitle-2 align-start\">第二</p>", ".subtitle-2{font-size:xxx-large;"},
       {"title-rule", "main-title"}},
      {"a title font list that tries to close the style sheet",
       [](TFormatSettings& s, TConversionJob&) {
         testing::SetText(s.MainTitle.Text, "T");
         testing::SetText(s.MainTitle.Font, "ＭＳ 明朝, Osaka ,</style><script>");
       },
       {"font-family:\"ＭＳ 明朝\", \"Osaka\", \"\\3c /style\\3e \\3c script\\3e \", \"Noto Serif"},
       {"</style><script>"}},
      {"colours",
       [](TFormatSettings& s, TConversionJob&) {
         s.TextColor.Assign("#010203");
         s.BgColor.Assign("#fff");
         s.LinkColor.Assign("red}*{");
       },
       {"color:#010203;background-color:#fff;}", "a:visited{color:#800080;}"},
       {"red", "a:link"}},
      {"body font, size, column length and gap",
       [](TFormatSettings& s, TConversionJob&) {
         s.BodyFont = 1;
         s.FontSizeMode = 1;
         s.FontSizePx = 20;
         s.CharsPerLine = 25;
         s.ColumnGap = 3;
       },
       {"body{font-size:20px;line-height:2.75;max-inline-size:25em;"
        "font-family:" +
        std::string(kMinchoFamilies) + ";"},
       {"Noto Sans"}},
      {"built-in font size: the reader's own",
       [](TFormatSettings& s, TConversionJob&) { s.FontSizePx = 20; },
       {"body{line-height:2.00;font-family:"},
       {"20px"}},
      {"background image made relative",
       [](TFormatSettings& s, TConversionJob& job) {
         s.BackgroundImage.Assign(std::string(job.OutputFolder.view()) + "img/bg.gif");
       },
       {"background-image:url(\"./img/bg.gif\");"},
       {}},
      {"background image with a script scheme",
       [](TFormatSettings& s, TConversionJob&) { s.BackgroundImage.Assign("javascript:x"); },
       {},
       {"background-image", "javascript"}},
      {"links at start and end, a refused scheme",
       [](TFormatSettings& s, TConversionJob& job) {
         testing::SetText(s.Link1.Text, "ホーム&");
         s.Link1Target.Assign(std::string(job.OutputFolder.view()) + "index.htm");
         s.Link1.Bold = 1;
         testing::SetText(s.Link2.Text, "悪い");
         s.Link2Target.Assign("javascript:alert(1)");
         s.Link2Place = 1;
         s.Link2.Align = 0;
         testing::SetText(s.TopLinkText, "上へ");
       },
       {"<body id=\"top\">\n<div class=\"links\">\n<p class=\"align-end\"><a class=\"link-1\" "
        "href=\"./index.htm\">ホーム&amp;</a></p>\n</div>\n",
        "</main>\n<div class=\"links\">\n<p class=\"align-start\"><span "
        "class=\"link-2\">悪い</span>",
        "<p class=\"top-link align-end\"><a href=\"#top\">上へ</a></p>",
        ".link-1{font-size:small;font-weight:bold;"},
       {"javascript"}},
      {"two links sharing a place and an alignment",
       [](TFormatSettings& s, TConversionJob&) {
         testing::SetText(s.Link1.Text, "一");
         s.Link1Target.Assign("mailto:a@b.jp");
         testing::SetText(s.Link2.Text, "二");
         s.Link2Target.Assign("https://b.jp/\"onmouseover=\"x");
       },
       {"<a class=\"link-1\" href=\"mailto:a@b.jp\">一</a>　<a class=\"link-2\" "
        "href=\"https://b.jp/&quot;onmouseover=&quot;x\">二</a></p>"},
       {}},
      {"the browser title as the request gave it",
       [](TFormatSettings&, TConversionJob& job) {
         job.EscapedTitle.Assign("a&lt;b&amp;&quot;<BR>" + Sjis("題"));
       },
       {"<title>a&lt;b&amp;&quot; 題</title>"},
       {"<BR>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings_ = DefaultFormatSettings();
    job_->EscapedTitle.Clear();
    c.change(settings_, *job_);
    const std::string page = Page("本文\n");
    ExpectHolds(page, c.holds);
    ExpectLacks(page, c.lacks);
  }
}

// The column length, the body's type and the title block: the built-in settings leave the
// column to the window and the type to mincho; what the user chose, or the conversion passes
// on, decides otherwise.
TEST_F(ModernEdition, ColumnsTypeAndTitleBlock) {
  const std::string mincho = "font-family:" + std::string(kMinchoFamilies) + ";";
  const std::string gothic = "font-family:" + std::string(kGothicFamilies) + ";";
  const struct {
    const char* what;
    std::function<void(TFormatSettings&)> change;
    ModernEditionOptions options;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
  } cases[] = {
      {"built-in settings: columns as long as the window, mincho",
       [](TFormatSettings&) {},
       {},
       {"body{line-height:2.00;" + mincho},
       {"max-inline-size:15em", "100vh", gothic, "title-block"}},
      {"a CharsPerLine the user set caps the columns",
       [](TFormatSettings& s) { s.CharsPerLine = 20; },
       {},
       {"body{line-height:2.00;max-inline-size:20em;" + mincho},
       {}},
      {"the shortest cap",
       [](TFormatSettings& s) { s.CharsPerLine = 10; },
       {},
       {"max-inline-size:10em;"},
       {}},
      {"a wider column gap",
       [](TFormatSettings& s) { s.ColumnGap = 9; },
       {},
       {"body{line-height:4.25;font-family:"},
       {}},
      {"BodyFont 1: mincho", [](TFormatSettings& s) { s.BodyFont = 1; }, {}, {mincho}, {gothic}},
      {"BodyFont 0 that the user chose: gothic",
       [](TFormatSettings&) {},
       {.bodyFontChosen = true},
       {gothic},
       {mincho}},
      {"BodyFont 1 that the user chose: mincho",
       [](TFormatSettings& s) { s.BodyFont = 1; },
       {.bodyFontChosen = true},
       {mincho},
       {gothic}},
      {"title and author: a block that stands for the settings' titles",
       [](TFormatSettings& s) { testing::SetText(s.MainTitle.Text, "設定の題"); },
       {.title = "灯台守の<手紙>", .author = "岬 & 灯"},
       {"<title>灯台守の&lt;手紙&gt;</title>", ".book-title{",
        "<body id=\"top\">\n<header class=\"title-block\">\n<h1 class=\"book-title\">灯台守の&lt;"
        "手紙&gt;</h1>\n<p class=\"book-author\">岬 &amp; 灯</p>\n</header>\n<main>"},
       {"main-title", "設定の題", "title-rule"}},
      {"an author alone: the page's title heads the block",
       [](TFormatSettings&) {},
       {.author = "著者"},
       {"<title>novel</title>",
        "<h1 class=\"book-title\">novel</h1>\n<p class=\"book-author\">著者</p>"},
       {}},
      {"a title alone: no author line",
       [](TFormatSettings&) {},
       {.title = "題"},
       {"<h1 class=\"book-title\">題</h1>\n</header>"},
       {"<p class=\"book-author\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings_ = DefaultFormatSettings();
    c.change(settings_);
    const std::string page = Page("本文\n", kWriterSuccess, c.options);
    ExpectHolds(page, c.holds);
    ExpectLacks(page, c.lacks);
  }
}

TEST_F(ModernEdition, AfterwordIsReadEscapedAndIndented) {
  testing::WriteFileBytes(folder_ / "after.txt", Sjis("あと<がき>\r\n(字:じ)\r\n\r\n終"));
  settings_.Afterword.Text.Assign(folder_ / "after.txt");
  settings_.Afterword.Align = 1;
  settings_.AfterwordRuleLength = 40;
  testing::SetText(settings_.TopLinkText, "上");
  const std::string page = Page("本文\n");
  ExpectHolds(page, {"</main>\n<aside class=\"afterword\">\n<hr class=\"afterword-rule\">\n"
                     "<p>あと&lt;がき&gt;</p>\n<p>(字:じ)</p>\n<p><br></p>\n<p>終</p>\n</aside>\n"
                     "<p class=\"top-link",
                     ".afterword{padding-inline-start:2em}",
                     ".afterword-rule{inline-size:40%;margin-inline:auto}"});

  // A missing afterword is reported; the page is whole without it.
  settings_.Afterword.Text.Assign(folder_ / "none.txt");
  const std::string without = Page("本文\n", kAfterwordNotWritten);
  ExpectLacks(without, {"<aside"});
  ExpectHolds(without, {"</html>\n"});
}

// The text of the page, outside the tags: the furigana pairs taken out, the rest in order.
struct VisibleText {
  std::string text;
  std::vector<std::pair<std::string, std::string>> furigana;
};

std::string Unescaped(const std::string& text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&amp;", '&'}};
  std::string plain;
  for (std::size_t i = 0; i < text.size();) {
    bool entity = false;
    for (const auto& [name, character] : kEntities) {
      if (text.compare(i, name.size(), name) == 0) {
        plain.push_back(character);
        i += name.size();
        entity = true;
        break;
      }
    }
    if (!entity) plain.push_back(text[i++]);
  }
  return plain;
}

VisibleText VisibleTextOf(const std::string& html) {
  VisibleText visible;
  std::string rest = std::regex_replace(html, std::regex("<rp>[^<]*</rp>"), "");
  const std::regex ruby("<ruby>([^<]*)<rt>([^<]*)</rt></ruby>");
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), ruby); it != std::sregex_iterator();
       ++it) {
    visible.furigana.emplace_back(Unescaped((*it)[1]), Unescaped((*it)[2]));
  }
  rest = std::regex_replace(rest, ruby, "$1");
  rest = std::regex_replace(rest, std::regex("<[^>]*>|\n"), "");
  visible.text = Unescaped(rest);
  return visible;
}

// What is between two pieces of the page.
std::string Between(const std::string& page, std::string_view from, std::string_view to) {
  const std::size_t start = page.find(from);
  const std::size_t end = page.find(to, start);
  EXPECT_NE(start, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  return page.substr(start + from.size(), end - start - from.size());
}

TEST_F(ModernEdition, HoldsTheTextAndNothingElse) {
  const std::string text =
      "　(吾輩:わがはい)は猫である。彼は言った(笑)。<b>&amp;</b>\n\n"
      "(一二三四五六七八九十百:長すぎる)と(承:うけたまわ)る、12月と2024年と𠮷と🍣\f"
      "\t(字:\n)(a:b)\x01\"'";
  testing::SetText(settings_.MainTitle.Text, "題");
  testing::SetText(settings_.SubTitle2.Text, "<副>");
  testing::SetText(settings_.Link1.Text, "リンク");
  settings_.Link1Target.Assign("https://a.jp/");
  settings_.Link1Place = 1;
  testing::SetText(settings_.TopLinkText, "上");
  testing::WriteFileBytes(folder_ / "after.txt", Sjis("あとがき"));
  settings_.Afterword.Text.Assign(folder_ / "after.txt");
  const std::string page = Page(text);

  const VisibleText main = VisibleTextOf(Between(page, "<main>\n", "</main>\n"));
  EXPECT_EQ(main.text,
            "　吾輩は猫である。彼は言った(笑)。<b>&amp;</b>"
            "(一二三四五六七八九十百:長すぎる)と承る、12月と2024年と𠮷と🍣"
            "　(字:)a\"'");
  const std::vector<std::pair<std::string, std::string>> furigana = {
      {"吾輩", "わがはい"}, {"承", "うけたまわ"}, {"a", "b"}};
  EXPECT_EQ(main.furigana, furigana);

  EXPECT_EQ(VisibleTextOf(Between(page, "<body id=\"top\">\n", "<main>")).text, "題<副>");
  EXPECT_EQ(VisibleTextOf(Between(page, "</main>\n", "<script>")).text, "あとがきリンク上");
}

TEST_F(ModernEdition, PageSplitModeWritesTheSameOneFile) {
  const std::string text = "一\f二\n";
  const std::string plain = Page(text);
  settings_.PageBreak = 1;
  settings_.LinesPerPage = 1;
  EXPECT_EQ(Page(text), plain);
  ExpectHolds(plain, {"<p>一</p>\n<hr class=\"page-break\" id=\"page-2\">\n<p>二</p>\n"});
}

TEST_F(ModernEdition, ReadsEveryEncodingAndBothNotations) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> holds;
  } cases[] = {
      {"Shift-JIS in Zelvane's notation",
       Sjis("(漢字:かんじ)と(笑)\r\n二\x1A"
            "after"),
       {"<p><ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>と(笑)</p>\n<p>二</p>\n</main>"}},
      // Each bad byte is 〓, as in the classic editions.
      {"bad Shift-JIS bytes",
       "a\x81\xFF"
       "b\x80\x81",
       {"<p>a〓〓b〓〓</p>"}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF𠮷(a:b)\n", {"<main>\n<p>𠮷<ruby>a"}},
      {"UTF-16LE with its mark",
       std::string("\xFF\xFE(\0a\0:\0b\0)\0\x42\x30", 14),
       {"<main>\n<p><ruby>a<rp>（</rp><rt>b</rt><rp>）</rp></ruby>あ</p>"}},
      {"Aozora Bunko",
       "猫《ねこ》である［＃「である」に傍点］\n［＃改ページ］\n次",
       {"<p><ruby>猫<rp>（</rp><rt>ねこ</rt><rp>）</rp></ruby><em>である</em></p>\n"
        "<hr class=\"page-break\" id=\"page-2\">\n<p>次</p>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectHolds(PageOfFile(c.bytes), c.holds);
  }
}

TEST_F(ModernEdition, FailuresNameTheirFile) {
  const std::string input = folder_ / "in.txt";
  const std::string output = folder_ / "novelm.htm";
  EXPECT_EQ(WriteModernEditionOfFile(settings_, *job_, input, {}, output), kInputCannotOpen);
  EXPECT_EQ(job_->FailedName.view(), input);
  testing::WriteFileBytes(input, "");
  EXPECT_EQ(WriteModernEditionOfFile(settings_, *job_, input, {}, output), kInputEmpty);
  EXPECT_EQ(job_->FailedName.view(), input);
  EXPECT_FALSE(testing::PathExists(output));

  testing::WriteFileBytes(input, "a");
  const std::string folderOutput = folder_ / "no/novelm.htm";
  EXPECT_EQ(WriteModernEditionOfFile(settings_, *job_, input, {}, folderOutput), kOutputCannotOpen);
  EXPECT_EQ(job_->FailedName.view(), folderOutput);
  if (testing::PathExists("/dev/full")) {
    EXPECT_EQ(WriteModernEditionOfFile(settings_, *job_, input, {}, "/dev/full"),
              kOutputCannotOpen);
    EXPECT_EQ(job_->FailedName.view(), "/dev/full");
  }
}

TEST_F(ModernEdition, NameIsTheBaseNameWithM) {
  RecordingMessages messages;
  const ConversionRequest request{"story", "out/story.html", "", 0, 0, 0, 0};
  ASSERT_TRUE(PrepareJob(*job_, messages, request, "/home/u/"));
  EXPECT_EQ(ModernEditionName(*job_).view(), "/home/u/out/storym.html");
}

// ---- The dispatch pages --------------------------------------------------------------------

constexpr std::string_view kRedirect =
    "<script language=\"JavaScript\">\n<!--\n"
    "if(window.CSS && CSS.supports && CSS.supports(\"writing-mode\", \"vertical-rl\")){\n"
    "\twindow.stop();\n\tlocation.replace(\"novelm.htm\");\n}\n//-->\n</script>\n";

class ModernDispatch : public ModernEdition {
 protected:
  // The page a dispatch writer makes with and without the modern edition.
  template <typename Write>
  std::pair<std::string, std::string> WithAndWithout(Write write, const std::string& name) {
    job_->ModernPath = ModernEditionName(*job_);
    job_->WantModernFile = 0;
    EXPECT_EQ(write(), kWriterSuccess);
    const std::string without = testing::ReadFileBytes(name);
    job_->WantModernFile = 1;
    EXPECT_EQ(write(), kWriterSuccess);
    return {testing::ReadFileBytes(name), without};
  }

  // with is without and the redirect, which comes right after the title.
  void ExpectRedirectFirst(const std::string& with, const std::string& without) {
    const std::string redirect = testing::WithCrLf(kRedirect);
    const std::size_t at = with.find(redirect);
    ASSERT_NE(at, std::string::npos) << with;
    EXPECT_EQ(with.substr(0, at).find("<script"), std::string::npos);
    EXPECT_EQ(with.substr(0, at).find("<meta"), std::string::npos);
    EXPECT_TRUE(with.substr(0, at).ends_with("</title>\r\n"));
    EXPECT_EQ(std::string(with).erase(at, redirect.size()), without);
  }
};

TEST_F(ModernDispatch, DispatchPageSendsTodaysBrowsersFirst) {
  job_->WantIEFile = 1;
  job_->WantNNFile = 1;
  const std::string name = folder_ / "novel.htm";
  const auto [with, without] = WithAndWithout(
      [&] {
        return WriteDispatchPage(settings_, *job_, name, "novels.htm", "noveln.htm", "noveli.htm");
      },
      name);
  ExpectRedirectFirst(with, without);
}

TEST_F(ModernDispatch, PagedDispatchPageSendsTodaysBrowsersFirst) {
  const std::string name = folder_ / "novel.htm";
  const auto [with, without] = WithAndWithout(
      [&] {
        return WritePagedDispatch(settings_, *job_, job_->OutputFolder.view(), "novel", ".htm");
      },
      name);
  // A browser that blocks the reading window goes to the modern edition, not to the first page.
  std::string blocked = without;
  const std::string firstPage = "location.replace(\"./novel/novel0.htm\");";
  const std::size_t at = blocked.find(firstPage);
  ASSERT_NE(at, std::string::npos) << without;
  blocked.replace(at, firstPage.size(), "location.replace(\"novelm.htm\");");
  ExpectRedirectFirst(with, blocked);
  // The launcher is the same whether or not.
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "novelf.htm").find("novelm"), std::string::npos);
}

}  // namespace
}  // namespace zelvane
