// The EPUB book as a whole: its archive and layout, the metadata of its package document, its
// table of contents, that its parts hold every character and furigana pair of the text in order
// and are well-formed, that the same text gives the same bytes, and its failures.
#include "modern/epub/epub_book.h"
#include "modern/epub/epub_xhtml.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "epub/xml_check.h"
#include "input/import.h"
#include "input/zelvane_notation_reader.h"
#include "modern/epub/epub_archive.h"
#include "modern/epub/epub_parts.h"
#include "modern/html/modern_pieces.h"
#include "modern/illustrated_folder.h"
#include "test_support.h"

namespace zelvane {
namespace {

// ---- Reading a book back -------------------------------------------------------------------

struct BookFiles {
  std::string raw;  // the archive's bytes
  std::vector<EpubArchiveEntry> entries;

  const EpubArchiveEntry* Find(std::string_view name) const {
    for (const EpubArchiveEntry& entry : entries) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }
  std::string File(std::string_view name) const {
    const EpubArchiveEntry* entry = Find(name);
    EXPECT_NE(entry, nullptr) << "no " << name << " in the book";
    return entry != nullptr ? entry->bytes : std::string();
  }
  // The entry names of the text's parts in the order of the spine (after the cover, the title
  // page and the contents).
  std::vector<std::string> Spine() const {
    const std::string package = File("item/standard.opf");
    std::map<std::string, std::string> hrefs;
    const std::regex item(
        "<item media-type=\"[^\"]*\" id=\"([^\"]*)\"(?: properties=\"[^\"]*\")? "
        "href=\"([^\"]*)\"/>");
    for (std::sregex_iterator i(package.begin(), package.end(), item), end; i != end; ++i) {
      hrefs[(*i)[1]] = (*i)[2];
    }
    std::vector<std::string> spine;
    const std::regex itemref("<itemref linear=\"yes\" idref=\"([^\"]*)\"/>");
    for (std::sregex_iterator i(package.begin(), package.end(), itemref), end; i != end; ++i) {
      spine.push_back("item/" + hrefs[(*i)[1]]);
    }
    const std::vector<std::string> front = {"item/xhtml/cover.xhtml", "item/xhtml/title.xhtml",
                                            "item/nav.xhtml"};
    EXPECT_TRUE(spine.size() >= 3 && std::equal(front.begin(), front.end(), spine.begin()));
    spine.erase(spine.begin(), spine.begin() + std::min<std::ptrdiff_t>(3, spine.size()));
    return spine;
  }
};

BookFiles ReadBook(const std::string& name) {
  BookFiles book;
  book.raw = testing::ReadFileBytes(name);
  const auto entries = ReadEpubArchive(name);
  EXPECT_TRUE(entries.has_value()) << name << " does not open as a zip archive";
  if (entries) book.entries = *entries;
  return book;
}

// The characters of a content document's body in order, furigana as 《base|reading》, mark-up
// and line feeds left out, entities read.
std::string ReadingOf(std::string_view xhtml) {
  const std::size_t start = xhtml.find("<body");
  const std::size_t end = xhtml.rfind("</body>");
  if (start == std::string_view::npos || end == std::string_view::npos) return "?";
  std::string_view body = xhtml.substr(start, end - start);
  body.remove_prefix(body.find('>') + 1);
  std::string reading;
  bool inFallback = false;  // <rp>: what a reading system without ruby shows
  while (!body.empty()) {
    if (body[0] == '<') {
      const std::size_t close = body.find('>');
      const std::string_view tag = body.substr(0, close + 1);
      if (tag == "<ruby>") reading += "《";
      if (tag == "<rt>") reading += "|";
      if (tag == "</ruby>") reading += "》";
      if (tag == "<rp>") inFallback = true;
      if (tag == "</rp>") inFallback = false;
      body.remove_prefix(close + 1);
      continue;
    }
    if (body[0] == '&') {
      static const std::pair<std::string_view, char> kEntities[] = {
          {"&#38;", '&'}, {"&#60;", '<'}, {"&#62;", '>'}, {"&#34;", '"'}, {"&#39;", '\''}};
      bool known = false;
      for (const auto& [entity, character] : kEntities) {
        if (body.starts_with(entity)) {
          if (!inFallback) reading += character;
          body.remove_prefix(entity.size());
          known = true;
        }
      }
      if (!known) {
        reading += "?";
        body.remove_prefix(1);
      }
      continue;
    }
    if (body[0] != '\n' && !inFallback) reading += body[0];
    body.remove_prefix(1);
  }
  return reading;
}

// The same of the events of a text, as a reader hands them on.
class ReadingRecorder final : public TextEventSink {
 public:
  void Text(std::string_view utf8, SourcePosition) override { reading.append(utf8); }
  void Gaiji(std::string_view utf8, std::string_view description, SourcePosition) override {
    reading += utf8.empty() ? "※［＃" + std::string(description) + "］" : std::string(utf8);
  }
  void Ruby(std::string_view base, std::string_view reading_, SourcePosition) override {
    reading += reading_.empty() ? std::string(base)
                                : "《" + std::string(base) + "|" + std::string(reading_) + "》";
  }
  void LineEnd() override {}
  void PageBreak(PageBreakKind) override {}
  void Open(const Structure&) override {}
  void Close(const Structure&) override {}
  std::string reading;
};

std::string ReadingOfBook(const BookFiles& book) {
  std::string reading;
  for (const std::string& part : book.Spine()) reading += ReadingOf(book.File(part));
  return reading;
}

void ExpectWellFormed(const BookFiles& book) {
  for (const EpubArchiveEntry& entry : book.entries) {
    if (entry.name == "mimetype" || entry.name.ends_with(".css")) continue;
    if (entry.name.starts_with("item/image/") && !entry.name.ends_with(".svg")) continue;
    EXPECT_EQ(testing::XmlProblem(entry.bytes), "") << entry.name;
  }
}

void ExpectHolds(const std::string& file, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    EXPECT_NE(file.find(piece), std::string::npos) << "no " << piece << " in\n" << file;
  }
}

void ExpectLacks(const std::string& file, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    EXPECT_EQ(file.find(piece), std::string::npos) << piece << " in\n" << file;
  }
}

