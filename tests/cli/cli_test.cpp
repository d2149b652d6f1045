// The command line as a user meets it: exit statuses, messages and the files it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace zelvane {
namespace {

using testing::Sjis;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

CliRun RunZelvane(const testing::TempFolder& cwd, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), ZELVANE_CLI_PATH);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string out_path = cwd / ".stdout", err_path = cwd / ".stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.path().c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadFileBytes(out_path),
          testing::ReadFileBytes(err_path)};
}

TEST(CommandLine, HelpVersionAndUsageErrors) {
  testing::TempFolder cwd;
  const CliRun help = RunZelvane(cwd, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("zelvane convert INPUT OUTPUT"), std::string::npos);
  EXPECT_EQ(RunZelvane(cwd, {"--version"}).status, 0);

  const std::vector<std::vector<std::string>> usage_errors = {
      {},
      {"frobnicate"},
      {"convert", "a.txt"},
      {"convert", "a.txt", "b.htm", "--bogus"},
      {"convert", "a.txt", "b.htm", "--title"},
      {"convert", "a.txt", "b.htm", "--title", std::string(21, 'x') + "ああああああああああ"},
      {"convert", "😀.txt", "b.htm"},
  };
  for (const auto& arguments : usage_errors) {
    const CliRun run = RunZelvane(cwd, arguments);
    EXPECT_EQ(run.status, 2) << (arguments.empty() ? "" : arguments.back());
    EXPECT_NE(run.err.find("error:"), std::string::npos);
  }
}

TEST(CommandLine, ConvertsAndReportsEachFileAsItIsFinished) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "novel.txt", Sjis("あいう\r\n(漢字:かんじ)\r\n"));
  const CliRun run = RunZelvane(cwd, {"convert", "novel", "novel", "--horizontal", "--title", "題"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("標準ファイル出力終了\n"), std::string::npos);
  EXPECT_NE(run.out.find("横書きファイル出力終了\n"), std::string::npos);
  const std::string page = testing::ReadFileBytes(cwd / "novel.htm");
  EXPECT_NE(page.find("<title>" + Sjis("題") + "</title>\r\n"), std::string::npos);
  EXPECT_TRUE(testing::PathExists(cwd / "novely.htm"));
  EXPECT_EQ(RunZelvane(cwd, {"convert", "novel", "quiet", "-q"}).out, "");
}

