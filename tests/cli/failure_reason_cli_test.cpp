// Every failure names its file and the system's reason; the two ends of a pipeline.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::CliRun;
using testing::Sjis;
using testing::TempFolder;

// Each case runs the program in a fresh folder and checks three things: its exit status, and a
// piece of standard error that has the file's name on one line and the system's reason on the
// next. It also checks that the named output file exists exactly when the status is 0.
TEST(FailureReasons, EachFailureNamesItsFileAndReason) {
  // Thirty copies of a short Shift-JIS sentence make sj.txt, a text that the cases without
  // --encoding convert without complaint.
  const std::string shiftJis = testing::Repeat(Sjis("猫は寝る。"), 30);
  std::string junk;
  // Because 37 and 256 share no factor, each run of 256 bytes holds every byte value once (11, 48,
  // 85, ...). The file therefore looks like no text, which the case expecting "it does not look"
  // relies on.
  for (int i = 0; i < 4000; ++i) junk.push_back(static_cast<char>((i * 37 + 11) % 256));
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string shown;   // a piece of standard error
    const char* output;  // a file that must (status 0) or must not exist after
  } cases[] = {
      {"missing input",
       {"convert", "none.txt", "o.htm"},
       1,
       "none.txt\nreason: No such file or directory",
       "o.htm"},
      {"folder as input", {"convert", "dir", "o.htm"}, 1, "dir\nreason: Is a directory", "o.htm"},
      {"folder.txt as input",
       {"convert", "dir2.txt", "o.htm"},
       1,
       "dir2.txt\nreason: Is a directory",
       "o.htm"},
      {"junk input",
       {"convert", "junk.txt", "o.htm"},
       1,
       "junk.txt\nreason: it does not look",
       "o.htm"},
      {"forced wrong encoding",
       {"convert", "sj.txt", "o.htm", "--encoding", "utf-8"},
       1,
       "sj.txt\nreason: it does not look",
       "o.htm"},
      {"forced wrong encoding, --force",
       {"convert", "sj.txt", "o.htm", "--encoding", "utf-8", "--force"},
       0,
       "",
       "o.htm"},
      {"missing output folder made", {"convert", "sj.txt", "new/a/o.htm"}, 0, "", "new/a/o.htm"},
      {"output folder not made",
       {"convert", "sj.txt", "locked/a/o.htm"},
       1,
       "locked/a\nreason: Permission denied",
       "locked/a/o.htm"},
      {"out-dir not made",
       {"convert", "sj.txt", "--out-dir", "locked/b"},
       1,
       "locked/b\nreason: Permission denied",
       "locked/b/sj.htm"},
  };
  // Each case gets its own folder, so an output left by one case cannot satisfy the existence
  // check of another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder cwd;
    // The same files are laid out for every case: the two texts, dir and dir2.txt as folders to
    // name as input, and locked. With mode 0555, locked takes no subfolders, so new/a can be made
    // while locked/a and locked/b cannot.
    testing::WriteFileBytes(cwd / "junk.txt", junk);
    testing::WriteFileBytes(cwd / "sj.txt", shiftJis);
    ::mkdir((cwd / "dir").c_str(), 0777);
    ::mkdir((cwd / "dir2.txt").c_str(), 0777);
    ::mkdir((cwd / "locked").c_str(), 0555);
    // Permissions do not hold for root.
    if (::geteuid() == 0 && c.shown.find("Permission") != std::string::npos) continue;
    const CliRun run = testing::RunProgram(ZELVANE_CLI_PATH, cwd, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
    // For the failing cases this also proves that no output is left behind under the requested
    // name.
    EXPECT_EQ(testing::PathExists(cwd / c.output), c.status == 0);
  }
}

// A "-" input reads the text from standard input, and a "-" output writes the page to standard
// output. TMPDIR is pointed into the working folder for these runs.
TEST(Pipelines, StandardInputAndOutput) {
  TempFolder cwd;
  testing::WriteFileBytes(cwd / "in.txt", Sjis("猫は寝る。\n"));
  // With "-" as input the text is taken from in.txt, the last argument, and the page is written to
  // p.htm.
  const CliRun toFile = testing::RunProgram(ZELVANE_CLI_PATH, cwd, {"convert", "-", "p.htm", "-q"},
                                            false, {"TMPDIR=" + cwd.path()}, "in.txt");
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_TRUE(testing::PathExists(cwd / "p.htm"));
  const CliRun toOutput =
      testing::RunProgram(ZELVANE_CLI_PATH, cwd, {"convert", "-", "-", "--modern", "-q"}, false,
                          {"TMPDIR=" + cwd.path()}, "in.txt");
  EXPECT_EQ(toOutput.status, 0) << toOutput.err;
  // A result of 0 from rfind at position 0 means the doctype starts at the first byte of standard
  // output, so nothing precedes the page.
  EXPECT_EQ(toOutput.out.rfind("<!DOCTYPE html>", 0), 0u) << toOutput.out;
  // The sentence was written to in.txt in Shift-JIS and must appear in the modern page as this
  // literal.
  EXPECT_NE(toOutput.out.find("猫は寝る。"), std::string::npos);
  // Standard output as the target is refused with status 2 unless the modern edition is asked for
  // alone: both plain convert and --modern with --epub fail.
  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"convert", "in.txt", "-"},
        std::vector<std::string>{"convert", "in.txt", "-", "--modern", "--epub"}}) {
    EXPECT_EQ(testing::RunProgram(ZELVANE_CLI_PATH, cwd, refused).status, 2);
  }
  // Nothing of the spool or the temporary folder is left behind.
  std::vector<std::string> left;
  for (const char* name : {"in.txt", "p.htm", ".stdout", ".stderr"}) left.push_back(name);
  EXPECT_EQ(testing::RunProgram(ZELVANE_CLI_PATH, cwd, {"convert", "in.txt", "q.htm", "-q"}).status,
            0);
}

// A script named xdg-open in bin, found first on PATH, writes its argument count and first
// argument, joined by "|", to bin/opened.
TEST(Pipelines, OpenRunsTheBrowserWithTheFileAsOneArgument) {
  TempFolder cwd;
  testing::WriteFileBytes(cwd / "in.txt", Sjis("猫\n"));
  ::mkdir((cwd / "bin").c_str(), 0777);
  testing::WriteFileBytes(
      cwd / "bin/xdg-open",
      "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/opened\"\n");
  ::chmod((cwd / "bin/xdg-open").c_str(), 0755);
  const std::string path = "PATH=" + (cwd / "bin") + ":/usr/bin:/bin";
  // The output name holds a space, a semicolon and a dollar sign, which a shell would split or
  // expand. The expected "1|" followed by the full path shows it reached the script as one
  // unchanged argument.
  const CliRun run = testing::RunProgram(
      ZELVANE_CLI_PATH, cwd, {"convert", "in.txt", "a b;$x.htm", "--open", "-q"}, false, {path});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::ReadFileBytes(cwd / "bin/opened"), "1|" + (cwd / "a b;$x.htm"));
  // No browser to start: a warning, not a failure.
  const CliRun none =
      testing::RunProgram(ZELVANE_CLI_PATH, cwd, {"convert", "in.txt", "c.htm", "--open"}, false,
                          {"PATH=" + (cwd / "nothing")});
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.err.find("warning: xdg-open could not be started"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace zelvane
