// The command line as a user meets it: exit statuses, messages and the files it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "modern/epub/epub_archive.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::CliRun;
using testing::RunProgram;
using testing::Sjis;
using testing::WriteToolImages;

// Runs the built program in cwd with the tests' environment, no terminal and no standard input
// file.
CliRun RunZelvane(const testing::TempFolder& cwd, std::vector<std::string> arguments) {
  return RunProgram(ZELVANE_CLI_PATH, cwd, std::move(arguments));
}

// Every file under root (relative name -> bytes) and every folder (name + "/" -> "").
std::map<std::string, std::string> TreeBytes(const std::string& root) {
  // Folders get an entry of their own with a trailing slash, so an empty folder present in only
  // one tree still shows up. The map is sorted, so the name lists compare in order.
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree[name + "/"] = "";
    } else {
      tree[name] = testing::ReadFileBytes(entry.path().string());
    }
  }
  return tree;
}

void ExpectSameTree(const std::string& expectedRoot, const std::string& actualRoot) {
  const auto expected = TreeBytes(expectedRoot);
  const auto actual = TreeBytes(actualRoot);
  std::vector<std::string> expectedNames, actualNames;
  for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
  for (const auto& [name, bytes] : actual) actualNames.push_back(name);
  // Comparing the names first, as an ASSERT, means actual.at below never meets a name that is
  // missing.
  ASSERT_EQ(actualNames, expectedNames);
  for (const auto& [name, bytes] : expected) {
    // DescribeDifference is empty when the bytes agree, so a failure prints what differs under the
    // file's name.
    EXPECT_EQ(testing::DescribeDifference(bytes, actual.at(name)), "") << name;
  }
}

// Counts matches that do not overlap, because each search starts after the last match. For
// example, "aaaa" holds "aa" twice.
std::size_t Occurrences(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

// ---- Help and usage errors -----------------------------------------------------------------

TEST(CommandLine, EachCommandHasItsOwnHelp) {
  // Each way of asking for help exits 0, leaves standard error empty, and prints the fragments
  // listed for that command.
  testing::TempFolder cwd;
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> shown;
  } cases[] = {
      {{"--help"}, {"zelvane convert INPUT OUTPUT", "zelvane settings show [FILE]", "Commands:"}},
      {{"-h"}, {"zelvane convert INPUT OUTPUT"}},
      {{"help"}, {"zelvane convert INPUT OUTPUT"}},
      {{"convert", "--help"},
       {"zelvane convert INPUT... --out-dir DIR [-j N]", "--title TEXT", "--tool-folder DIR",
        "--settings-text TEXT", "@FILE reads them from FILE", "--encoding ENC",
        "--notation NOTATION", "--modern", "--epub", "Exit status:"}},
      {{"convert", "a.txt", "-h"}, {"--out-dir DIR"}},
      {{"import", "--help"}, {"zelvane import INPUT OUTPUT", "--encoding ENC"}},
      {{"settings", "--help"}, {"zelvane settings show [FILE]", "zelvane settings write FILE"}},
      {{"settings", "show", "--help"}, {"Print every setting as a FIELD=VALUE line."}},
      {{"settings", "write", "--help"},
       {"--from FILE", "--from-text TEXT", "@FILE reads them from FILE"}},
  };
  for (const auto& c : cases) {
    const CliRun run = RunZelvane(cwd, c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments.front();
    EXPECT_EQ(run.err, "");
    for (const std::string& shown : c.shown) {
      EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in\n" << run.out;
    }
  }
  // A command's help leaves out the others.
  EXPECT_EQ(RunZelvane(cwd, {"import", "--help"}).out.find("--out-dir"), std::string::npos);
  // ZELVANE_VERSION is a macro supplied at build time, so the printed version must match the one
  // this test was built with.
  const CliRun version = RunZelvane(cwd, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zelvane " ZELVANE_VERSION "\n");
}

// Each usage error exits 2, prints nothing on standard output, and opens standard error with
// "zelvane: error: " and the message. An empty help means the top-level usage. nullptr marks
// errors in setting values, which show no usage block.
TEST(CommandLine, UsageErrorsNameTheProblemAndTheCommandsHelp) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "a.txt", "abc");
  // 21 ASCII bytes plus ten kana at two Shift-JIS bytes each make 41, one over the limit of 40.
  const std::string long_title = std::string(21, 'x') + "ああああああああああ";  // 41 bytes
  // 100 kana at two bytes each plus "x.txt" make 205. As OUTPUT, with ".htm" added, the name is
  // 209 bytes.
  const std::string long_name = testing::Repeat("あ", 100) + "x.txt";            // 205 bytes
  const struct {
    std::vector<std::string> arguments;
    std::string error;  // the first line, after "zelvane: error: "
    const char* help;   // the command whose help the error points to; nullptr: no usage shown
  } cases[] = {
      {{}, "no command given", ""},
      {{"frobnicate"}, "unknown command frobnicate", ""},
      {{"--bogus"}, "unknown option --bogus", ""},
      {{"convert"}, "convert needs INPUT and OUTPUT", "convert"},
      {{"convert", "a.txt"}, "convert needs INPUT and OUTPUT", "convert"},
      {{"convert", "a.txt", "b.htm", "c.htm"},
       "convert takes one INPUT and one OUTPUT; for several inputs give --out-dir DIR",
       "convert"},
      {{"convert", "a.txt", "b.htm", "--bogus"}, "unknown option --bogus", "convert"},
      {{"convert", "a.txt", "b.htm", "--title"}, "option --title needs a value", "convert"},
      {{"convert", "a.txt", "b.htm", "--set"}, "option --set needs a value", "convert"},
      {{"convert", "a.txt", "b.htm", "--settings-text"},
       "option --settings-text needs a value",
       "convert"},
      {{"convert", "a.txt", "b.htm", "--out-dir"}, "option --out-dir needs a value", "convert"},
      {{"convert", "a.txt", "b.htm", "--title", long_title},
       "--title is 41 Shift-JIS bytes; at most 40 are allowed: " + long_title,
       "convert"},
      {{"convert", long_name, "b.htm"},
       "INPUT is 205 Shift-JIS bytes; at most 200 are allowed: " + long_name,
       "convert"},
      {{"convert", "a.txt", long_name + ".htm"},
       "OUTPUT is 209 Shift-JIS bytes; at most 200 are allowed: " + long_name + ".htm",
       "convert"},
      {{"convert", "😀.txt", "b.htm"}, "INPUT cannot be written in Shift-JIS: 😀.txt", "convert"},
      {{"convert", "a.txt", "b.htm", "--encoding", "latin1"},
       "--encoding must be auto, shift-jis, utf-8 or utf-16, not \"latin1\"",
       "convert"},
      {{"convert", "a.txt", "b.htm", "--notation", "markdown"},
       "--notation must be auto, zelvane, aozora, kakuyomu, narou or pixiv, not \"markdown\"",
       "convert"},
      {{"convert", "a.txt", "b.htm", "--settings", "x.ini", "--settings-text", "LinesPerPage=3"},
       "--settings and --settings-text cannot be used together",
       "convert"},
      {{"convert", "a.txt", "b.htm", "-j", "2"},
       "-j is for a batch: give --out-dir DIR",
       "convert"},
      {{"convert", "a.txt", "--out-dir", "out", "-j", "0"},
       "-j needs a whole number from 1 to 1024, not \"0\"",
       "convert"},
      {{"convert", "a.txt", "--out-dir", "out", "-j", "two"},
       "-j needs a whole number from 1 to 1024, not \"two\"",
       "convert"},
      {{"convert", "--out-dir", "out"}, "convert --out-dir needs at least one INPUT", "convert"},
      {{"convert", "a.txt", "b.htm", "--set", "LinesPerPage=31"},
       "--set LinesPerPage: 31 is out of range (allowed: 1..30)",
       nullptr},
      {{"convert", "a.txt", "b.htm", "--set="}, "--set expected FIELD=VALUE, got \"\"", nullptr},
      {{"convert", "a.txt", "b.htm", "--settings-text", "# ok\nLinesPerPage=0"},
       "--settings-text line 2: LinesPerPage: 0 is out of range (allowed: 1..30)",
       nullptr},
      {{"import", "a.txt"}, "import needs INPUT and OUTPUT", "import"},
      {{"import", "a.txt", "b.txt", "--encoding", "ebcdic"},
       "--encoding must be auto, shift-jis, utf-8 or utf-16, not \"ebcdic\"",
       "import"},
      {{"import", "a.txt", "b.txt", "--notation", "latin"},
       "--notation must be auto, zelvane, aozora, kakuyomu, narou or pixiv, not \"latin\"",
       "import"},
      {{"settings"}, "settings needs show or write", "settings"},
      {{"settings", "frob"}, "unknown settings command frob", "settings"},
      {{"settings", "show", "a.ini", "b.ini"},
       "settings show takes at most one FILE",
       "settings show"},
      {{"settings", "show", "--from", "a.ini"}, "unknown option --from", "settings show"},
      {{"settings", "write"}, "settings write needs one FILE", "settings write"},
      {{"settings", "write", "x.ini", "--from", "a.ini", "--from-text", "LinesPerPage=3"},
       "--from and --from-text cannot be used together",
       "settings write"},
      {{"settings", "write", "x.ini", "--from-text", "LinesPerPage=99"},
       "--from-text line 1: LinesPerPage: 99 is out of range (allowed: 1..30)",
       nullptr},
  };
  for (const auto& c : cases) {
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.back();
    const CliRun run = RunZelvane(cwd, c.arguments);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    // Only the first line is compared, with its line feed. The usage text after it is checked
    // separately below.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "zelvane: error: " + c.error + "\n");
    if (c.help == nullptr) {
      EXPECT_EQ(run.err.find("Usage:"), std::string::npos) << run.err;
    } else {
      // An empty help gives no command word, so the expected text is "Usage:\n  zelvane" followed
      // by whatever comes next.
      const std::string command = *c.help ? std::string(" ") + c.help : "";
      EXPECT_NE(run.err.find("\nUsage:\n  zelvane" + command), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("See 'zelvane" + command + " --help'.\n"), std::string::npos)
          << run.err;
    }
  }
  // None of the failing runs made an output file, settings file or batch folder, so every error
  // was found before anything was written.
  EXPECT_FALSE(testing::PathExists(cwd / "b.htm"));
  EXPECT_FALSE(testing::PathExists(cwd / "x.ini"));
  EXPECT_FALSE(testing::PathExists(cwd / "out"));
}

