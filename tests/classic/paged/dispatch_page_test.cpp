// The bytes of the dispatch page for every flag combination are pinned by the golden files
// (tests/golden/dispatch); these are its failures and its place in the driver.
#include "classic/paged/dispatch_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "convert/driver.h"
#include "core/messages_text.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;


// An output path inside a missing folder gives 3 and records that path as the failed name. Where
// /dev/full exists, a page that fails on write gives 3 too.
TEST(WriteDispatchPage, PageThatCannotBeCreatedIsResultThree) {
  testing::TempFolder folder;
  auto job = testing::EmptyJob();
  job->WantIEFile = 1;
  const std::string path = folder / "no/novel.htm";
  EXPECT_EQ(WriteDispatchPage(DefaultFormatSettings(), *job, path, "novels.htm", "noveln.htm",
                              "noveli.htm"),
            3);
  EXPECT_EQ(job->FailedName.view(), path);
  if (testing::PathExists("/dev/full")) {
    EXPECT_EQ(WriteDispatchPage(DefaultFormatSettings(), *job, "/dev/full", "s", "n", "i"), 3);
    EXPECT_EQ(job->FailedName.view(), "/dev/full");
  }
}

class DriverWithBrowserFiles : public ::testing::Test {
 protected:
  // Writes a one-group ruby input, asserts that PrepareJob accepts a request with the ie and nn
  // flags, then keeps RunConversion's result.
  void Convert(const char* output, int ie, int nn) {
    testing::WriteFileBytes(folder_ / "novel.txt", Sjis("(字:じ)"));
    const std::string input = folder_ / "novel.txt";
    const ConversionRequest request{input, output, "", ie, nn, 0, 0};
    ASSERT_TRUE(PrepareJob(*job_, messages_, request, folder_.path()));
    result_ = RunConversion(DefaultFormatSettings(), *job_, messages_);
  }
  testing::TempFolder folder_;
  std::unique_ptr<TConversionJob> job_ = testing::EmptyJob();
  RecordingMessages messages_;
  // Starts at -99, a value no test expects, so a Convert stopped by its assertion cannot look like
  // a result.
  int result_ = -99;
};

TEST_F(DriverWithBrowserFiles, DispatchPageThatCannotBeWrittenStopsBeforeAnyText) {
  // A folder holding the dispatch page's name makes the run return 5 with one failure message
  // naming the full path. Neither browser file exists afterwards, so the run stops before writing
  // any text.
  std::filesystem::create_directory(folder_ / "novel.htm");  // a folder takes the name
  Convert("novel.htm", 1, 0);
  EXPECT_EQ(result_, 5);
  ASSERT_EQ(messages_.entries.size(), 1u);
  EXPECT_EQ(messages_.entries[0].text,
            std::string(messages::kDispatchCannotOpen) + folder_.path() + "novel.htm");
  EXPECT_EQ(messages_.entries[0].kind, MessageKind::kFailure);
  EXPECT_FALSE(testing::PathExists(folder_ / "novels.htm"));
  EXPECT_FALSE(testing::PathExists(folder_ / "noveli.htm"));
}

TEST_F(DriverWithBrowserFiles, BrowserFilesAreWrittenAfterTheStandardFile) {
  // With only the nn flag, the dispatch page names noveln.htm, and only novels.htm and noveln.htm
  // are written.
  Convert("novel.htm", 0, 1);
  EXPECT_EQ(result_, 0);
  ASSERT_EQ(messages_.entries.size(), 2u);
  EXPECT_EQ(messages_.entries[0].text, messages::kStandardFileDone);
  EXPECT_EQ(messages_.entries[1].text, messages::kBrowserFilesDone);
  EXPECT_NE(testing::ReadFileBytes(folder_ / "novel.htm").find("noveln.htm"), std::string::npos);
  EXPECT_TRUE(testing::PathExists(folder_ / "novels.htm"));
  EXPECT_TRUE(testing::PathExists(folder_ / "noveln.htm"));
  EXPECT_FALSE(testing::PathExists(folder_ / "noveli.htm"));
}

TEST_F(DriverWithBrowserFiles, BrowserFileThatCannotBeOpenedIsReportedByName) {
  std::filesystem::create_directory(folder_ / "novelsi.htm");
  // Because the output is novels.htm, the browser files are novelsi.htm, blocked here by a folder,
  // and novelsn.htm. The run still returns 0, the second message names the blocked file, and
  // novelsn.htm is not written either.
  Convert("novels.htm", 1, 1);  // the IE file is novelsi.htm
  EXPECT_EQ(result_, 0);
  ASSERT_EQ(messages_.entries.size(), 2u);
  EXPECT_EQ(messages_.entries[1].text,
            std::string(messages::kOutputCannotOpen) + folder_.path() + "novelsi.htm");
  EXPECT_FALSE(testing::PathExists(folder_ / "novelsn.htm"));
}

}  // namespace
}  // namespace zelvane
