// A whole page-split edition compared byte for byte with files that were read against the design
// before they were committed: every file of the page folder (title page, page files, the plain,
// IE and NN versions of a page with ruby behind its dispatch page, the afterword page, the script
// library), the dispatch page, the launcher and the page-control window (see ExpectMatchesGolden
// for writing a missing one).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "convert/driver.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "test_support.h"

namespace zelvane {
namespace {

namespace fs = std::filesystem;
using testing::SetText;

// The files of a folder tree, relative to it.
std::set<std::string> FilesUnder(const std::string& root) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), root).string());
  }
  return names;
}

void SetTitle(TTextStyle& style, std::string_view text, int size, int align, int italic) {
  SetText(style.Text, text);
  style.Size = size;
  style.Align = align;
  style.Italic = italic;
}

TEST(PagedGolden, EditionWithTitleRubyAfterwordAndImageControlWindowMatchesByteForByte) {
  testing::TempFolder folder;
  testing::CopyTextFiles(testing::FixturePath("golden/paged"), folder);

  // Three columns of ten: page 1 full, page 2 with ruby and mark-up characters, a form feed and
  // a line feed before the short page 3 (blank columns left out), the afterword on page 4.
  TFormatSettings s = DefaultFormatSettings();
  s.LinesPerPage = 3;
  s.CharsPerLine = 10;
  s.SkipBlankLines = 1;
  s.BodyFont = 1;
  s.FontSizeMode = 1;
  s.FontSizeNoCss = 3;
  SetTitle(s.MainTitle, "灯台守", 6, 1, 0);
  SetTitle(s.SubTitle, "第一部", 3, 2, 1);
  SetText(s.NextLinkText, "次へ");
  SetText(s.PrevPageLinkText, "前へ");
  SetText(s.TopLinkText, "先頭へ");
  SetText(s.BackgroundImage, folder / "img/bg.gif");
  SetText(s.Afterword.Text, folder / "afterword.txt");
  s.Afterword.Size = 3;
  s.PageBreak = 1;
  s.PageNumbers = 1;
  s.PageWindow = 1;
  s.PageWindowImages = 1;
  s.WindowWidth = 640;
  s.WindowHeight = 480;
  NormalizePageOptions(s);

  auto job = testing::EmptyJob();
  const std::string toolFolder = testing::FixturePath("../toolm/");
  ASSERT_TRUE(job->ToolFolder.Assign(toolFolder));
  EXPECT_EQ(testing::ConvertInFolder(s, *job, folder, "頁<割>",
                                     {.WantIE = 1, .WantNN = 1, .OperaNoRuby = 1}),
            kConversionRan);
  EXPECT_EQ(job->NoTitlePage, 0);
  EXPECT_EQ(job->PageCount, 4);

  // Every produced page, and nothing the expected edition lacks.
  std::set<std::string> produced;
  for (const std::string& name : FilesUnder(folder / "novel")) produced.insert("novel/" + name);
  for (const char* name : {"novel.htm", "novelf.htm", "novelp.htm"}) produced.insert(name);
  for (const std::string& name : produced) {
    testing::ExpectMatchesGolden(testing::ReadFileBytes(folder / name), "paged/expected/" + name);
  }
  EXPECT_EQ(FilesUnder(testing::FixturePath("golden/paged/expected")), produced);

  // The images are copies of the tool folder's.
  for (const char* image : {"back.gif", "next.gif", "end.gif", "top.gif", "reload.gif", "close.gif"}) {
    EXPECT_EQ(testing::ReadFileBytes(folder / (std::string("tool/") + image)),
              testing::ReadFileBytes(toolFolder + image))
        << image;
  }
}

}  // namespace
}  // namespace zelvane