// ---- One conversion ----------------------------------------------------------------------------

TEST(CommandLine, ConvertsAndReportsEachFileAsItIsFinished) {
  testing::TempFolder cwd;
  // "novel" without an extension reads novel.txt and writes novel.htm. --horizontal adds
  // novely.htm, and each edition reports its finish on standard output.
  testing::WriteFileBytes(cwd / "novel.txt", Sjis("あいう\r\n(漢字:かんじ)\r\n"));
  const CliRun run =
      RunZelvane(cwd, {"convert", "novel", "novel", "--horizontal", "--title", "題"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("標準ファイル出力終了\n"), std::string::npos);
  EXPECT_NE(run.out.find("横書きファイル出力終了\n"), std::string::npos);
  const std::string page = testing::ReadFileBytes(cwd / "novel.htm");
  EXPECT_NE(page.find("<title>" + Sjis("題") + "</title>\r\n"), std::string::npos);
  EXPECT_TRUE(testing::PathExists(cwd / "novely.htm"));
  EXPECT_EQ(RunZelvane(cwd, {"convert", "novel", "quiet", "-q"}).out, "");
  // "--title=" is an empty title, not one taken from the next argument.
  const CliRun untitled = RunZelvane(cwd, {"convert", "novel", "untitled", "--title=", "-q"});
  EXPECT_EQ(untitled.out, "");
  EXPECT_NE(testing::ReadFileBytes(cwd / "untitled.htm").find("<title></title>"),
            std::string::npos);
  // A name may be a command's name.
  EXPECT_EQ(RunZelvane(cwd, {"convert", "novel", "settings", "-q"}).status, 0);
  EXPECT_TRUE(testing::PathExists(cwd / "settings.htm"));
  // After "--" a name that looks like an option is a name.
  testing::WriteFileBytes(cwd / "-odd.txt", Sjis("本文"));
  // After "--", "-odd.txt" is taken as INPUT, even though it follows the options and starts with
  // '-'.
  const CliRun odd = RunZelvane(cwd, {"convert", "-q", "--", "-odd.txt", "-odd.htm"});
  EXPECT_EQ(odd.status, 0) << odd.err;
  EXPECT_TRUE(testing::PathExists(cwd / "-odd.htm"));
}

TEST(CommandLine, TheBooksTakeTheAuthorAndTheCoverGiven) {
  testing::TempFolder cwd;
  // The same text goes into an .epub and a .kepub.epub. Both must carry the cover's exact bytes
  // and the author as creator.
  testing::WriteFileBytes(cwd / "novel.txt", "題\n\n｜本文《ほんぶん》。次。\n");
  testing::WriteFileBytes(cwd / "cover.png", testing::TinyPng());
  testing::WriteFileBytes(cwd / "cover.txt", "not an image");
  const CliRun run = RunZelvane(cwd, {"convert", "novel.txt", "novel.htm", "--epub", "--epub-kobo",
                                      "--author", "著者", "--cover", "cover.png"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Kobo版出力終了\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("wrote " + cwd.path() + "novel.kepub.epub\n"), std::string::npos);
  for (const char* book : {"novel.epub", "novel.kepub.epub"}) {
    const auto entries = ReadEpubArchive(cwd / book);
    ASSERT_TRUE(entries.has_value()) << book;
    std::map<std::string, std::string> files;
    for (const EpubArchiveEntry& entry : *entries) files[entry.name] = entry.bytes;
    EXPECT_EQ(files["item/image/cover.png"], testing::TinyPng()) << book;
    EXPECT_NE(files["item/standard.opf"].find("<dc:creator id=\"creator01\">著者</dc:creator>"),
              std::string::npos);
    // koboSpan must appear in the page only for the kepub book, so the found flag has to equal the
    // test for that book's name.
    EXPECT_EQ(files["item/xhtml/p-001.xhtml"].find("koboSpan") != std::string::npos,
              std::string(book) == "novel.kepub.epub");
  }
  // A cover that is not JPEG or PNG, and one that cannot be read, each end with status 1, their
  // own message and no book.
  const struct {
    const char* cover;
    std::string message;
  } refused[] = {
      {"cover.txt", "the cover cover.txt is not a JPEG or PNG image\n"},
      {"none.png", "the cover none.png cannot be read\nreason: No such file or directory\n"},
  };
  for (const auto& c : refused) {
    const CliRun bad =
        RunZelvane(cwd, {"convert", "novel.txt", "other.htm", "--epub", "--cover", c.cover});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, c.message);
    EXPECT_FALSE(testing::PathExists(cwd / "other.epub"));
  }
}

// The program's own words follow the locale; the design's messages are the same in both.
TEST(CommandLine, MessagesComeInTheUsersLanguage) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "a.txt", "題\n\n本文《ほんぶん》\n");
  testing::WriteFileBytes(cwd / "x.txt", "not an image");
  testing::WriteFileBytes(cwd / "w.txt", "題\n\n本文［＃未知の注記］\n");
  // LC_ALL, LC_MESSAGES and LANGUAGE are blanked because a set value in any of them would outrank
  // LANG, and then the run would not follow the lang chosen here.
  const auto run = [&](const char* lang, const std::vector<std::string>& arguments) {
    return testing::RunProgram(
        ZELVANE_CLI_PATH, cwd, arguments, false,
        {std::string("LANG=") + lang, "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="});
  };
  // The first line of standard error (of standard output for a help), in English and Japanese.
  const struct {
    std::vector<std::string> arguments;
    std::string english;
    std::string japanese;
  } cases[] = {
      {{"convert", "a.txt", "a.htm", "--epub", "--cover", "x.txt"},
       "the cover x.txt is not a JPEG or PNG image",
       "表紙の画像 x.txt は JPEG でも PNG でもありません"},
      {{"convert", "a.txt", "a.htm"},
       "note: a.txt: read as UTF-8 in Aozora Bunko's notation (--encoding shift-jis "
       "--notation zelvane to read it otherwise)",
       "note: a.txt: UTF-8 として、青空文庫の記法で読みました（ほかの読み方には "
       "--encoding shift-jis --notation zelvane）"},
      {{"convert", "w.txt", "w.htm", "--encoding", "utf-8", "--notation", "aozora"},
       "warning: w.txt:3:3: ［＃未知の注記］ is not a note this reader knows; left out",
       "warning: w.txt:3:3: ［＃未知の注記］は知らない注記のため、省きます"},
      {{"convert", "a.txt", "a.htm", "--warnings", "some"},
       "zelvane: error: --warnings is summary or all, not some",
       "zelvane: error: --warnings は summary か all です（some は使えません）"},
      {{"convert", "a.txt", "a.htm", "--set", "LinesPerPage=99"},
       "zelvane: error: --set LinesPerPage: 99 is out of range (allowed: 1..30)",
       "zelvane: error: --set LinesPerPage: 99 は範囲外です（使える値: 1..30）"},
      {{"convert", "--help"},
       "Convert a text into HTML pages in vertical writing.",
       "テキストを縦書きの HTML のページに変換します。"},
  };
  for (const auto& c : cases) {
    // Each case runs once in English and once in Japanese, and only the first line is compared.
    for (const auto& [lang, expected] :
         {std::pair{"en_US.UTF-8", c.english}, std::pair{"ja_JP.UTF-8", c.japanese}}) {
      const CliRun ran = run(lang, c.arguments);
      // Help goes to standard output. Every other case reports on standard error.
      const std::string& shown = c.arguments.back() == "--help" ? ran.out : ran.err;
      EXPECT_EQ(shown.substr(0, shown.find('\n')), expected) << lang << " " << c.arguments[1];
    }
  }
  // The frame of a usage error too.
  const std::string usage = run("ja_JP.UTF-8", {"convert", "a.txt"}).err;
  // The usage frame around the error is translated too, not only the message.
  EXPECT_EQ(usage.substr(0, usage.find("  zelvane")),
            "zelvane: error: convert には INPUT と OUTPUT が必要です\n使い方:\n");
  EXPECT_TRUE(usage.ends_with("詳しくは 'zelvane convert --help' を見てください。\n")) << usage;
  const CliRun japanese = run("ja_JP.UTF-8", {"convert", "a.txt", "a.htm"});
  EXPECT_NE(japanese.out.find("標準ファイル出力終了\n書き出しました: "), std::string::npos)
      << japanese.out;
  const std::vector<std::string> missing = {"convert", "none.txt", "a.htm"};
  // In the C locale the reason is English, and the first two lines are the same design messages
  // that a Japanese run begins with. So the Japanese error must start with everything before
  // "reason".
  const std::string english = run("C", missing).err;
  EXPECT_EQ(english,
            "入力ファイルが開けません\n入力ファイル名：none.txt\n"
            "reason: No such file or directory\n");
  EXPECT_TRUE(
      run("ja_JP.UTF-8", missing).err.starts_with(english.substr(0, english.find("reason"))));
}