void SetModificationTime(const std::string& name, std::int64_t seconds) {
  utimbuf times{};
  times.actime = static_cast<time_t>(seconds);
  times.modtime = static_cast<time_t>(seconds);
  ASSERT_EQ(::utime(name.c_str(), &times), 0);
}

// Made at 2023-11-14T22:13:20Z, with the title and author given.
EpubSource Made(std::string title = "", std::string author = "") {
  EpubSource source;
  source.title = std::move(title);
  source.author = std::move(author);
  source.modified = 1700000000;
  return source;
}

class EpubBook : public ::testing::Test {
 protected:
  void SetUp() override {
    job_->OutputFolder.Assign(folder_.path());
    job_->BaseName.Assign("novel");
    job_->Extension.Assign(".htm");
    job_->OutputPath.Assign(folder_ / "novel.htm");
  }

  std::string BookName() const { return EpubBookName(*job_).c_str(); }

  // The book of a text in Zelvane's notation (UTF-8), made at 2023-11-14T22:13:20Z.
  BookFiles Book(std::string_view text, WriterResult expected = kWriterSuccess,
                 const EpubSource& source = Made()) {
    EXPECT_EQ(WriteEpubBook(
                  settings_, *job_, [&](TextEventSink& sink) { ReadZelvaneNotation(text, sink); },
                  BookName(), source),
              expected);
    return ReadBook(BookName());
  }

  // The book of the file holding bytes, which last changed at 2023-11-14T22:13:20Z.
  BookFiles BookOfFile(std::string_view bytes) {
    testing::WriteFileBytes(folder_ / "in.txt", bytes);
    SetModificationTime(folder_ / "in.txt", 1700000000);
    EXPECT_EQ(WriteEpubBookOfFile(settings_, *job_, folder_ / "in.txt", {}, BookName()),
              kWriterSuccess);
    return ReadBook(BookName());
  }

  testing::TempFolder folder_;
  std::unique_ptr<TConversionJob> job_ = testing::EmptyJob();
  TFormatSettings settings_ = DefaultFormatSettings();
};

// ---- The archive ---------------------------------------------------------------------------

TEST_F(EpubBook, ArchiveStartsWithItsMimetypeStored) {
  const BookFiles book = Book("本文\n");
  // The local header of the first entry: stored (method 0), name "mimetype", no extra field,
  // then the bytes themselves, so that a program reading the first bytes knows the file.
  ASSERT_GT(book.raw.size(), 58u);
  EXPECT_EQ(book.raw.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(book.raw.substr(8, 2), std::string("\0\0", 2)) << "compressed";
  EXPECT_EQ(book.raw.substr(26, 4), std::string("\x08\0\0\0", 4)) << "name length, extra field";
  EXPECT_EQ(book.raw.substr(30, 28), "mimetypeapplication/epub+zip");

  std::vector<std::string> names;
  for (const EpubArchiveEntry& entry : book.entries) {
    names.push_back(entry.name);
    EXPECT_EQ(entry.stored, entry.name == "mimetype") << entry.name;
    if (entry.name == "mimetype") EXPECT_EQ(entry.extraFields, 0);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"mimetype", "META-INF/container.xml", "item/standard.opf",
                                      "item/nav.xhtml", "item/toc.ncx", "item/style/book-style.css",
                                      "item/xhtml/cover.xhtml", "item/xhtml/title.xhtml",
                                      "item/image/cover.svg", "item/xhtml/p-001.xhtml"}));
  EXPECT_EQ(book.File("mimetype"), "application/epub+zip");
  ExpectHolds(book.File("META-INF/container.xml"),
              {"<rootfile full-path=\"item/standard.opf\" "
               "media-type=\"application/oebps-package+xml\"/>"});
  ExpectWellFormed(book);
}

TEST_F(EpubBook, TheSameTextGivesTheSameBytes) {
  const std::string text = "(漢字:かんじ)\n\f二\n";
  const std::string first = Book(text).raw;
  const std::string second = Book(text).raw;
  EXPECT_EQ(first, second);
  EXPECT_NE(Book("(漢字:かんじ)\n\f三\n").raw, first);
}

// ---- The package document ------------------------------------------------------------------

