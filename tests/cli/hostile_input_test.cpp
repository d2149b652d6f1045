// Hostile inputs: texts that are all notation marks or broken encodings, a long line without a
// line feed, NUL bytes inside names. Each gets a warning or a clear failure, never a crash, and
// no text is lost without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_run.h"
#include "cli/commands.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::CliRun;
using testing::Repeat;
using testing::Sjis;
using testing::TempFolder;

std::string Utf16Le(std::string_view bytes) {
  return "\xFF\xFE" + std::string(bytes);
}

TEST(HostileInput, EveryTextConvertsInEveryEditionWithItsWarnings) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
    std::string warning;  // a piece of standard error; empty: no warning wanted
  } cases[] = {
      {"UTF-16 of odd length", Utf16Le(std::string("B0D0", 4)) + "A", {}, "is not valid UTF-16"},
      {"lone UTF-16 surrogate",
       Utf16Le(std::string("B0\0\xD8"
                           "D0",
                           6)),
       {},
       "not valid UTF-16"},
      {"UTF-8 surrogate", "\xE3\x81\x82\xED\xA0\x80\xE3\x81\x84\n", {}, "is not valid UTF-8"},
      {"overlong UTF-8",
       "\xE3\x81\x82\xC0\xAF\xE0\x80\xAF\xE3\x81\x84\n",
       {"--encoding", "utf-8"},
       "is not valid UTF-8"},
      {"overlong UTF-8, detected",
       Repeat("あ", 20) + "\xC0\xAF\n",
       {},
       "looks like UTF-8 with bytes that are not (first at offset 60)"},
      {"only parentheses", std::string(100000, '('), {}, "opens no furigana notation"},
      {"only furigana marks", Repeat("(((((:::)))))", 5000), {}, ""},
      {"only Aozora marks",
       Repeat("｜《》［＃］※《《｜［＃", 2000),
       {"--encoding", "utf-8", "--notation", "aozora"},
       "［＃］ is not a note this reader knows"},
      {"NUL bytes in the text", std::string("abc\0def\n\0\0", 10), {}, ""},
      {"a long line without a line feed", Repeat(Sjis("あ"), 2'000'000), {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder cwd;
    testing::WriteFileBytes(cwd / "in.txt", c.bytes);
    std::vector<std::string> arguments = {"convert",      "in.txt",   "out.htm",
                                          "--horizontal", "--modern", "--epub"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CliRun run =
        testing::RunProgram(ZELVANE_CLI_PATH, cwd, arguments, false, {"TMPDIR=" + cwd.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    if (c.warning.empty()) {
      EXPECT_EQ(run.err.find("warning:"), std::string::npos) << run.err;
    } else {
      EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    }
    for (const char* output : {"out.htm", "outy.htm", "outm.htm", "out.epub"}) {
      EXPECT_TRUE(testing::PathExists(cwd / output)) << output;
    }
  }
}

// The long line keeps every character: the horizontal file holds each of them.
TEST(HostileInput, ALongLineKeepsEveryCharacter) {
  TempFolder cwd;
  testing::WriteFileBytes(cwd / "in.txt", Repeat(Sjis("あ"), 3'000'000) + Sjis("終"));
  ASSERT_EQ(testing::RunProgram(ZELVANE_CLI_PATH, cwd,
                                {"convert", "in.txt", "o.htm", "-q", "--horizontal"})
                .status,
            0);
  const std::string horizontal = testing::ReadFileBytes(cwd / "oy.htm");
  EXPECT_NE(horizontal.find(Repeat(Sjis("あ"), 3'000'000) + Sjis("終")), std::string::npos);
}

// A name that holds a NUL byte cannot reach the command line from a shell, but can from a
// program: it is refused, and no file under the cut-off name is written.
TEST(HostileInput, NamesWithANulByteAreRefused) {
  TempFolder cwd;
  testing::WriteFileBytes(cwd / "in.txt", Sjis("あ\n"));
  const std::string in = cwd / "in.txt";
  const std::string nulInput = in + std::string("\0x.txt", 6);
  const std::string nulOutput = cwd / std::string("out\0.htm", 8);
  const std::string nulSettings = cwd / std::string("s.ini\0x", 7);
  const std::string out = cwd / "o.htm", imported = cwd / "o.txt";
  const std::vector<std::vector<std::string_view>> commands = {
      {"convert", nulInput, out},        {"convert", in, nulOutput},
      {"import", nulInput, imported},    {"settings", "write", nulSettings},
      {"settings", "show", nulSettings},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(std::string(command[0]) + " " + std::string(command[1]));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = RunCommandLine(command);
    ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_NE(err, "");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd.path()),
                          std::filesystem::directory_iterator()),
            1);  // in.txt alone
}

}  // namespace
}  // namespace zelvane
