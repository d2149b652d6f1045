// A full disk at every write: each edition converted with its 1st, 2nd, ... last write to a file
// failing, once or from then on, must end in a failure that names the file, never a success.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::CliRun;
using testing::ReadFileBytes;
using testing::Sjis;
using testing::TempFolder;
using testing::WriteFileBytes;

constexpr const char* kOldSettings = "LinesPerPage=7\r\n";

// A working folder with a text in Shift-JIS and in UTF-8, navigation images, a settings file to
// be replaced and the temporary folder of the runs.
void PrepareFolder(const TempFolder& cwd) {
  std::string text;
  for (int line = 0; line < 12; ++line) {
    text += "(吾輩:わがはい)は猫である。名前はまだ無い。「どこで生れたか」とんと見当がつかぬ。\n";
  }
  WriteFileBytes(cwd / "in.txt", Sjis(text));
  WriteFileBytes(cwd / "in.utf8.txt", "｜吾輩《わがはい》は猫である。［＃改ページ］\n" + text);
  testing::WriteToolImages(cwd / "tools");
  WriteFileBytes(cwd / "old.ini", kOldSettings);
  std::filesystem::create_directory(cwd / "tmp");
}

struct Walk {
  int status;
  long writes;             // writes to files the run made
  std::vector<std::string> failedFiles;  // the files whose writes failed
  std::string err;
};

Walk RunWithFullDisk(const TempFolder& cwd, const std::vector<std::string>& arguments, long failAt,
                     const char* mode) {
  const std::string log = cwd / ".writes";
  std::filesystem::remove(log);
  const CliRun run = testing::RunProgram(
      ZELVANE_CLI_PATH, cwd, arguments, false,
      {"LD_PRELOAD=" ZELVANE_WRITE_FAULT_SHIM, "ZELVANE_FAIL_WRITE=" + std::to_string(failAt),
       std::string("ZELVANE_FAIL_MODE=") + mode, "ZELVANE_WRITE_LOG=" + log,
       "TMPDIR=" + cwd / "tmp"});
  const std::string written = ReadFileBytes(log);
  Walk walk{run.status, std::atol(written.c_str()), {}, run.err};
  for (std::size_t at = written.find('\n'); at != std::string::npos && at + 1 < written.size();) {
    const std::size_t end = written.find('\n', at + 1);
    walk.failedFiles.push_back(written.substr(at + 1, end - at - 1));
    at = end;
  }
  return walk;
}

// The name a failure message gives a file: a temporary file that is to replace another goes by
// that other's name ("old.ini.4242.tmp", and the book's "out.epub.Ab12Cd" that the zip library
// writes).
std::string NamedAs(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.ends_with(".tmp")) {
    name.erase(name.size() - 4);
    name.erase(name.rfind('.'));
  } else if (const std::size_t dot = name.rfind('.');
             dot != std::string::npos && name.substr(0, dot).ends_with(".epub")) {
    name.erase(dot);
  }
  return name;
}

TEST(FullDisk, EveryWriteOfEveryEditionThatFailsIsReportedWithItsFile) {
  const struct {
    const char* edition;
    std::vector<std::string> arguments;
  } cases[] = {
      {"standard", {"convert", "in.txt", "out.htm"}},
      {"IE and NN", {"convert", "in.txt", "out.htm", "--ie", "--nn"}},
      {"horizontal", {"convert", "in.txt", "out.htm", "--horizontal"}},
      {"page-split",
       {"convert", "in.txt", "out.htm", "--ie", "--nn", "--set", "PageBreak=1", "--set",
        "LinesPerPage=6", "--set", "PageWindow=1", "--set", "PageWindowImages=1", "--tool-folder",
        "tools"}},
      {"modern", {"convert", "in.txt", "out.htm", "--modern"}},
      {"EPUB", {"convert", "in.txt", "out.htm", "--epub"}},
      {"UTF-8 text", {"convert", "in.utf8.txt", "out.htm", "--horizontal"}},
      {"import", {"import", "in.utf8.txt", "out.txt"}},
      {"settings save", {"settings", "write", "old.ini", "--set", "LinesPerPage=12"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    TempFolder cwd;
    PrepareFolder(cwd);
    const Walk counted = RunWithFullDisk(cwd, c.arguments, 0, "on");
    ASSERT_EQ(counted.status, 0) << counted.err;
    ASSERT_GT(counted.writes, 0);
    for (long at = 1; at <= counted.writes; ++at) {
      for (const char* mode : {"once", "on"}) {
        WriteFileBytes(cwd / "old.ini", kOldSettings);
        const Walk walk = RunWithFullDisk(cwd, c.arguments, at, mode);
        SCOPED_TRACE("write " + std::to_string(at) + " of " + std::to_string(counted.writes) +
                     " failing " + mode);
        EXPECT_EQ(walk.status, 1) << walk.err;
        // The horizontal file is written beside the vertical ones: the failure named is one of
        // those whose writes failed.
        ASSERT_FALSE(walk.failedFiles.empty());
        EXPECT_TRUE(std::any_of(walk.failedFiles.begin(), walk.failedFiles.end(),
                                [&](const std::string& file) {
                                  return walk.err.find(NamedAs(file)) != std::string::npos;
                                }))
            << walk.err << "failed: " << walk.failedFiles.front();
        EXPECT_EQ(ReadFileBytes(cwd / "old.ini"), kOldSettings);
        EXPECT_TRUE(std::filesystem::is_empty(cwd / "tmp"));  // no temporary file left
      }
    }
  }
}

// A file size limit (ulimit -f) stops the writes, not the program: a message names the file.
TEST(FullDisk, AFileSizeLimitIsAFailureThatNamesTheFile) {
  TempFolder cwd;
  std::string text;
  for (int line = 0; line < 2000; ++line) text += "吾輩は猫である。名前はまだ無い。\n";
  WriteFileBytes(cwd / "in.txt", Sjis(text));
  const CliRun run =
      testing::RunProgram("/bin/sh", cwd,
                          {"-c", "ulimit -f 64 && exec \"$0\" \"$@\"", ZELVANE_CLI_PATH, "convert",
                           "in.txt", "out.htm", "--horizontal"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("out.htm\nreason: it could not be written in full"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace zelvane