TEST_F(EpubBook, PackageDocument) {
  const BookFiles book = Book("坊っちゃん\n夏目漱石\n\n本文\n", kWriterSuccess, Made("坊っちゃん"));
  const std::string package = book.File("item/standard.opf");
  ExpectHolds(package,
              {"<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" xml:lang=\"ja\" "
               "unique-identifier=\"unique-id\" prefix=\"ibooks: ",
               "<dc:title id=\"title\">坊っちゃん</dc:title>", "<dc:language>ja</dc:language>",
               "<meta property=\"dcterms:modified\">2023-11-14T22:13:20Z</meta>",
               "<item media-type=\"application/xhtml+xml\" id=\"toc\" properties=\"nav\" "
               "href=\"nav.xhtml\"/>",
               "<item media-type=\"text/css\" id=\"book-style\" href=\"style/book-style.css\"/>",
               "<item media-type=\"application/xhtml+xml\" id=\"p-001\" "
               "href=\"xhtml/p-001.xhtml\"/>",
               "<item media-type=\"application/x-dtbncx+xml\" id=\"ncx\" href=\"toc.ncx\"/>",
               "<item media-type=\"image/svg+xml\" id=\"cover-image\" properties=\"cover-image\" "
               "href=\"image/cover.svg\"/>",
               "<meta name=\"cover\" content=\"cover-image\"/>",
               "<spine page-progression-direction=\"rtl\" toc=\"ncx\">\n"
               "<itemref linear=\"yes\" idref=\"cover\"/>\n"
               "<itemref linear=\"yes\" idref=\"titlepage\"/>\n"
               "<itemref linear=\"yes\" idref=\"toc\"/>\n"
               "<itemref linear=\"yes\" idref=\"p-001\"/>"});
  // No author was given: the text's lines are no metadata.
  ExpectLacks(package, {"dc:creator", "夏目漱石"});
  const std::regex identifier(
      "<dc:identifier id=\"unique-id\">urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-"
      "[89ab][0-9a-f]{3}-[0-9a-f]{12}</dc:identifier>");
  EXPECT_TRUE(std::regex_search(package, identifier)) << package;
}