// Each bad input exits 1 with the exact message given and writes no o.htm. A missing output folder
// is not a failure: it gets created.
TEST(CommandLine, BadInputGetsAClearMessageItsReasonAndStatusOne) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "empty.txt", "");
  testing::WriteFileBytes(cwd / "ok.txt", "abc");
  std::filesystem::create_directory(cwd / "folder.txt");
  testing::WriteFileBytes(cwd / "plain", "not a folder");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"convert", "missing.txt", "o.htm"},
       "入力ファイルが開けません\n入力ファイル名：missing.txt\nreason: No such file or "
       "directory\n"},
      {{"convert", "empty.txt", "o.htm"}, "入力ファイルが空です\n入力ファイル名：empty.txt\n"},
      {{"convert", "folder.txt", "o.htm"},
       "入力ファイルが開けません\n入力ファイル名：folder.txt\nreason: Is a directory\n"},
      // A missing output folder is made (below); a file in its place is named.
      {{"convert", "ok.txt", "plain/o.htm"},
       "出力ファイルが開けません\n出力ファイル名：" + cwd.path() +
           "plain\nreason: Not a directory\n"},
      {{"convert", "ok.doc", "o.htm"},
       "入力ファイルがテキストでありません\n"
       "reason: the input must end in .txt (or have no extension: .txt is added)\n"},
      {{"convert", "ok.txt", "o.txt"},
       "出力ファイルがＨＴＭＬでありません\n"
       "reason: the output must end in .htm, .html, .shtm or .shtml\n"},
      {{"convert", "ok.txt", "o?.htm"},
       "ファイル名に使えない文字があります：" + cwd.path() +
           "o?.htm\nreason: a file name must not hold \" * < > ? | or a control character\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunZelvane(cwd, c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments[1];
    EXPECT_EQ(run.err, c.message);
  }
  EXPECT_FALSE(testing::PathExists(cwd / "o.htm"));
  // Every missing folder on the output path is made, not only the last one.
  EXPECT_EQ(RunZelvane(cwd, {"convert", "ok.txt", "no/such/o.htm", "-q"}).status, 0);
  EXPECT_TRUE(testing::PathExists(cwd / "no/such/o.htm"));

  testing::WriteFileBytes(cwd / "secret.txt", "abc");
  // With no permissions the file cannot be opened. The case runs only when access confirms this
  // user really cannot read it.
  std::filesystem::permissions(cwd / "secret.txt", std::filesystem::perms::none);
  if (::access((cwd / "secret.txt").c_str(), R_OK) != 0) {  // root reads anything
    const CliRun run = RunZelvane(cwd, {"convert", "secret.txt", "o.htm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "入力ファイルが開けません\n入力ファイル名：secret.txt\nreason: Permission denied\n");
  }
}

TEST(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "ok.txt", "abc");
  // The symlink lets the open succeed while every write fails, so the message must name the failed
  // write and not an open error. Nothing reaches standard output.
  if (testing::PathExists("/dev/full")) {
    // /dev/full accepts the open and fails every write: a disk that fills up. Nothing stands
    // in the way of opening it again, so the reason is the failed write.
    std::filesystem::create_symlink("/dev/full", cwd / "full.htm");
    const CliRun run = RunZelvane(cwd, {"convert", "ok.txt", "full.htm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("出力ファイルが開けません"), std::string::npos);
    EXPECT_NE(run.err.find("\nreason: it could not be written in full"), std::string::npos)
        << run.err;
  }
  std::filesystem::create_directory(cwd / "locked");
  // The folder keeps read and search permission but loses write permission, so creating o.htm
  // inside it fails with EACCES.
  std::filesystem::permissions(
      cwd / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::access((cwd / "locked").c_str(), W_OK) != 0) {  // root writes anywhere
    const CliRun run = RunZelvane(cwd, {"convert", "ok.txt", "locked/o.htm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("出力ファイルが開けません"), std::string::npos);
    EXPECT_NE(run.err.find("\nreason: Permission denied\n"), std::string::npos) << run.err;
  }
}

TEST(CommandLine, ReadsUtf8AsItsShiftJisAndWarnsAboutInvalidShiftJis) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "utf8.txt", "灯台の(手紙:てがみ)\n");
  testing::WriteFileBytes(cwd / "sjis.txt", Sjis("灯台の(手紙:てがみ)\n"));
  // 'a', NUL and 'b' occupy offsets 0 to 2, so the first byte the warning can name is the one at
  // offset 3. The file is still converted.
  testing::WriteFileBytes(cwd / "binary.txt", std::string("a\0b\xFF\x80\x81", 6));
  const CliRun utf8 = RunZelvane(cwd, {"convert", "utf8.txt", "u.htm", "--ie"});
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(utf8.err,
            "note: utf8.txt: read as UTF-8 (--encoding shift-jis to read it otherwise)\n");
  ASSERT_EQ(RunZelvane(cwd, {"convert", "sjis.txt", "s.htm", "--ie"}).status, 0);
  // --ie writes the per-browser file under the name with 'i' added. The UTF-8 and Shift-JIS inputs
  // must give the same bytes there.
  EXPECT_EQ(testing::ReadFileBytes(cwd / "ui.htm"), testing::ReadFileBytes(cwd / "si.htm"));
  const CliRun binary = RunZelvane(cwd, {"convert", "binary.txt", "b.htm"});
  EXPECT_EQ(binary.status, 0);
  EXPECT_EQ(binary.err.rfind(
                "warning: binary.txt is not valid Shift-JIS (first bad byte at offset 3)", 0),
            0u)
      << binary.err;
  EXPECT_TRUE(testing::PathExists(cwd / "b.htm"));
}

// Whatever the detection chose other than the design's Shift-JIS and notation is said, once,
// with the options that read the text otherwise; what the options chose is not.
TEST(CommandLine, NotesWhatTheDetectionChoseOverTheDesignsReading) {
  // With no options, a plain Shift-JIS text gets no note. A UTF-8 text, or a notation the
  // detection found, gets one line naming the option that reads it otherwise. An option that fixes
  // the encoding or the notation removes that part of the note.
  testing::TempFolder cwd;
  const std::string aozora =
      "note: a.txt: read in Aozora Bunko's notation (--notation zelvane to "
      "read it otherwise)\n";
  const std::string utf8 =
      "note: a.txt: read as UTF-8 (--encoding shift-jis to read it otherwise)\n";
  const struct {
    std::string bytes;
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {Sjis("本文"), {}, ""},
      {Sjis("彼は《魔王》と呼ばれた。"), {}, ""},
      {Sjis("猫《ねこ》"), {}, aozora},
      {"本文", {}, utf8},
      {"彼は《魔王》と呼ばれた。", {}, utf8},
      {"猫《ねこ》",
       {},
       "note: a.txt: read as UTF-8 in Aozora Bunko's notation (--encoding shift-jis --notation "
       "zelvane to read it otherwise)\n"},
      {"猫《ねこ》", {"--encoding", "utf-8"}, aozora},
      {"猫《ねこ》", {"--notation", "aozora"}, utf8},
      {"猫《ねこ》", {"--encoding", "utf-8", "--notation", "aozora"}, ""},
      {Sjis("一\n[newpage]\n二"),
       {},
       "note: a.txt: read in pixiv's notation (--notation zelvane to read it otherwise)\n"},
      {Sjis("《《霧》》"),
       {},
       "note: a.txt: read in Kakuyomu's notation (--notation zelvane to read it otherwise)\n"},
      {Sjis("猫(ねこ)"), {"--notation", "narou"}, ""},
      {std::string("\xFF\xFE"
                   "a\0",
                   4),
       {},
       "note: a.txt: read as UTF-16LE (--encoding shift-jis to read it otherwise)\n"},
  };
  for (const auto& c : cases) {
    testing::WriteFileBytes(cwd / "a.txt", c.bytes);
    // import reports the same notes as convert. Only convert is run a second time with -q, which
    // must then leave standard error empty.
    for (const std::string command : {"convert", "import"}) {
      std::vector<std::string> arguments = {command, "a.txt",
                                            command == "import" ? "w.txt" : "w.htm"};
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      const CliRun run = RunZelvane(cwd, arguments);
      EXPECT_EQ(run.status, 0) << command << " " << c.bytes;
      EXPECT_EQ(run.err, c.err) << command << " " << c.bytes;
      // Quiet, a conversion says nothing of it.
      if (command == "convert") {
        arguments.push_back("-q");
        EXPECT_EQ(RunZelvane(cwd, arguments).err, "") << c.bytes;
      }
    }
  }
}

TEST(CommandLine, ManyWarningsOfAKindAreSummedUp) {
  testing::TempFolder cwd;
  // Thirty identical lines give thirty readings too long for their base. By default the first five
  // are listed and the other 30 − 5 = 25 are summed up in one warning.
  std::string text;
  for (int i = 0; i < 30; ++i) text += "(承:うけたまわる)\r\n";
  testing::WriteFileBytes(cwd / "a.txt", Sjis(text));
  const auto count = [](const std::string& err, const std::string& piece) {
    std::size_t found = 0;
    // Unlike Occurrences, this count steps on one byte, so overlapping matches would count too.
    for (std::size_t at = err.find(piece); at != std::string::npos; at = err.find(piece, at + 1)) {
      ++found;
    }
    return found;
  };
  const CliRun summed = RunZelvane(cwd, {"convert", "a.txt", "w.htm"});
  EXPECT_EQ(summed.status, 0);
  EXPECT_EQ(count(summed.err, "is too long to stand beside its base"), 5u) << summed.err;
  EXPECT_NE(summed.err.find("warning: a.txt: 25 more readings too long for the classic editions; "
                            "they show them as text (--warnings=all lists them)\n"),
            std::string::npos)
      << summed.err;
  const CliRun all = RunZelvane(cwd, {"convert", "a.txt", "w.htm", "--warnings=all"});
  EXPECT_EQ(count(all.err, "is too long to stand beside its base"), 30u) << all.err;
  EXPECT_EQ(all.err.find("more readings"), std::string::npos);
  // A --warnings value other than summary or all is a usage error with status 2.
  EXPECT_EQ(RunZelvane(cwd, {"convert", "a.txt", "w.htm", "--warnings=some"}).status, 2);
}

TEST(CommandLine, WarnsAboutChoicesThatDoNothingAndStillConverts) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "a.txt", Sjis("本文"));
  // Each case's warnings are all of standard error. The exit status is still 0, and the page is
  // still written.
  const struct {
    std::vector<std::string> options;
    std::string warnings;  // all of standard error
  } cases[] = {
      {{"--opera-no-ruby"}, "warning: --opera-no-ruby does nothing without --ie or --nn\n"},
      {{"--opera-no-ruby", "--ie"}, ""},
      {{"--opera-no-ruby", "--nn"}, ""},
      {{"--set", "BgColor=#GGHHII"},
       "warning: BgColor=#GGHHII is neither #RRGGBB (six hexadecimal digits) nor a colour name; "
       "browsers will show some other colour\n"},
      {{"--set", "MainTitle.Color=#12 456", "--set", "ALinkColor=#abcdeF"},
       "warning: MainTitle.Color=#12 456 is neither #RRGGBB (six hexadecimal digits) nor a "
       "colour name; browsers will show some other colour\n"},
      {{"--set", "TextColor=#00ff00"}, ""},
      {{"--encoding", "shift-jis", "--notation", "zelvane"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"convert", "a.txt", "w.htm"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // The old page is removed first, so PathExists proves that this run wrote it.
    std::filesystem::remove(cwd / "w.htm");
    const CliRun run = RunZelvane(cwd, arguments);
    EXPECT_EQ(run.status, 0) << c.options.back();
    EXPECT_EQ(run.err, c.warnings);
    EXPECT_TRUE(testing::PathExists(cwd / "w.htm"));
  }
}

TEST(CommandLine, PageSplitWritesTheEditionAndSaysWhatItWrote) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "ok.txt", Sjis("(漢字:かんじ)の本\r\n"));
  testing::TempFolder tools;
  WriteToolImages(tools.path());
  // Page splitting with page window images copies the images from --tool-folder. The "wrote" lines
  // list, in order, the dispatch page, the frame page, the edition folder, the standard and page
  // files, and the tool folder.
  const CliRun run = RunZelvane(
      cwd, {"convert", "ok.txt", "o.htm", "--ie", "--nn", "--set", "PageBreak=1", "--set",
            "PageWindow=1", "--set", "PageWindowImages=1", "--tool-folder", tools.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string& at = cwd.path();
  EXPECT_EQ(run.out,
            "標準ファイル出力終了\nブラウザ別ファイル出力終了\n"
            "wrote " +
                at + "o.htm\nwrote " + at + "of.htm\nwrote " + at +
                "o/\n"
                "wrote " +
                at + "os.htm\nwrote " + at + "op.htm\nwrote " + at + "tool/\n");
  for (const char* name : {"o/o1.htm", "o/os1.htm", "o/oi1.htm", "o/on1.htm", "o/shead.js",
                           "o/nncssh.js", "tool/close.gif"}) {
    EXPECT_TRUE(testing::PathExists(cwd / name)) << name;
  }
  // end.gif holds the bytes WriteToolImages gave it, so it was copied from the folder named and
  // not found elsewhere.
  EXPECT_EQ(testing::ReadFileBytes(cwd / "tool/end.gif"), "GIF89aend.gif");
}

// The images are found beside the program, as built in any build folder (the build copies them
// there) and as installed (bin/ beside share/zelvane/toolm/), from a folder without toolm/; a
// folder named with --tool-folder comes before them.
TEST(CommandLine, PageSplitFindsTheImagesBesideTheProgramFromAnyFolder) {
  testing::TempFolder places;
  // In the named folder, top.gif is overwritten with "named", so the copied bytes show whether
  // --tool-folder won over the images beside the program.
  WriteToolImages(places / "named");
  testing::WriteFileBytes(places / "named/top.gif", "named");
  const struct {
    std::string program;
    std::string images;
    std::vector<std::string> options;
    std::string top;  // the bytes of the copied top.gif
  } cases[] = {
      {"anywhere/zelvane", "anywhere/toolm", {}, "GIF89atop.gif"},
      {"prefix/bin/zelvane", "prefix/share/zelvane/toolm", {}, "GIF89atop.gif"},
      {"built/zelvane", "built/toolm", {"--tool-folder", places / "named"}, "named"},
  };
  for (const auto& c : cases) {
    std::filesystem::create_directories(std::filesystem::path(places / c.program).parent_path());
    std::error_code linked;
    // The error_code overload keeps a failed hard link from throwing, for example across file
    // systems. A copy is made in its place.
    std::filesystem::create_hard_link(ZELVANE_CLI_PATH, places / c.program, linked);
    if (linked) std::filesystem::copy_file(ZELVANE_CLI_PATH, places / c.program);
    WriteToolImages(places / c.images);

    testing::TempFolder cwd;
    testing::WriteFileBytes(cwd / "a.txt", Sjis("本文"));
    std::vector<std::string> arguments = {
        "convert",     "a.txt", "a.htm",        "-q",    "--set",
        "PageBreak=1", "--set", "PageWindow=1", "--set", "PageWindowImages=1"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CliRun run = RunProgram(places / c.program, cwd, arguments);
    EXPECT_EQ(run.status, 0) << c.program << ": " << run.err;
    EXPECT_EQ(testing::ReadFileBytes(cwd / "tool/top.gif"), c.top) << c.program;
  }
}

TEST(CommandLine, BrowserFilesComeWithADispatchPageUnderTheOutputName) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "novel.txt", Sjis("(漢字:かんじ)の本\r\n"));
  // Asking for --ie and --nn writes a dispatch page under the output name, which sends the browser
  // to noveli.htm. The standard edition moves to novels.htm and still holds the text.
  const CliRun run =
      RunZelvane(cwd, {"convert", "novel.txt", "novel.htm", "--ie", "--nn", "--horizontal"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "標準ファイル出力終了\nブラウザ別ファイル出力終了\n横書きファイル出力終了\n"
            "wrote " +
                cwd.path() + "novel.htm\nwrote " + cwd.path() +
                "novels.htm\n"
                "wrote " +
                cwd.path() + "noveli.htm\nwrote " + cwd.path() +
                "noveln.htm\n"
                "wrote " +
                cwd.path() + "novely.htm\n");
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
  // 100u << 20 is 104,857,600 bytes. The input is built to at least that size, and the memory is
  // freed before the program runs alongside the test. The output must come out larger than that.
  text.reserve(100u << 20);
  while (text.size() < (100u << 20)) text += line;
  testing::WriteFileBytes(cwd / "big.txt", text);
  text.clear();
  text.shrink_to_fit();
  const CliRun run = RunZelvane(cwd, {"convert", "big.txt", "big.htm", "-q"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_GT(std::filesystem::file_size(cwd / "big.htm"), 100u << 20);
}

// ---- Batches -----------------------------------------------------------------------------------

// Each output of a batch has the bytes of the same input converted alone into the same name,
// whatever the editions, the number at once or the settings.
TEST(CommandLineBatch, EachOutputIsTheSameAsConvertingItAlone) {
  testing::TempFolder tools;
  WriteToolImages(tools.path());
  // These option sets cover the default editions, several editions with a title and setting, -j 1,
  // and a page-split run with -j 3.
  const std::vector<std::vector<std::string>> option_sets = {
      {},
      {"--ie", "--nn", "--horizontal", "--title", "題名", "--set", "LinesPerPage=5"},
      {"--ie", "--opera-no-ruby", "-j", "1"},
      {"--ie", "--nn", "--set", "PageBreak=1", "--set", "PageWindow=1", "--set",
       "PageWindowImages=1", "--set", "PageNumbers=1", "--tool-folder", tools.path(), "-j", "3"},
  };
  for (const auto& options : option_sets) {
    testing::TempFolder cwd;
    std::filesystem::create_directory(cwd / "texts");
    const std::vector<std::string> inputs = {"texts/first.txt", "texts/second", "third.txt",
                                             "texts/ノベル.txt"};
    for (const std::string& input : inputs) {
      // An input named without .txt is written with .txt added, as the program reads it.
      const std::string name = input.ends_with(".txt") ? input : input + ".txt";
      testing::WriteFileBytes(
          cwd / name, Sjis("(漢字:かんじ)の" + name + "\r\n" + testing::Repeat("本文。", 80)));
    }
    std::vector<std::string> batch = {"convert"};
    batch.insert(batch.end(), inputs.begin(), inputs.end());
    batch.insert(batch.end(), {"--out-dir", "out", "-q"});
    batch.insert(batch.end(), options.begin(), options.end());
    const CliRun run = RunZelvane(cwd, batch);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The batch's folder is moved aside so the single conversions can write into a fresh out and
    // the two trees can be compared.
    std::filesystem::rename(cwd / "out", cwd / "batch");

    std::filesystem::create_directory(cwd / "out");
    for (const std::string& input : inputs) {
      // The stem drops the folder and extension, so "texts/second" and "texts/ノベル.txt" become
      // "second" and "ノベル", the names the batch writes.
      const std::string base = std::filesystem::path(input).stem().string();
      std::vector<std::string> alone = {"convert", input, "out/" + base + ".htm", "-q"};
      for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] == "-j") {
          // -j and the number after it belong to batches only, so both are skipped for a single
          // conversion.
          ++i;  // a batch's own option
        } else {
          alone.push_back(options[i]);
        }
      }
      const CliRun single = RunZelvane(cwd, alone);
      ASSERT_EQ(single.status, 0) << single.err;
    }
    ExpectSameTree(cwd / "out", cwd / "batch");
  }
}

TEST(CommandLineBatch, AFailedInputDoesNotStopTheOthersAndTheEndListsEveryFailure) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "first.txt", Sjis("一"));
  testing::WriteFileBytes(cwd / "empty.txt", "");
  testing::WriteFileBytes(cwd / "last.txt", Sjis("終"));
  // 100 kana at two bytes each plus ".txt" make 204 Shift-JIS bytes, over the limit of 200.
  const std::string long_name = testing::Repeat("あ", 100) + ".txt";  // 204 Shift-JIS bytes
  const CliRun run = RunZelvane(cwd, {"convert", "first.txt", "missing.txt", "empty.txt", long_name,
                                      "notes.doc", "last.txt", "--out-dir", "out", "-j", "2"});
  EXPECT_EQ(run.status, 1);
  // Four of the six inputs fail. Even with -j 2, the summary lists them in argument order, each
  // with the message it would get alone. The name that is too long shows its usage error line.
  const std::string summary =
      "zelvane: 4 of 6 inputs failed\n"
      "failed: missing.txt\n"
      "入力ファイルが開けません\n入力ファイル名：missing.txt\nreason: No such file or directory\n"
      "failed: empty.txt\n"
      "入力ファイルが空です\n入力ファイル名：empty.txt\n"
      "failed: " +
      long_name +
      "\n"
      "zelvane: error: INPUT is 204 Shift-JIS bytes; at most 200 are allowed: " +
      long_name +
      "\n"
      "failed: notes.doc\n"
      "入力ファイルがテキストでありません\n"
      "reason: the input must end in .txt (or have no extension: .txt is added)\n";
  EXPECT_EQ(run.err, summary);
  for (const char* name : {"first", "last"}) {
    EXPECT_NE(run.out.find("wrote " + cwd.path() + "out/" + name + ".htm\n"), std::string::npos)
        << run.out;
    EXPECT_TRUE(testing::PathExists(cwd / ("out/" + std::string(name) + ".htm")));
  }
  // Only the two inputs that succeeded report a finished standard file.
  EXPECT_EQ(Occurrences(run.out, "標準ファイル出力終了\n"), 2u) << run.out;
  EXPECT_FALSE(testing::PathExists(cwd / "out/missing.htm"));

  // A batch without failures ends without a summary.
  const CliRun fine = RunZelvane(cwd, {"convert", "first.txt", "last.txt", "--out-dir", "out2"});
  EXPECT_EQ(fine.status, 0);
  EXPECT_EQ(fine.err, "");
}

