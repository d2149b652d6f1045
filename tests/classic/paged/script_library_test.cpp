// The script library of a page folder: which files are written, what the settings change in them,
// and a folder that cannot take them. The whole bytes are pinned by the golden edition.
#include "classic/paged/script_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;


// Counts matches of piece, resuming one byte after each hit, so overlapping matches count: "aaa"
// holds "aa" twice.
std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

TEST(ScriptLibrary, BodyFontChoosesTheFamilyAndTheFontTagEverywhere) {
  struct Case {
    int bodyFont;
    const char* family;
    const char* other;
  };
  // BodyFont 0 picks the first quoted family and 1 the second; each case also names the family
  // that must not appear. The family strings keep their quotes, so they match the name exactly as
  // it is written into the scripts.
  for (const Case c : {Case{0, "\"ＭＳ ゴシック\"", "明朝"}, Case{1, "\"ＭＳ 明朝\"", "ゴシック"}}) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.BodyFont = c.bodyFont;
    const std::string head = testing::CaptureOutput([&](OutputStream& out) { WriteHeadScript(settings, out); });
    const std::string start =
        testing::CaptureOutput([&](OutputStream& out) { WriteBodyStartScript(settings, out); });
    // Both Internet Explorer rules of shead.js, three branches of sbodyst.js.
    EXPECT_EQ(Count(head, Sjis(std::string("font-family:") + c.family + "}//-->')\n")), 2u);
    EXPECT_EQ(Count(start, Sjis(std::string("<font face = ") + c.family + ">")), 3u);
    // Neither script may mention the other family anywhere, so a hard-coded name left in any
    // branch fails here.
    EXPECT_EQ(Count(head + start, Sjis(c.other)), 0u);
  }
}

TEST(ScriptLibrary, FontScriptRaisesTheBasefontOneStepAndIgnoresThePixelSize) {
  struct Case {
    int mode, noCss, pixels;
    const char* line;
  };
  // Worked values: with FontSizeMode 0, FontSizeNoCss 4 and 2 both give basefont 5; with mode 1
  // the size is FontSizeNoCss plus one, so 3 gives 4 and 6 gives 7. FontSizePx differs between
  // rows without changing the line.
  const Case cases[] = {
      {0, 4, 16, "\t\tdocument.write(\"<basefont size=5>\")\n"},
      {0, 2, 25, "\t\tdocument.write(\"<basefont size=5>\")\n"},
      {1, 3, 16, "\t\tdocument.write(\"<basefont size=4>\")\n"},
      {1, 6, 5, "\t\tdocument.write(\"<basefont size=7>\")\n"},
  };
  // The basefont line is written only inside this browser check (appName starting with "M", and
  // not a version 4 on a Mac); the whole output must be exactly this frame plus one line.
  const std::string frame_start =
      "if(navigator.appName.charAt(0)==\"M\"){\n"
      "\tif(navigator.appVersion.indexOf(\"Mac\") == -1 ||\n"
      "\t   navigator.appVersion.charAt(0) != 4){\n";
  for (const Case& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    settings.FontSizeMode = c.mode;
    settings.FontSizeNoCss = c.noCss;
    settings.FontSizePx = c.pixels;
    EXPECT_EQ(testing::CaptureOutput([&](OutputStream& out) { WriteFontScript(settings, out); }),
              frame_start + c.line + "\t}\n}\n");
    // The pixel sizes of shead.js are fixed.
    const std::string head = testing::CaptureOutput([&](OutputStream& out) { WriteHeadScript(settings, out); });
    // Five 16px and two 14px rules whatever FontSizePx is, 25 and 5 included.
    EXPECT_EQ(Count(head, "font-size:16px"), 5u);
    EXPECT_EQ(Count(head, "font-size:14px"), 2u);
  }
}

TEST(ScriptLibrary, WritesFourFilesOrFiveWithTheNNFileAsText) {
  for (const int wantNN : {0, 1}) {
    testing::TempFolder folder;
    auto job = testing::EmptyJob();
    EXPECT_EQ(WriteScriptLibrary(DefaultFormatSettings(), *job, folder.path(), 1, wantNN), 0);
    // The four scripts are written whether or not the NN file is wanted.
    for (const char* name : {"shead.js", "sbodyst.js", "sbodyed.js", "sfontst.js"}) {
      EXPECT_TRUE(testing::PathExists(folder / name)) << name;
    }
    EXPECT_EQ(testing::PathExists(folder / "nncssh.js"), wantNN == 1);
    const std::string head = testing::ReadFileBytes(folder / "shead.js");
    // rfind from position 0 is a starts-with test; the bytes are read raw, so the CR LF line ends
    // written to the file show here.
    EXPECT_EQ(head.rfind("document.write('<STYLE TYPE=\"text/css\">')\r\n", 0), 0u);
    // 28 is the length of the expected last line, its CR LF included.
    EXPECT_EQ(head.substr(head.size() - 28), "document.write(\"</STYLE>\")\r\n");
  }
}

TEST(ScriptLibrary, FolderThatDoesNotExistIsResultThreeNamingTheFirstFile) {
  testing::TempFolder folder;
  auto job = testing::EmptyJob();
  const std::string missing = folder / "missing/";
  // The trailing slash matters: the file names are appended directly to this folder string, as the
  // expected FailedName shows.
  EXPECT_EQ(WriteScriptLibrary(DefaultFormatSettings(), *job, missing, 1, 1), 3);
  EXPECT_EQ(job->FailedName.view(), missing + "shead.js");
  // The writer does not create the missing folder.
  EXPECT_FALSE(testing::PathExists(missing));
}

}  // namespace
}  // namespace zelvane