TEST_F(EpubBook, TitleAndAuthor) {
  const struct {
    const char* what;
    std::string browserTitle;  // Shift-JIS, escaped as PrepareJob escapes it
    std::string mainTitle;
    EpubSource source;
    std::string title;
    std::string author;  // empty: no dc:creator
  } cases[] = {
      {"the source's", "", "", Made("草枕", "夏目漱石"), "草枕", "夏目漱石"},
      {"the browser title", testing::Sjis("題 &amp; 名"), "", Made("", "夏目漱石"), "題 &#38; 名",
       "夏目漱石"},
      {"characters escaped", "", "", Made("<題>&", "\"著\""), "&#60;題&#62;&#38;", "&#34;著&#34;"},
      {"the main title", "", testing::Sjis("主題"), Made(), "主題", ""},
      // Never a line of the text.
      {"nothing given: the base name", "", "", Made(), "novel", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    job_->EscapedTitle.Assign(c.browserTitle);
    settings_.MainTitle.Text.Assign(c.mainTitle);
    const BookFiles book = Book("\n吾輩は猫である\n夏目漱石\n", kWriterSuccess, c.source);
    const std::string package = book.File("item/standard.opf");
    ExpectHolds(package, {"<dc:title id=\"title\">" + c.title + "</dc:title>"});
    ExpectHolds(book.File("item/toc.ncx"), {"<docTitle><text>" + c.title + "</text></docTitle>"});
    if (c.author.empty()) {
      ExpectLacks(package, {"dc:creator"});
    } else {
      ExpectHolds(package, {"<dc:creator id=\"creator01\">" + c.author + "</dc:creator>",
                            "<meta refines=\"#creator01\" property=\"role\" "
                            "scheme=\"marc:relators\">aut</meta>"});
      ExpectHolds(book.File("item/xhtml/title.xhtml"),
                  {"<p class=\"book-author\">" + c.author + "</p>"});
    }
  }
}

// An Aozora Bunko text's header names the book; a text without one is named by its file.
TEST_F(EpubBook, TheHeaderOfAFileNamesTheBook) {
  const struct {
    const char* text;
    std::string title;
    std::string author;
  } cases[] = {
      {"羅生門\n芥川龍之介\n\n｜下人《げにん》が雨やみを待っていた。\n", "羅生門", "芥川龍之介"},
      {"題\n副題\n著者\n訳者訳\n-------\n本文《ほんぶん》\n", "題", "著者"},
      {"ある日の暮方の事である。一人の下人が、羅生門の下で雨やみを待っていた。\n次《つぎ》\n",
       "novel", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string package = BookOfFile(c.text).File("item/standard.opf");
    ExpectHolds(package, {"<dc:title id=\"title\">" + c.title + "</dc:title>"});
    if (c.author.empty()) {
      ExpectLacks(package, {"dc:creator"});
    } else {
      ExpectHolds(package, {"<dc:creator id=\"creator01\">" + c.author + "</dc:creator>"});
    }
  }
}

// A title given names the book; the header's lines then stay in the text, nothing lost.
TEST_F(EpubBook, AGivenTitleLeavesTheHeaderInTheText) {
  const std::string text = "羅生門\n芥川龍之介\n\n｜下人《げにん》が待っていた。\n";
  ExpectLacks(BookOfFile(text).File("item/xhtml/p-001.xhtml"), {"<p>羅生門</p>", "芥川龍之介"});
  job_->EscapedTitle.Assign(testing::Sjis("別題"));
  const BookFiles book = BookOfFile(text);
  ExpectHolds(book.File("item/xhtml/p-001.xhtml"), {"<p>羅生門</p>", "<p>芥川龍之介</p>"});
  ExpectHolds(book.File("item/xhtml/title.xhtml"),
              {">別題</h1>", "<p class=\"book-author\">芥川龍之介</p>"});
}

// The cover drawn from the title and author, or the image given; the title page after it.
TEST_F(EpubBook, CoverAndTitlePage) {
  const BookFiles drawn = Book("本文\n", kWriterSuccess, Made("灯台守の手帖", "水無月透"));
  const std::string svg = drawn.File("item/image/cover.svg");
  ExpectHolds(svg, {"<svg xmlns=\"http://www.w3.org/2000/svg\"", ">灯台守の手帖</text>",
                    ">水無月透</text>"});
  ExpectHolds(drawn.File("item/xhtml/cover.xhtml"),
              {"<img src=\"../image/cover.svg\" alt=\"灯台守の手帖\"/>"});
  ExpectHolds(drawn.File("item/xhtml/title.xhtml"),
              {"<body class=\"title-page\">", "<h1 class=\"book-title\">灯台守の手帖</h1>",
               "<p class=\"book-author\">水無月透</p>"});
  ExpectWellFormed(drawn);

  EpubSource given = Made("題");
  given.cover = EpubSource::Cover{ImageKind::kPng, testing::TinyPng()};
  const BookFiles book = Book("本文\n", kWriterSuccess, given);
  EXPECT_EQ(book.File("item/image/cover.png"), testing::TinyPng());
  EXPECT_EQ(book.Find("item/image/cover.svg"), nullptr);
  ExpectHolds(book.File("item/standard.opf"),
              {"<item media-type=\"image/png\" id=\"cover-image\" properties=\"cover-image\" "
               "href=\"image/cover.png\"/>"});
}

TEST_F(EpubBook, ModifiedIsTheInputFilesTime) {
  const BookFiles book = BookOfFile("本文\n");
  ExpectHolds(book.File("item/standard.opf"),
              {"<meta property=\"dcterms:modified\">2023-11-14T22:13:20Z</meta>"});
  // And the same file made again is the same book.
  EXPECT_EQ(BookOfFile("本文\n").raw, book.raw);
}

// ---- Content documents and the style sheet ---------------------------------------------------

TEST_F(EpubBook, ContentDocumentsAreVerticalXhtml) {
  job_->EscapedTitle.Assign("T&amp;");
  const BookFiles book = Book("(漢字:かんじ)と12月\n\n");
  const std::string part = book.File("item/xhtml/p-001.xhtml");
  EXPECT_EQ(part,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE html>\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"ja\" lang=\"ja\" "
            "class=\"vrtl\">\n"
            "<head>\n"
            "<meta charset=\"UTF-8\"/>\n"
            "<title>T&#38;</title>\n"
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"../style/book-style.css\"/>\n"
            "</head>\n"
            "<body>\n"
            "<p><ruby>漢字<rp>（</rp><rt>かんじ</rt><rp>）</rp></ruby>と<span "
            "class=\"tcy\">12</span>月</p>\n"
            "<p><br/></p>\n"
            "</body>\n"
            "</html>\n");
  const std::string style = book.File("item/style/book-style.css");
  ExpectHolds(style, {"@charset \"UTF-8\";",
                      ".vrtl{-epub-writing-mode:vertical-rl;-webkit-writing-mode:vertical-rl;"
                      "writing-mode:vertical-rl}",
                      "-epub-text-combine:horizontal", "-epub-text-emphasis-style:sesame",
                      "body{font-family:" + std::string(kMinchoFamilies) + ";line-height:1.75}"});
  // Only the rules of classes the book uses.
  ExpectLacks(style, {".warichu", ".main-title", "em.cross"});
  // No script, no request out of the book, no colours of the settings.
  for (const EpubArchiveEntry& entry : book.entries) {
    ExpectLacks(entry.bytes, {"<script", "@import", "@font-face", "color:#", "\r"});
  }
}

TEST_F(EpubBook, SettingsCarryOver) {
  settings_.BodyFont = 1;
  settings_.ColumnGap = 3;
  settings_.TextColor.Assign("#112233");
  testing::SetText(settings_.MainTitle.Text, "題<名>");
  settings_.MainTitle.Align = 2;
  testing::SetText(settings_.SubTitle.Text, "副\n題");
  testing::WriteFileBytes(folder_ / "after.txt", testing::Sjis("後書き(注)\n"));
  settings_.Afterword.Text.Assign(folder_ / "after.txt");
  settings_.Afterword.Align = 1;
  const BookFiles book = Book("本文\n");
  ExpectHolds(book.File("item/style/book-style.css"),
              {"body{font-family:" + std::string(kMinchoFamilies) + ";line-height:2.50}"});
  ExpectLacks(book.File("item/style/book-style.css"), {"#112233"});
  // The titles on the title page, the text, the afterword on the last page.
  EXPECT_EQ(book.Spine(),
            (std::vector<std::string>{"item/xhtml/p-001.xhtml", "item/xhtml/p-002.xhtml"}));
  ExpectHolds(
      book.File("item/xhtml/title.xhtml"),
      {"<div class=\"title-block\">\n<h1 class=\"main-title align-end\">題&#60;名&#62;</h1>\n"
       "<p class=\"subtitle align-center\">副<br/>題</p>\n</div>"});
  ExpectHolds(book.File("item/xhtml/p-001.xhtml"), {"<p>本文</p>"});
  // A style of the text is a class of the style sheet.
  const std::string indent = StyleClassName("padding-inline-start:2em;");
  ExpectHolds(book.File("item/xhtml/p-002.xhtml"),
              {"<div class=\"indent " + indent + "\">\n<p>後書き(注)</p>"});
  ExpectHolds(book.File("item/style/book-style.css"),
              {"." + indent + "{padding-inline-start:2em;}"});
  ExpectHolds(book.File("item/nav.xhtml"),
              {"<a epub:type=\"bodymatter\" href=\"xhtml/p-001.xhtml\">"});
  ExpectWellFormed(book);
}

TEST_F(EpubBook, MissingAfterwordLeavesTheBookWhole) {
  settings_.Afterword.Text.Assign(folder_ / "none.txt");
  const BookFiles book = Book("本文\n", kAfterwordNotWritten);
  EXPECT_EQ(book.Spine(), (std::vector<std::string>{"item/xhtml/p-001.xhtml"}));
  ExpectWellFormed(book);
}

// ---- The table of contents -----------------------------------------------------------------

TEST_F(EpubBook, HeadingsMakeTheTableOfContents) {
  const BookFiles book = BookOfFile(
      "題\n著者\n\n"
      "［＃３字下げ］一［＃「一」は大見出し］\n本文\n"
      "［＃５字下げ］上［＃「上」は中見出し］\n本文\n"
      "［＃５字下げ］下［＃「下」は中見出し］\n本文\n"
      "［＃７字下げ］細［＃「細」は小見出し］\n本文\n"
      "［＃３字下げ］二［＃「二」は大見出し］\n本文\n");
  const std::string nav = book.File("item/nav.xhtml");
  // The header is on the title page, not in the text; the pages before the text are reached
  // from hidden entries.
  ExpectHolds(nav, {"<nav epub:type=\"toc\" id=\"toc\" class=\"contents\">\n<h1>目次</h1>\n<ol>\n"
                    "<li hidden=\"hidden\"><a href=\"xhtml/cover.xhtml\">表紙</a></li>\n"
                    "<li hidden=\"hidden\"><a href=\"xhtml/title.xhtml\">扉</a></li>\n"
                    "<li hidden=\"hidden\"><a href=\"nav.xhtml\">目次</a></li>\n"
                    "<li><a href=\"xhtml/p-001.xhtml#h-1\">一</a>\n<ol>\n"
                    "<li><a href=\"xhtml/p-001.xhtml#h-2\">上</a></li>\n"
                    "<li><a href=\"xhtml/p-001.xhtml#h-3\">下</a>\n<ol>\n"
                    "<li><a href=\"xhtml/p-001.xhtml#h-4\">細</a></li>\n"
                    "</ol>\n</li>\n</ol>\n</li>\n"
                    "<li><a href=\"xhtml/p-001.xhtml#h-5\">二</a></li>\n"
                    "</ol>\n</nav>\n",
                    "<a epub:type=\"bodymatter\" href=\"xhtml/p-001.xhtml\">本文</a>"});
  // Headings begin no part; each is its line's element, with its id.
  EXPECT_EQ(book.Spine().size(), 1u);
  ExpectHolds(
      book.File("item/xhtml/p-001.xhtml"),
      {"<h1 id=\"h-1\" class=\"" + StyleClassName("padding-inline-start:3em;") + "\">一</h1>",
       "<h3 id=\"h-4\" class=\"" + StyleClassName("padding-inline-start:7em;") + "\">細</h3>"});
  // The older readers' table: the same entries, each place in one reading order.
  const std::string ncx = book.File("item/toc.ncx");
  ExpectHolds(ncx, {"<meta name=\"dtb:depth\" content=\"3\"/>",
                    "<navPoint id=\"np-4\" playOrder=\"4\">\n<navLabel><text>一</text></navLabel>\n"
                    "<content src=\"xhtml/p-001.xhtml#h-1\"/>\n",
                    "<navPoint id=\"np-8\" playOrder=\"8\">\n<navLabel><text>二</text>"});
  ExpectLacks(book.File("item/xhtml/p-001.xhtml"), {"<p>題</p>", "著者"});
  ExpectHolds(book.File("item/xhtml/title.xhtml"), {">題</h1>", ">著者</p>"});
  ExpectHolds(book.File("item/standard.opf"), {"<dc:creator id=\"creator01\">著者</dc:creator>"});
  ExpectWellFormed(book);
}

// 改丁 starts its part on the left-hand page of a book read from right to left, 改見開き on the
// right-hand one, the first of a spread; 改ページ leaves the side to the reader.
TEST_F(EpubBook, PageBreaksStartPartsOnTheirSide) {
  const BookFiles book = BookOfFile("一\n［＃改丁］\n二\n［＃改見開き］\n三\n［＃改ページ］\n四\n");
  ExpectHolds(book.File("item/standard.opf"),
              {"<itemref linear=\"yes\" idref=\"p-001\"/>\n"
               "<itemref linear=\"yes\" idref=\"p-002\" properties=\"page-spread-left\"/>\n"
               "<itemref linear=\"yes\" idref=\"p-003\" properties=\"page-spread-right\"/>\n"
               "<itemref linear=\"yes\" idref=\"p-004\"/>\n"});
  ExpectWellFormed(book);
}

TEST_F(EpubBook, ACentredPageIsAPartOfItsOwn) {
  const BookFiles book = BookOfFile("一\n［＃ページの左右中央］\n中\n［＃改ページ］\n二\n");
  ASSERT_EQ(book.Spine().size(), 3u);
  ExpectHolds(book.File("item/xhtml/p-002.xhtml"),
              {"<div class=\"middle-page\">\n<p>中</p>\n</div>"});
  ExpectLacks(book.File("item/xhtml/p-003.xhtml"), {"middle-page"});
  ExpectWellFormed(book);
}

TEST_F(EpubBook, TheTitleEntryStandsBesideTheFirstHeading) {
  const BookFiles book = BookOfFile(
      "前書き\n"
      "［＃５字下げ］一［＃「一」は中見出し］\n本文\n"
      "［＃５字下げ］二［＃「二」は中見出し］\n本文\n");
  ExpectHolds(book.File("item/nav.xhtml"),
              {"<li><a href=\"xhtml/p-001.xhtml\">novel</a></li>\n"
               "<li><a href=\"xhtml/p-001.xhtml#h-1\">一</a></li>\n"
               "<li><a href=\"xhtml/p-001.xhtml#h-2\">二</a></li>\n</ol>\n</nav>"});
}

TEST_F(EpubBook, WithoutHeadingsOneEntryAndPagesHidden) {
  const BookFiles book = Book("一\f二\f三\n");
  EXPECT_EQ(book.Spine().size(), 3u);
  ExpectHolds(book.File("item/nav.xhtml"),
              {"<li><a href=\"xhtml/p-001.xhtml\">novel</a>\n<ol>\n"
               "<li hidden=\"hidden\"><a href=\"xhtml/p-002.xhtml\">二</a></li>\n"
               "<li hidden=\"hidden\"><a href=\"xhtml/p-003.xhtml\">三</a></li>\n"
               "</ol>\n</li>\n</ol>\n</nav>"});
}

// Digits of a heading stand upright in the contents as in the text; a longer number lies.
TEST_F(EpubBook, ContentsSetShortNumbersUpright) {
  const BookFiles book = BookOfFile(
      "［＃大見出し］第1章［＃大見出し終わり］\n本文\n［＃大見出し］2024年と12［＃大見出し終わり］"
      "\n");
  ExpectHolds(book.File("item/nav.xhtml"), {">第<span class=\"tcy\">1</span>章</a>",
                                            ">2024年と<span class=\"tcy\">12</span></a>"});
  ExpectHolds(book.File("item/toc.ncx"), {"<text>第1章</text>"});
  ExpectHolds(book.File("item/style/book-style.css"), {".tcy{"});
  ExpectWellFormed(book);
}

// Links to pages of the text lead to the part each page begins; one to no page is its text.
TEST_F(EpubBook, PageLinksLeadToTheirParts) {
  testing::WriteFileBytes(folder_ / "in.txt",
                          "[chapter:一]\n[jump:3]と[jump:9]\n[newpage]\n\n[newpage]\n三[jump:1]\n");
  SetModificationTime(folder_ / "in.txt", 1700000000);
  ASSERT_EQ(WriteEpubBookOfFile(settings_, *job_, folder_ / "in.txt", {}, BookName()),
            kWriterSuccess);
  const BookFiles book = ReadBook(BookName());
  ASSERT_EQ(book.Spine().size(), 2u);
  ExpectHolds(book.File("item/xhtml/p-001.xhtml"),
              {"<a href=\"p-002.xhtml\"><span class=\"tcy\">3</span></a>と<span "
               "class=\"tcy\">9</span>"});
  ExpectHolds(book.File("item/xhtml/p-002.xhtml"),
              {"三<a href=\"p-001.xhtml\"><span class=\"tcy\">1</span></a>"});
  ExpectWellFormed(book);
}

// ---- The text ------------------------------------------------------------------------------

// Every character and furigana pair of the text, in order, across the parts; each part
// well-formed and none larger than about 250 KB.
TEST_F(EpubBook, PartsHoldTheWholeTextInOrder) {
  std::string text;
  for (int i = 0; i < 4000; ++i) {
    text += "第" + std::to_string(i) + "行、(漢字:かんじ)と𠮷 & <b> \"引用\" 'x' (笑)";
    if (i % 700 == 699) text += "\f";
    if (i % 1500 == 0) text += testing::Repeat("長い段落。", 30000);  // 450 KB in one line
    text += "\n";
    if (i % 13 == 0) text += "\n";
  }
  ReadingRecorder expected;
  ReadZelvaneNotation(text, expected);
  const BookFiles book = Book(text);
  EXPECT_GT(book.Spine().size(), 10u);
  const std::string reading = ReadingOfBook(book);
  EXPECT_EQ(reading.size(), expected.reading.size());
  EXPECT_TRUE(reading == expected.reading)
      << testing::DescribeDifference(expected.reading, reading);
  for (const std::string& part : book.Spine()) {
    EXPECT_LT(book.File(part).size(), 250u * 1000u) << part;
  }
  ExpectWellFormed(book);
}

TEST_F(EpubBook, AozoraTextKeepsItsCharactersAndNotesOfGaiji) {
  const BookFiles book = BookOfFile(
      "題\n"
      "［＃３字下げ］一［＃「一」は大見出し］\n"
      "｜灯台《とうだい》に※［＃「口＋世」、U+5466、1-2］と※［＃「てへん＋劣」、第3水準1-84-77］、"
      "※［＃「(月＋句)／火」、32-3］。\n"
      "［＃改ページ］\n"
      "沖へ［＃「沖へ」に傍点］［＃太字］太［＃太字終わり］12［＃「12」は縦中横］\n");
  EXPECT_EQ(ReadingOfBook(book),
            "題一《灯台|とうだい》に呦と挘、※［＃「(月＋句)／火」］。沖へ太12");
  EXPECT_EQ(book.Spine().size(), 2u);
  ExpectWellFormed(book);
}

// Each image the text names inside its folder stored once, under the book's own name, with the
// media type its bytes show; every other shown as its note's text, with a warning.
TEST_F(EpubBook, ImagesAreStoredListedAndShownFromTheirPart) {
  const std::string text = testing::WriteIllustratedFolder(folder_);
  const std::string input = text + "in.txt";
  job_->InputPath.Assign(input);
  testing::WriteFileBytes(input,
                          "題\n"
                          "［＃挿絵（fig.png、横2×縦1）入る］\n"
                          "［＃「猫」のキャプション付きの図（sub/b.jpg）入る］\n"
                          "前［＃挿絵（inner.png）入る］後［＃図（fig.png）入る］\n"
                          "［＃無（gone.png）入る］［＃上（../secret.png）入る］"
                          "［＃外（out.png）入る］［＃字（notes.png）入る］\n");
  const std::string name = BookName();
  EpubBookWriter writer(settings_, *job_, name, Made());
  const WriterResult result =
      ReadTextFile(input, {}, *job_, [&](const InputDetection&, const TextWalk& walk) {
        if (const WriterResult started = writer.Start(); started != kWriterSuccess) return started;
        walk(writer.Text());
        return writer.Finish();
      });
  ASSERT_EQ(result, kWriterSuccess);
  const BookFiles book = ReadBook(name);

  std::vector<std::string> images;
  for (const EpubArchiveEntry& entry : book.entries) {
    if (!entry.name.starts_with("item/image/img")) continue;
    images.push_back(entry.name);
    EXPECT_TRUE(entry.stored) << entry.name;  // compressed already
  }
  EXPECT_EQ(images, (std::vector<std::string>{"item/image/img001.png", "item/image/img002.gif",
                                              "item/image/img003.png"}));
  EXPECT_EQ(book.File("item/image/img001.png"), testing::TinyPng());
  EXPECT_EQ(book.File("item/image/img002.gif"), testing::kTinyGif);
  ExpectHolds(book.File("item/standard.opf"),
              {"<item media-type=\"image/png\" id=\"img001\" href=\"image/img001.png\"/>\n"
               "<item media-type=\"image/gif\" id=\"img002\" href=\"image/img002.gif\"/>\n"
               "<item media-type=\"image/png\" id=\"img003\" href=\"image/img003.png\"/>\n"});
  const std::string style =
      "class=\"" + StyleClassName("max-inline-size:100%;max-block-size:100%;object-fit:contain") +
      "\"/>";
  ExpectHolds(book.File("item/xhtml/p-001.xhtml"),
              {"<p><img src=\"../image/img001.png\" alt=\"［挿絵］\" width=\"2\" height=\"1\" " +
                   style + "</p>",
               "<p><span class=\"illustration\"><img src=\"../image/img002.gif\" alt=\"猫\" " +
                   style + "<span class=\"caption\">猫</span></span></p>",
               "<p>前<img src=\"../image/img003.png\" alt=\"［挿絵］\" " + style +
                   "後<img src=\"../image/img001.png\" alt=\"［図］\" " + style + "</p>",
               "<p>［無］［上］［外］［字］</p>"});
  EXPECT_EQ(writer.ImageWarnings().kept().size(), 4u) << writer.ImageWarnings().Summary();
  ExpectWellFormed(book);
}

TEST_F(EpubBook, EveryEncodingReads) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"Shift-JIS", testing::Sjis("(漢字:かんじ)\n")},
      {"UTF-8 with a mark", "\xEF\xBB\xBF(漢字:かんじ)\n"},
      {"UTF-16LE with a mark", std::string("\xFF\xFE(\0"
                                           "\x22\x6F"
                                           "\x57\x5B"
                                           ":\0"
                                           "\x4B\x30"
                                           "\x93\x30"
                                           "\x58\x30"
                                           ")\0"
                                           "\n\0",
                                           20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadingOfBook(BookOfFile(c.bytes)), "《漢字|かんじ》");
  }
}