// Each clash exits 2 before anything is converted, so no out folder exists.
TEST(CommandLineBatch, InputsThatWouldWriteTheSameFileAreRefusedBeforeAnyIsConverted) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;  // empty: no clash
  } cases[] = {
      {{"a.txt", "sub/a.txt"}, "a.txt and sub/a.txt would both write out/a.htm"},
      {{"a.txt", "a.txt"}, "a.txt and a.txt would both write out/a.htm"},
      {{"a", "sub/a.txt"}, "a and sub/a.txt would both write out/a.htm"},
      {{"x.txt", "xs.txt", "--ie"}, "x.txt and xs.txt would both write out/xs.htm"},
      {{"xy.txt", "x.txt", "--horizontal"}, "xy.txt and x.txt would both write out/xy.htm"},
      {{"x.txt", "xf.txt", "--set", "PageBreak=1"}, "x.txt and xf.txt would both write out/xf.htm"},
      {{"x.txt", "xs.txt"}, ""},
      {{"x.txt", "xi.txt", "--nn"}, ""},
  };
  for (const auto& c : cases) {
    testing::TempFolder cwd;
    std::filesystem::create_directory(cwd / "sub");
    for (const char* name :
         {"a.txt", "sub/a.txt", "x.txt", "xs.txt", "xy.txt", "xf.txt", "xi.txt"}) {
      testing::WriteFileBytes(cwd / name, Sjis("本文"));
    }
    std::vector<std::string> arguments = {"convert", "--out-dir", "out", "-q"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CliRun run = RunZelvane(cwd, arguments);
    if (c.error.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 2) << c.error;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "zelvane: error: " + c.error + "\n");
    EXPECT_FALSE(testing::PathExists(cwd / "out")) << c.error;
  }
}