TEST(CommandLine, BadInputGetsAClearMessageAndStatusOne) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "empty.txt", "");
  testing::WriteFileBytes(cwd / "ok.txt", "abc");
  std::filesystem::create_directory(cwd / "folder.txt");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"convert", "missing.txt", "o.htm"}, "入力ファイルが開けません\n入力ファイル名：missing.txt\n"},
      {{"convert", "empty.txt", "o.htm"}, "入力ファイルが空です\n入力ファイル名：empty.txt\n"},
      {{"convert", "folder.txt", "o.htm"}, "入力ファイルが開けません\n入力ファイル名：folder.txt\n"},
      {{"convert", "ok.txt", "no/such/o.htm"},
       "出力ファイルが開けません\n出力ファイル名：" + cwd.path() + "no/such/o.htm\n"},
      {{"convert", "ok.doc", "o.htm"}, "入力ファイルがテキストでありません\n"},
      {{"convert", "ok.txt", "o.txt"}, "出力ファイルがＨＴＭＬでありません\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunZelvane(cwd, c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments[1];
    EXPECT_EQ(run.err, c.message);
  }
  EXPECT_FALSE(testing::PathExists(cwd / "o.htm"));

  testing::WriteFileBytes(cwd / "secret.txt", "abc");
  std::filesystem::permissions(cwd / "secret.txt", std::filesystem::perms::none);
  if (::access((cwd / "secret.txt").c_str(), R_OK) != 0) {  // root reads anything
    const CliRun run = RunZelvane(cwd, {"convert", "secret.txt", "o.htm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "入力ファイルが開けません\n入力ファイル名：secret.txt\n");
  }
}

TEST(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "ok.txt", "abc");
  if (testing::PathExists("/dev/full")) {
    // /dev/full accepts the open and fails every write: a disk that fills up.
    std::filesystem::create_symlink("/dev/full", cwd / "full.htm");
    const CliRun run = RunZelvane(cwd, {"convert", "ok.txt", "full.htm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("出力ファイルが開けません"), std::string::npos);
  }
  std::filesystem::create_directory(cwd / "locked");
  std::filesystem::permissions(cwd / "locked", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
  if (::access((cwd / "locked").c_str(), W_OK) != 0) {  // root writes anywhere
    const CliRun run = RunZelvane(cwd, {"convert", "ok.txt", "locked/o.htm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("出力ファイルが開けません"), std::string::npos);
  }
}

TEST(CommandLine, WarnsAboutUtf8AndInvalidShiftJisButConverts) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "utf8.txt", "灯台の手紙\n");
  testing::WriteFileBytes(cwd / "binary.txt", std::string("a\0b\xFF\x80\x81", 6));
  const CliRun utf8 = RunZelvane(cwd, {"convert", "utf8.txt", "u.htm", "-q"});
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(utf8.err.rfind("warning: utf8.txt looks like UTF-8", 0), 0u) << utf8.err;
  const CliRun binary = RunZelvane(cwd, {"convert", "binary.txt", "b.htm", "-q"});
  EXPECT_EQ(binary.status, 0);
  EXPECT_EQ(binary.err.rfind("warning: binary.txt is not valid Shift-JIS (first bad byte at offset 3)", 0), 0u)
      << binary.err;
  EXPECT_TRUE(testing::PathExists(cwd / "b.htm"));
}

TEST(CommandLine, PageSplitWritesTheEditionAndSaysWhatItWrote) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "ok.txt", Sjis("(漢字:かんじ)の本\r\n"));
  testing::TempFolder tools;
  for (const char* image : {"back.gif", "next.gif", "end.gif", "top.gif", "reload.gif", "close.gif"}) {
    testing::WriteFileBytes(tools / image, std::string("GIF89a") + image);
  }
  const CliRun run = RunZelvane(cwd, {"convert", "ok.txt", "o.htm", "--ie", "--nn", "--set",
                                      "PageBreak=1", "--set", "PageWindow=1", "--set",
                                      "PageWindowImages=1", "--tool-folder", tools.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string& at = cwd.path();
  EXPECT_EQ(run.out, "標準ファイル出力終了\nブラウザ別ファイル出力終了\n"
                     "wrote " + at + "o.htm\nwrote " + at + "of.htm\nwrote " + at + "o/\n"
                     "wrote " + at + "os.htm\nwrote " + at + "op.htm\nwrote " + at + "tool/\n");
  for (const char* name : {"o/o1.htm", "o/os1.htm", "o/oi1.htm", "o/on1.htm", "o/shead.js",
                           "o/nncssh.js", "tool/close.gif"}) {
    EXPECT_TRUE(testing::PathExists(cwd / name)) << name;
  }
  EXPECT_EQ(testing::ReadFileBytes(cwd / "tool/end.gif"), "GIF89aend.gif");
}

TEST(CommandLine, BrowserFilesComeWithADispatchPageUnderTheOutputName) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "novel.txt", Sjis("(漢字:かんじ)の本\r\n"));
  const CliRun run = RunZelvane(cwd, {"convert", "novel.txt", "novel.htm", "--ie", "--nn",
                                      "--horizontal"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "標準ファイル出力終了\nブラウザ別ファイル出力終了\n横書きファイル出力終了\n"
                     "wrote " + cwd.path() + "novel.htm\nwrote " + cwd.path() + "novels.htm\n"
                     "wrote " + cwd.path() + "noveli.htm\nwrote " + cwd.path() + "noveln.htm\n"
                     "wrote " + cwd.path() + "novely.htm\n");
  EXPECT_NE(testing::ReadFileBytes(cwd / "novel.htm").find("location.href=\"noveli.htm\""),
            std::string::npos);
  EXPECT_NE(testing::ReadFileBytes(cwd / "novels.htm").find(Sjis("漢")), std::string::npos);

  // Only the IE file: no NN file, and the dispatch page sends no browser to one.
  const CliRun ie = RunZelvane(cwd, {"convert", "novel.txt", "only.htm", "--ie", "-q"});
  EXPECT_EQ(ie.status, 0) << ie.err;
  EXPECT_TRUE(testing::PathExists(cwd / "onlyi.htm"));
  EXPECT_FALSE(testing::PathExists(cwd / "onlyn.htm"));
  EXPECT_EQ(testing::ReadFileBytes(cwd / "only.htm").find("onlyn.htm"), std::string::npos);
}

TEST(CommandLine, ConvertsAHundredMegabyteInput) {
  testing::TempFolder cwd;
  std::string line = Sjis("吾輩は猫である。名前はまだ無い。(何処:どこ)で生れたか") + "ASCII\r\n";
  std::string text;
  text.reserve(100u << 20);
  while (text.size() < (100u << 20)) text += line;
  testing::WriteFileBytes(cwd / "big.txt", text);
  text.clear();
  text.shrink_to_fit();
  const CliRun run = RunZelvane(cwd, {"convert", "big.txt", "big.htm", "-q"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_GT(std::filesystem::file_size(cwd / "big.htm"), 100u << 20);
}

}  // namespace
}  // namespace zelvane

namespace zelvane {
namespace {

TEST(CommandLineSettings, WriteShowAndConvertWithThem) {
  testing::TempFolder cwd;
  const CliRun write = RunZelvane(cwd, {"settings", "write", "mine.ini", "--set", "LinesPerPage=20",
                                        "--set", "MainTitle.Text=題名"});
  ASSERT_EQ(write.status, 0) << write.err;
  EXPECT_EQ(std::filesystem::file_size(cwd / "mine.ini"), 4876u);
  const CliRun show = RunZelvane(cwd, {"settings", "show", "mine.ini"});
  EXPECT_EQ(show.status, 0);
  EXPECT_NE(show.out.find("\nLinesPerPage=20\n"), std::string::npos) << show.out;
  EXPECT_EQ(show.out.rfind("MainTitle.Text=題名\n", 0), 0u) << show.out;

  testing::WriteFileBytes(cwd / "a.txt", Sjis("本文"));
  ASSERT_EQ(RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--settings", "mine.ini"}).status, 0);
  EXPECT_NE(testing::ReadFileBytes(cwd / "a.htm").find(Sjis("題名")), std::string::npos);

  // Without --settings, zelvane.ini in the working directory is read; --set goes on top.
  std::filesystem::rename(cwd / "mine.ini", cwd / "zelvane.ini");
  ASSERT_EQ(RunZelvane(cwd, {"convert", "a.txt", "b.htm", "--set", "MainTitle.Text=別"}).status, 0);
  const std::string page = testing::ReadFileBytes(cwd / "b.htm");
  EXPECT_NE(page.find(Sjis("別")), std::string::npos);
  EXPECT_EQ(page.find(Sjis("題名")), std::string::npos);
}

TEST(CommandLineSettings, BadSettingsAreErrorsNamingTheFileOrField) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "a.txt", "abc");
  const CliRun range = RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--set", "LinesPerPage=31"});
  EXPECT_EQ(range.status, 2);
  EXPECT_NE(range.err.find("LinesPerPage"), std::string::npos);
  EXPECT_NE(range.err.find("1..30"), std::string::npos) << range.err;
  EXPECT_EQ(RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--set", "NoSuchField=1"}).status, 2);
  EXPECT_FALSE(testing::PathExists(cwd / "a.htm"));

  testing::WriteFileBytes(cwd / "zelvane.ini", "short");
  const CliRun broken = RunZelvane(cwd, {"convert", "a.txt", "a.htm"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("zelvane.ini"), std::string::npos) << broken.err;
  EXPECT_FALSE(testing::PathExists(cwd / "a.htm"));
  EXPECT_EQ(RunZelvane(cwd, {"settings", "show", "missing.ini"}).status, 1);

  // 13 would be stored as a CR, which reading drops: refused, nothing written.
  const CliRun unstorable = RunZelvane(cwd, {"settings", "write", "x.ini", "--set", "CharsPerLine=13"});
  EXPECT_EQ(unstorable.status, 1);
  EXPECT_NE(unstorable.err.find("CharsPerLine"), std::string::npos) << unstorable.err;
  EXPECT_FALSE(testing::PathExists(cwd / "x.ini"));
}

TEST(CommandLineSettings, PageSplitFindsTheImagesInToolmHereAndNamesAMissingOne) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "a.txt", "abc");
  std::filesystem::create_directory(cwd / "toolm");
  for (const char* image : {"back.gif", "next.gif"}) testing::WriteFileBytes(cwd / (std::string("toolm/") + image), "GIF");
  const CliRun run = RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--set", "PageBreak=1", "--set",
                                      "PageWindow=1", "--set", "PageWindowImages=1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Gifファイルコピーエラー\nファイル名：" + cwd.path() + "toolm/end.gif\n");
  EXPECT_TRUE(testing::PathExists(cwd / "tool/next.gif"));
  EXPECT_FALSE(testing::PathExists(cwd / "tool/end.gif"));
  // The pages around the text were written; the text itself was not read.
  EXPECT_TRUE(testing::PathExists(cwd / "af.htm"));
  EXPECT_FALSE(testing::PathExists(cwd / "a/a1.htm"));
  EXPECT_FALSE(testing::PathExists(cwd / "as.htm"));
}

}  // namespace
}  // namespace zelvane