// ---- Names and failures --------------------------------------------------------------------

TEST_F(EpubBook, NameIsTheBaseNameWithEpub) {
  job_->OutputFolder.Assign("/home/u/out/");
  job_->BaseName.Assign("story");
  job_->Extension.Assign(".html");
  EXPECT_EQ(EpubBookName(*job_).view(), "/home/u/out/story.epub");
}

TEST_F(EpubBook, FailuresNameTheirFile) {
  const std::string input = folder_ / "in.txt";
  const std::string book = BookName();
  EXPECT_EQ(WriteEpubBookOfFile(settings_, *job_, input, {}, book), kInputCannotOpen);
  EXPECT_EQ(job_->FailedName.view(), input);
  testing::WriteFileBytes(input, "");
  EXPECT_EQ(WriteEpubBookOfFile(settings_, *job_, input, {}, book), kInputEmpty);
  EXPECT_EQ(job_->FailedName.view(), input);
  EXPECT_FALSE(testing::PathExists(book));

  testing::WriteFileBytes(input, "a");
  const std::string elsewhere = folder_ / "no/novel.epub";
  EXPECT_EQ(WriteEpubBookOfFile(settings_, *job_, input, {}, elsewhere), kOutputCannotOpen);
  EXPECT_EQ(job_->FailedName.view(), elsewhere);
  std::filesystem::create_directory(folder_ / "folder.epub");
  EXPECT_EQ(WriteEpubBookOfFile(settings_, *job_, input, {}, folder_ / "folder.epub"),
            kOutputCannotOpen);
  EXPECT_EQ(job_->FailedName.view(), folder_ / "folder.epub");
  // No temporary file is left behind, in the book's folder or elsewhere.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    EXPECT_TRUE(entry.path().filename() == "in.txt" || entry.path().filename() == "folder.epub")
        << entry.path();
  }
}