TEST(CommandLineBatch, ProgressIsOneLineRedrawnOnATerminalOnly) {
  // A chroot without /dev/pts has no pseudo-terminal to draw on.
  if (const int probe = ::posix_openpt(O_RDWR | O_NOCTTY); probe < 0) {
    GTEST_SKIP() << "no pseudo-terminals here";
  } else {
    ::close(probe);
  }
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "one.txt", Sjis("一"));
  testing::WriteFileBytes(cwd / "two.txt", Sjis("二"));
  const std::vector<std::string> batch = {"convert", "one.txt", "two.txt", "--out-dir",
                                          "out",     "-j",      "1"};
  const CliRun shown = RunProgram(ZELVANE_CLI_PATH, cwd, batch, true);
  EXPECT_EQ(shown.status, 0);
  // Each redraw starts with '\r' and ends with ESC [K, which clears the rest of the line. So the
  // progress shows the count done, a rate and the file being converted, all on one line.
  for (const char* piece : {"\r0 of 2 done, ", "MB/s: one.txt\x1b[K", "\r1 of 2 done, ",
                            "MB/s: two.txt\x1b[K", "\r2 of 2 done, "}) {
    EXPECT_NE(shown.err.find(piece), std::string::npos) << piece << " in " << shown.err;
  }
  EXPECT_EQ(shown.err.find('\n'), std::string::npos) << "one line only: " << shown.err;
  // At the end the line is cleared, so the terminal is left as it was found.
  EXPECT_TRUE(shown.err.ends_with("\r\x1b[K")) << "taken away at the end: " << shown.err;

  std::vector<std::string> quiet = batch;
  quiet.push_back("-q");
  // -q suppresses the progress even on a terminal, and standard error going to a file never gets
  // it.
  EXPECT_EQ(RunProgram(ZELVANE_CLI_PATH, cwd, quiet, true).err, "");
  EXPECT_EQ(RunZelvane(cwd, batch).err, "");  // standard error is a file
}

