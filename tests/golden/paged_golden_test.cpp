// A whole page-split edition compared byte for byte with files that were read against the design
// before they were committed: every file of the page folder (title page, page files, the plain,
// IE and NN versions of a page with ruby behind its dispatch page, the afterword page, the script
// library), the dispatch page, the launcher and the page-control window. Set ZELVANE_WRITE_GOLDEN=1
// to write a missing expected file (never to overwrite one that disagrees).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/conversion_job.h"
#include "convert/driver.h"
#include "core/format_settings.h"
#include "test_support.h"

namespace zelvane {
namespace {

namespace fs = std::filesystem;
using testing::Sjis;

void SetText(FixedText<256>& field, std::string_view utf8) { ASSERT_TRUE(field.Assign(Sjis(utf8))); }

void CompareOrWrite(const std::string& produced, const std::string& expected_path) {
  if (!testing::PathExists(expected_path)) {
    if (std::getenv("ZELVANE_WRITE_GOLDEN") != nullptr) {
      fs::create_directories(fs::path(expected_path).parent_path());
      testing::WriteFileBytes(expected_path, produced);
      ADD_FAILURE() << "wrote " << expected_path << ": read it against the design before committing";
      return;
    }
    ADD_FAILURE() << "missing expected file " << expected_path;
    return;
  }
  const std::string expected = testing::ReadFileBytes(expected_path);
  if (produced == expected) return;
  std::size_t at = 0;
  while (at < produced.size() && at < expected.size() && produced[at] == expected[at]) ++at;
  ADD_FAILURE() << expected_path << " differs at byte " << at << "\nexpected: "
                << testing::Utf8(expected.substr(at > 40 ? at - 40 : 0, 120)) << "\nproduced: "
                << testing::Utf8(produced.substr(at > 40 ? at - 40 : 0, 120));
}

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
  const std::string source = testing::FixturePath("golden/paged/");
  testing::TempFolder folder;
  fs::copy_file(source + "input.txt", folder / "input.txt");
  fs::copy_file(source + "afterword.txt", folder / "afterword.txt");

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

  auto job = std::make_unique<TConversionJob>();
  std::memset(job.get(), 0, sizeof *job);
  const std::string toolFolder = testing::FixturePath("../toolm/");
  ASSERT_TRUE(job->ToolFolder.Assign(toolFolder));
  RecordingMessages messages;
  const std::string input = folder / "input.txt";
  const std::string output = folder / "novel.htm";
  const std::string title = Sjis("頁<割>");
  const ConversionRequest request{input, output, title, 1, 1, 1, 0};
  ASSERT_TRUE(PrepareJob(*job, messages, request, folder.path()));
  EXPECT_EQ(RunConversion(s, *job, messages), 0);
  for (const auto& message : messages.entries) {
    EXPECT_EQ(message.kind, MessageKind::kCompletion) << testing::Utf8(message.text);
  }
  EXPECT_EQ(job->NoTitlePage, 0);
  EXPECT_EQ(job->PageCount, 4);

  // Every produced page, and nothing the expected edition lacks.
  std::set<std::string> produced;
  for (const std::string& name : FilesUnder(folder / "novel")) produced.insert("novel/" + name);
  for (const char* name : {"novel.htm", "novelf.htm", "novelp.htm"}) produced.insert(name);
  for (const std::string& name : produced) {
    CompareOrWrite(testing::ReadFileBytes(folder / name), source + "expected/" + name);
  }
  EXPECT_EQ(FilesUnder(source + "expected"), produced);

  // The images are copies of the tool folder's.
  for (const char* image : {"back.gif", "next.gif", "end.gif", "top.gif", "reload.gif", "close.gif"}) {
    EXPECT_EQ(testing::ReadFileBytes(folder / (std::string("tool/") + image)),
              testing::ReadFileBytes(toolFolder + image))
        << image;
  }
}

}  // namespace
}  // namespace zelvane