TEST_F(EpubBook, AnEarlierFileIsReplaced) {
  testing::WriteFileBytes(BookName(), "not a zip archive, and longer than the book would be" +
                                          std::string(100000, 'x'));
  const BookFiles book = Book("本文\n");
  EXPECT_EQ(book.File("mimetype"), "application/epub+zip");
}

// ---- The books the epubcheck script checks --------------------------------------------------

// The books of the texts in tests/epub, written into the folder ZELVANE_EPUB_BOOKS names (else a
// temporary one), for tests/epub/check.sh to hand to epubcheck.
class EpubFixtureBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* wanted = std::getenv("ZELVANE_EPUB_BOOKS");
    folder_ = wanted != nullptr && *wanted != '\0' ? wanted : temporary_.path();
    if (folder_.back() != '/') folder_ += '/';
  }

  // Writes the book of the fixture text under bookBase + ".epub".
  void Write(const TFormatSettings& settings, const std::string& text, const std::string& bookBase,
             WriterResult expected = kWriterSuccess) {
    auto job = testing::EmptyJob();
    job->OutputFolder.Assign(folder_);
    job->BaseName.Assign(bookBase);
    job->Extension.Assign(".htm");
    const std::string input = testing::FixturePath("epub/" + text);
    job->InputPath.Assign(input);
    const std::string name = EpubBookName(*job).c_str();
    ASSERT_EQ(WriteEpubBookOfFile(settings, *job, input, {}, name), expected) << text;
    ExpectWellFormed(ReadBook(name));
  }

  testing::TempFolder temporary_;
  std::string folder_;
};