// ---- Settings ----------------------------------------------------------------------------------

TEST(CommandLineSettings, WriteShowAndConvertWithThem) {
  testing::TempFolder cwd;
  // settings write takes --set values on top of the built-in defaults. The file it writes is
  // expected to be exactly 4876 bytes.
  const CliRun write = RunZelvane(cwd, {"settings", "write", "mine.ini", "--set", "LinesPerPage=20",
                                        "--set", "MainTitle.Text=題名"});
  ASSERT_EQ(write.status, 0) << write.err;
  EXPECT_EQ(std::filesystem::file_size(cwd / "mine.ini"), 4876u);
  const CliRun show = RunZelvane(cwd, {"settings", "show", "mine.ini"});
  EXPECT_EQ(show.status, 0);
  EXPECT_EQ(show.err, "");
  EXPECT_NE(show.out.find("\nLinesPerPage=20\n"), std::string::npos) << show.out;
  // MainTitle.Text must be the very first line that show prints.
  EXPECT_EQ(show.out.rfind("MainTitle.Text=題名\n", 0), 0u) << show.out;

  testing::WriteFileBytes(cwd / "a.txt", Sjis("本文"));
  const CliRun named = RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--settings", "mine.ini"});
  ASSERT_EQ(named.status, 0);
  // Settings named with --settings produce no note. Only a zelvane.ini found in the working folder
  // does.
  EXPECT_EQ(named.err, "");  // named settings need no note
  EXPECT_NE(testing::ReadFileBytes(cwd / "a.htm").find(Sjis("題名")), std::string::npos);

  // Without --settings, zelvane.ini in the working directory is read, with a note; --set goes on
  // top.
  std::filesystem::rename(cwd / "mine.ini", cwd / "zelvane.ini");
  const CliRun found = RunZelvane(cwd, {"convert", "a.txt", "b.htm", "--set", "MainTitle.Text=別"});
  ASSERT_EQ(found.status, 0);
  EXPECT_EQ(found.err, "note: using the settings in ./zelvane.ini\n");
  const std::string page = testing::ReadFileBytes(cwd / "b.htm");
  EXPECT_NE(page.find(Sjis("別")), std::string::npos);
  EXPECT_EQ(page.find(Sjis("題名")), std::string::npos);
  // A batch notes it once.
  testing::WriteFileBytes(cwd / "c.txt", Sjis("本文"));
  // A batch reads zelvane.ini once and says so once, and -q silences even that.
  const CliRun batch = RunZelvane(cwd, {"convert", "a.txt", "c.txt", "--out-dir", "out"});
  EXPECT_EQ(batch.status, 0);
  EXPECT_EQ(batch.err, "note: using the settings in ./zelvane.ini\n");
  EXPECT_EQ(RunZelvane(cwd, {"convert", "a.txt", "c.txt", "--out-dir", "out", "-q"}).err, "");
}