TEST_F(EpubFixtureBooks, EveryText) {
  int books = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testing::FixturePath("epub"))) {
    if (entry.path().extension() != ".txt") continue;
    Write(DefaultFormatSettings(), entry.path().filename().string(), entry.path().stem().string());
    ++books;
  }
  EXPECT_GE(books, 3);
}

TEST_F(EpubFixtureBooks, Illustrated) {
  const std::string text = testing::WriteIllustratedFolder(temporary_);
  const std::string input = text + "illustrated.txt";
  testing::WriteFileBytes(input,
                          "挿絵のある本\n"
                          "［＃挿絵（fig.png、横1×縦1）入る］\n"
                          "［＃「灯台」のキャプション付きの図（inner.png）入る］\n"
                          "本文［＃挿絵（fig.png）入る］と［＃挿絵（gone.png）入る］。\n");
  auto job = testing::EmptyJob();
  job->OutputFolder.Assign(folder_);
  job->BaseName.Assign("illustrated");
  job->Extension.Assign(".htm");
  job->InputPath.Assign(input);
  const std::string name = EpubBookName(*job).c_str();
  ASSERT_EQ(WriteEpubBookOfFile(DefaultFormatSettings(), *job, input, {}, name), kWriterSuccess);
  ExpectWellFormed(ReadBook(name));
}

TEST_F(EpubFixtureBooks, TitlePageAndAfterword) {
  TFormatSettings settings = DefaultFormatSettings();
  testing::SetText(settings.MainTitle.Text, "灯台守の手帖");
  testing::SetText(settings.SubTitle.Text, "第一部\n岬にて");
  testing::SetText(settings.SubTitle2.Text, "<副題> & \"引用\"");
  testing::WriteFileBytes(temporary_ / "after.txt", testing::Sjis("後書き。\n\n(注)は注記。\n"));
  settings.Afterword.Text.Assign(temporary_ / "after.txt");
  settings.Afterword.Align = 1;
  settings.BodyFont = 1;
  Write(settings, "chapters.txt", "titled");
}

}  // namespace
}  // namespace zelvane