TEST(CommandLineSettings, ShowWithoutFileSaysWhereTheSettingsCameFrom) {
  testing::TempFolder cwd;
  const CliRun defaults = RunZelvane(cwd, {"settings", "show"});
  EXPECT_EQ(defaults.status, 0);
  EXPECT_EQ(defaults.err, "note: no ./zelvane.ini here: these are the built-in defaults\n");
  EXPECT_NE(defaults.out.find("\nLinesPerPage=15\n"), std::string::npos);

  ASSERT_EQ(RunZelvane(cwd, {"settings", "write", "zelvane.ini", "--set", "LinesPerPage=9"}).status,
            0);
  const CliRun here = RunZelvane(cwd, {"settings", "show"});
  EXPECT_EQ(here.status, 0);
  EXPECT_EQ(here.err, "note: using the settings in ./zelvane.ini\n");
  EXPECT_NE(here.out.find("\nLinesPerPage=9\n"), std::string::npos);
  // Showing zelvane.ini by name prints the same settings as showing it without a name.
  EXPECT_EQ(RunZelvane(cwd, {"settings", "show", "zelvane.ini"}).out, here.out);
}

// What "settings show" prints reads back unchanged: as a settings text for a conversion, and
// written into a settings file with the same bytes.
TEST(CommandLineSettings, SettingsTextReadsBackWhatShowPrints) {
  testing::TempFolder cwd;
  // The value " a = b " has spaces and an '=' inside it. It must survive the round trip through
  // show, and so must the Japanese title and link text.
  ASSERT_EQ(RunZelvane(
                cwd, {"settings", "write", "mine.ini", "--set", "LinesPerPage=20", "--set",
                      "MainTitle.Text=灯台守の手紙", "--set", "BgColor=#FFFFEE", "--set",
                      "Link1.Text= a = b ", "--set", "PageBreak=1", "--set", "TopLinkText=先頭―へ"})
                .status,
            0);
  const CliRun show = RunZelvane(cwd, {"settings", "show", "mine.ini"});
  ASSERT_EQ(show.status, 0);
  testing::WriteFileBytes(cwd / "shown.txt", show.out);

  // "@shown.txt" reads the settings text from that file. Writing it back must give a file
  // identical to mine.ini, both from the file and from the same text given inline.
  const CliRun copy =
      RunZelvane(cwd, {"settings", "write", "copy.ini", "--from-text", "@shown.txt"});
  ASSERT_EQ(copy.status, 0) << copy.err;
  EXPECT_EQ(testing::ReadFileBytes(cwd / "copy.ini"), testing::ReadFileBytes(cwd / "mine.ini"));
  EXPECT_EQ(RunZelvane(cwd, {"settings", "show", "copy.ini"}).out, show.out);
  const CliRun inline_copy =
      RunZelvane(cwd, {"settings", "write", "inline.ini", "--from-text", show.out});
  ASSERT_EQ(inline_copy.status, 0) << inline_copy.err;
  EXPECT_EQ(testing::ReadFileBytes(cwd / "inline.ini"), testing::ReadFileBytes(cwd / "mine.ini"));

  testing::WriteFileBytes(cwd / "a.txt", Sjis("(漢字:かんじ)の本文\r\n"));
  ASSERT_EQ(RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--settings", "mine.ini"}).status, 0);
  const std::string from_file = testing::ReadFileBytes(cwd / "a.htm");
  ASSERT_EQ(RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--settings-text", "@shown.txt"}).status,
            0);
  // Converting with the shown text must give the same page as converting with the file it came
  // from.
  EXPECT_EQ(testing::DescribeDifference(from_file, testing::ReadFileBytes(cwd / "a.htm")), "");

  // Comments, blank lines and --set on top of an inline text.
  const CliRun lines = RunZelvane(
      cwd, {"settings", "write", "lines.ini", "--from-text",
            "# wide\r\n\r\nLinesPerPage=25\nMainTitle.Text=題\n", "--set", "CharsPerLine=12"});
  ASSERT_EQ(lines.status, 0) << lines.err;
  const std::string shown = RunZelvane(cwd, {"settings", "show", "lines.ini"}).out;
  for (const char* line : {"\nLinesPerPage=25\n", "\nCharsPerLine=12\n", "MainTitle.Text=題\n"}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line;
  }
}

TEST(CommandLineSettings, ValuesThatWillNotReadBackAreNamedWhenShown) {
  testing::TempFolder cwd;
  // A line break inside a value is stored without complaint, but show warns that the value will
  // not read back as it is.
  ASSERT_EQ(
      RunZelvane(cwd, {"settings", "write", "x.ini", "--set", "MainTitle.Text=一行\n二行"}).status,
      0);
  const CliRun show = RunZelvane(cwd, {"settings", "show", "x.ini"});
  EXPECT_EQ(show.status, 0);
  EXPECT_EQ(show.err,
            "warning: MainTitle.Text holds a line break or bytes Shift-JIS does not "
            "define; its line will not read back as it is\n");
}

TEST(CommandLineSettings, BadSettingsAreErrorsNamingTheFileOrField) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "a.txt", "abc");
  // A value out of range or an unknown field is a usage error, status 2, and no page is written.
  const CliRun range = RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--set", "LinesPerPage=31"});
  EXPECT_EQ(range.status, 2);
  EXPECT_NE(range.err.find("LinesPerPage"), std::string::npos);
  EXPECT_NE(range.err.find("1..30"), std::string::npos) << range.err;
  EXPECT_EQ(RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--set", "NoSuchField=1"}).status, 2);
  EXPECT_FALSE(testing::PathExists(cwd / "a.htm"));

  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } unreadable[] = {
      {{"settings", "show", "missing.ini"},
       "zelvane: settings file missing.ini: cannot open the settings file\n"
       "reason: No such file or directory\n"},
      {{"convert", "a.txt", "a.htm", "--settings", "missing.ini"},
       "zelvane: settings file missing.ini: cannot open the settings file\n"
       "reason: No such file or directory\n"},
      {{"convert", "a.txt", "a.htm", "--settings-text", "@missing.txt"},
       "zelvane: --settings-text: cannot read missing.txt\nreason: No such file or directory\n"},
      {{"settings", "write", "x.ini", "--from-text", "@missing.txt"},
       "zelvane: --from-text: cannot read missing.txt\nreason: No such file or directory\n"},
      {{"settings", "write", "no/such/x.ini"},
       "zelvane: no/such/x.ini: cannot create the settings file\n"
       "reason: No such file or directory\n"},
  };
  // A settings file or text that cannot be opened or created exits 1 with its reason, and nothing
  // is converted.
  for (const auto& c : unreadable) {
    const CliRun run = RunZelvane(cwd, c.arguments);
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_FALSE(testing::PathExists(cwd / "a.htm"));

  // A zelvane.ini too short to read stops the conversion with status 1 and names the file.
  testing::WriteFileBytes(cwd / "zelvane.ini", "short");
  const CliRun broken = RunZelvane(cwd, {"convert", "a.txt", "a.htm"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("zelvane.ini"), std::string::npos) << broken.err;
  EXPECT_FALSE(testing::PathExists(cwd / "a.htm"));

  // 13 would be stored as a CR, which reading drops: refused, nothing written.
  const CliRun unstorable =
      RunZelvane(cwd, {"settings", "write", "x.ini", "--set", "CharsPerLine=13"});
  EXPECT_EQ(unstorable.status, 1);
  EXPECT_NE(unstorable.err.find("CharsPerLine"), std::string::npos) << unstorable.err;
  EXPECT_FALSE(testing::PathExists(cwd / "x.ini"));
}

TEST(CommandLineSettings, PageSplitFindsTheImagesInToolmHereAndNamesAMissingOne) {
  testing::TempFolder cwd;
  testing::WriteFileBytes(cwd / "a.txt", "abc");
  // A toolm folder in the working folder holds only two of the six images. The first missing one,
  // end.gif, is named with its reason.
  std::filesystem::create_directory(cwd / "toolm");
  for (const char* image : {"back.gif", "next.gif"})
    testing::WriteFileBytes(cwd / (std::string("toolm/") + image), "GIF");
  const CliRun run =
      RunZelvane(cwd, {"convert", "a.txt", "a.htm", "--modern", "--epub", "--set", "PageBreak=1",
                       "--set", "PageWindow=1", "--set", "PageWindowImages=1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Gifファイルコピーエラー\nファイル名：" + cwd.path() +
                         "toolm/end.gif\nreason: No such file or directory\n");
  // Nothing was written: no image, no page, no other edition (the dot files hold what the
  // program printed).
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(cwd.path())) {
    const std::string name = entry.path().filename().string();
    // Dot files are skipped because RunProgram writes .stdout and .stderr into this folder. Only
    // the input and toolm may remain.
    if (name.front() != '.') left.insert(name);
  }
  EXPECT_EQ(left, (std::set<std::string>{"a.txt", "toolm"}));
}

}  // namespace
}  // namespace zelvane
