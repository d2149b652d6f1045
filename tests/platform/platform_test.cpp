#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/encoding.h"
#include "platform/failure.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/streams.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

TEST(TextStreams, WriteLineFeedsAsCrLfAndReadDroppingCrUpToEof) {
  testing::TempFolder folder;
  OutputStream out;
  ASSERT_TRUE(out.Open(folder / "a.txt", StreamMode::kText));
  out.Write("a\nb");
  out.WriteByte('\n');
  out.WriteNumber(-120);
  out.WriteNumber(0);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(testing::ReadFileBytes(folder / "a.txt"), "a\r\nb\r\n-1200");

  testing::WriteFileBytes(folder / "b.txt", std::string("x\r\ny\rz\x1A"
                                                        "after",
                                                        11));
  InputStream in;
  ASSERT_TRUE(in.Open(folder / "b.txt", StreamMode::kText));
  std::string read;
  for (int c = in.Read(); c != kEndOfInput; c = in.Read()) read.push_back(static_cast<char>(c));
  EXPECT_EQ(read, "x\nyz");
  EXPECT_EQ(in.Read(), kEndOfInput);
}

TEST(RawStreams, ChangeNothing) {
  testing::TempFolder folder;
  const std::string bytes("a\r\n\x1A\n\0z", 7);
  OutputStream out;
  ASSERT_TRUE(out.Open(folder / "r.bin", StreamMode::kRaw));
  out.Write(bytes);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(testing::ReadFileBytes(folder / "r.bin"), bytes);
  InputStream in;
  ASSERT_TRUE(in.Open(folder / "r.bin", StreamMode::kRaw));
  std::string read;
  for (int c = in.Read(); c != kEndOfInput; c = in.Read()) read.push_back(static_cast<char>(c));
  EXPECT_EQ(read, bytes);
}

TEST(InputStream, PushBackAndSeekReadTheSameBytesAgainAcrossBufferRefills) {
  testing::TempFolder folder;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  testing::WriteFileBytes(folder / "big.txt", bytes);
  InputStream in;
  ASSERT_TRUE(in.Open(folder / "big.txt", StreamMode::kText));
  for (int i = 0; i < 1000; ++i) in.Read();
  const int c = in.Read();
  in.PushBack(c);
  const auto mark = in.Tell();
  EXPECT_EQ(mark, 1000u);
  EXPECT_EQ(in.Read(), c);
  for (int i = 0; i < 150000; ++i) in.Read();  // well past the first buffer
  in.Seek(mark);
  EXPECT_EQ(in.Read(), c);
  EXPECT_EQ(in.OffsetOfLastRead(), 1000u);
}

TEST(Streams, RefuseFoldersAndMissingFiles) {
  testing::TempFolder folder;
  InputStream in;
  EXPECT_FALSE(in.Open(folder.path(), StreamMode::kText));
  EXPECT_FALSE(in.Open(folder / "missing.txt", StreamMode::kText));
  OutputStream out;
  EXPECT_FALSE(out.Open(folder.path(), StreamMode::kText));
  EXPECT_FALSE(out.Open(folder / "no/such/dir.htm", StreamMode::kText));
}

TEST(Streams, RememberTheSystemsErrorCodeOfWhatFailed) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "plain", "not a folder");
  testing::WriteFileBytes(folder / "a.txt", "text");
  const struct {
    std::string name;
    int readError;   // of InputStream::Open
    int writeError;  // of OutputStream::Open
  } cases[] = {
      {folder / "a.txt", 0, 0},
      {folder / "missing.txt", ENOENT, 0},
      {folder.path(), EISDIR, EISDIR},
      {folder / "no/such/o.htm", ENOENT, ENOENT},
      {folder / "plain/o.htm", ENOTDIR, ENOTDIR},
      {folder / "a.txt" + std::string("\0b", 2), kNameNotConvertible, kNameNotConvertible},
  };
  for (const auto& c : cases) {
    InputStream in;
    EXPECT_EQ(in.Open(c.name, StreamMode::kRaw), c.readError == 0) << c.name;
    EXPECT_EQ(in.LastError(), c.readError) << c.name;
    OutputStream out;
    EXPECT_EQ(out.Open(c.name, StreamMode::kRaw), c.writeError == 0) << c.name;
    EXPECT_EQ(out.LastError(), c.writeError) << c.name;
  }
}

TEST(OutputStream, RemembersTheErrorOfAWriteThatFoundNoRoom) {
  if (!testing::PathExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  OutputStream out;
  ASSERT_TRUE(out.Open("/dev/full", StreamMode::kRaw));
  EXPECT_EQ(out.LastError(), 0);
  out.Write("bytes");
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(out.LastError(), ENOSPC);
  // A new file starts without the old failure.
  testing::TempFolder folder;
  ASSERT_TRUE(out.Open(folder / "b.txt", StreamMode::kRaw));
  EXPECT_EQ(out.LastError(), 0);
  EXPECT_TRUE(out.Close());
}

TEST(Files, TellTheSystemsErrorCodeOfAFailure) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "a.txt", "text");
  int error = 0;
  EXPECT_FALSE(RenameFile(folder / "missing.txt", folder / "b.txt", &error));
  EXPECT_EQ(error, ENOENT);
  error = 0;
  EXPECT_FALSE(MakeDirectory(folder / "a.txt", &error));
  EXPECT_EQ(error, EEXIST);
  error = 0;
  const auto write = [](OutputStream& out) { out.Write("x"); };
  EXPECT_EQ(ReplaceFileAtomically(folder / "no/such/s.ini", StreamMode::kText, write, &error),
            ReplaceResult::kCannotCreate);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(ErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(ErrorText(kNameNotConvertible), "the name is not valid Shift-JIS");
  EXPECT_TRUE(IsOutOfRoom(ENOSPC));
  EXPECT_FALSE(IsOutOfRoom(EACCES));
}

// Writes at offsets land where they were aimed; the file takes its name's place only on Commit,
// with the permissions of the file it replaces, and nothing is left beside it either way.
TEST(FileBeingReplaced, TakesTheNamesPlaceOnlyWhenCommitted) {
  const struct {
    const char* what;
    std::vector<std::pair<std::uint64_t, std::string>> writes;
    bool commit;
    std::string bytes;  // of the name after
  } cases[] = {
      {"in order", {{0, "head"}, {4, "body"}}, true, "headbody"},
      {"back over the start", {{0, "....data"}, {0, "HEAD"}}, true, "HEADdata"},
      {"past the end", {{0, "ab"}, {4, "ef"}}, true, std::string("ab\0\0ef", 6)},
      {"dropped", {{0, "new"}}, false, "old"},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    const std::string name = folder / "book.epub";
    testing::WriteFileBytes(name, "old");
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    {
      FileBeingReplaced file;
      ASSERT_TRUE(file.Create(name)) << c.what;
      for (const auto& [offset, bytes] : c.writes) EXPECT_TRUE(file.WriteAt(offset, bytes));
      if (c.commit) EXPECT_TRUE(file.Commit()) << c.what;
    }
    EXPECT_EQ(testing::ReadFileBytes(name), c.bytes) << c.what;
    struct stat status {};
    ASSERT_EQ(::stat(name.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << c.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << c.what;
  }
  FileBeingReplaced nowhere;
  testing::TempFolder folder;
  EXPECT_FALSE(nowhere.Create(folder / "no/such/book.epub"));
  EXPECT_EQ(nowhere.LastError(), ENOENT);
}

// The system would read such a name up to its NUL: another file.
TEST(Streams, RefuseNamesHoldingANulByte) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "a.txt", "text");
  for (const std::string& tail : {std::string("\0b", 2), std::string(1, '\0') + Sjis("ノ")}) {
    InputStream in;
    EXPECT_FALSE(in.Open(folder / "a.txt" + tail, StreamMode::kText));
    OutputStream out;
    EXPECT_FALSE(out.Open(folder / "a.txt" + tail, StreamMode::kText));
    EXPECT_FALSE(out.Open(folder / "b.txt" + tail, StreamMode::kText));
    EXPECT_FALSE(DeleteFile(folder / "a.txt" + tail));
  }
  EXPECT_EQ(testing::ReadFileBytes(folder / "a.txt"), "text");
  EXPECT_FALSE(testing::PathExists(folder / "b.txt"));
}

TEST(Streams, OpenShiftJisNamesAsUtf8OnDisk) {
  testing::TempFolder folder;
  OutputStream out;
  ASSERT_TRUE(out.Open(folder.path() + Sjis("ノベル.htm"), StreamMode::kText));
  ASSERT_TRUE(out.Close());
  EXPECT_TRUE(testing::PathExists(folder / "ノベル.htm"));
}

TEST(OutputStream, WritesOverAnEarlierFileAndCutsItToTheNewLength) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "a.htm", std::string(100000, 'x'));
  OutputStream out;
  ASSERT_TRUE(out.Open(folder / "a.htm", StreamMode::kText));
  out.Write("short\n");
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(testing::ReadFileBytes(folder / "a.htm"), "short\r\n");

  // A longer file than the one before keeps every new byte.
  const std::string longer(200000, 'y');
  ASSERT_TRUE(out.Open(folder / "a.htm", StreamMode::kRaw));
  out.Write(longer);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(testing::ReadFileBytes(folder / "a.htm"), longer);
}

TEST(OutputStream, TakesBytesPutTogetherInItsBuffer) {
  for (const StreamMode mode : {StreamMode::kText, StreamMode::kRaw}) {
    OutputStream out;
    out.OpenMemory(mode);
    out.Write("a\n");
    // The writer of reserved room writes its line feeds as they are to go out.
    char* to = out.Reserve(4);
    ASSERT_NE(to, nullptr);
    std::memcpy(to, "b\r\nc", 4);
    out.Commit(to + 4);
    out.WriteWithoutLineFeeds("def");
    // Room for more than the buffer holds after its bytes so far: they go out first.
    for (int i = 0; i < 8; ++i) {
      to = out.Reserve(OutputStream::kLargestReserve);
      std::memset(to, 'z', 100);
      out.Commit(to + 100);
    }
    out.Close();
    const std::string first = mode == StreamMode::kText ? "a\r\n" : "a\n";
    EXPECT_EQ(out.Captured(), first + "b\r\ncdef" + std::string(800, 'z'));
  }
  OutputStream closed;
  EXPECT_EQ(closed.Reserve(16), nullptr);
  closed.WriteWithoutLineFeeds("ignored");
  closed.WriteNumber(5);
}

TEST(OutputStream, WritesARawBlockLargerThanItsBufferWhole) {
  std::string block;
  for (int i = 0; i < 300000; ++i) block.push_back(static_cast<char>(i * 7));
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  out.Write("<");
  out.Write(block);
  out.Write(">");
  out.Close();
  EXPECT_EQ(out.Captured(), "<" + block + ">");
}

TEST(Streams, OpenAsciiNamesAsTheyAre) {
  testing::TempFolder folder;
  OutputStream out;
  ASSERT_TRUE(out.Open(folder / "plain-name_1.htm", StreamMode::kRaw));
  out.Write("x");
  ASSERT_TRUE(out.Close());
  InputStream in;
  ASSERT_TRUE(in.Open(folder / "plain-name_1.htm", StreamMode::kRaw));
  EXPECT_EQ(in.Read(), 'x');
  // A name longer than any path is refused, not cut.
  EXPECT_FALSE(in.Open(folder / std::string(5000, 'a'), StreamMode::kRaw));
}

// What the modern edition and the book meet through their images is tested with them; here what
// they never meet: a FIFO that would hold the reading up, a cap, the spellings of a way out.
TEST(ReadFileInFolder, ReadsOnlyRegularFilesInsideTheFolderUpToTheCap) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "a.bin", "12345");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  const struct {
    std::string folder;
    const char* name;
    std::uint64_t most;
    FolderFileFault fault;
  } cases[] = {
      {folder.path(), "a.bin", 5, FolderFileFault::kNone},
      {folder.path(), "./a.bin", 5, FolderFileFault::kNone},
      {folder.path(), "a.bin", 4, FolderFileFault::kTooLarge},
      {folder.path(), "fifo", 5, FolderFileFault::kUnreadable},
      {folder.path(), "..\\a.bin", 5, FolderFileFault::kOutside},
      {folder.path(), "x/../a.bin", 5, FolderFileFault::kOutside},
      {folder.path(), "//a.bin", 5, FolderFileFault::kOutside},
      {folder.path(), "", 5, FolderFileFault::kOutside},
      {folder / "none/", "a.bin", 5, FolderFileFault::kMissing},
      {"", "a.bin", 5, FolderFileFault::kMissing},
  };
  for (const auto& c : cases) {
    const FolderFile file = ReadFileInFolder(c.folder, c.name, c.most);
    EXPECT_EQ(file.fault, c.fault) << c.folder << " " << c.name;
    EXPECT_EQ(file.bytes, c.fault == FolderFileFault::kNone ? "12345" : "") << c.name;
  }
}

TEST(ExpandFileName, JoinsAndNormalisesLexically) {
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"out.htm", "/w/d/out.htm"},
      {"../a/./b.htm", "/w/a/b.htm"},
      {"a//b\\c.htm", "/w/d/a/b/c.htm"},
      {"/abs/x.htm", "/abs/x.htm"},
      {"\\abs\\x.htm", "/abs/x.htm"},
      {"../../../../x", "/x"},
      {"dir/", "/w/d/dir/"},
      {"C:/x.htm", "/w/d/C:/x.htm"},
      {Sjis("ソ\\x"), "/w/d/" + Sjis("ソ") + "/x"},  // a second byte 0x5C is no separator
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpandFileName(c.name, "/w/d/"), c.expected) << c.name;
  }
}

TEST(Encoding, ConvertsCodePage932AndRefusesWhatItCannotHold) {
  EXPECT_EQ(Utf8ToSjis("―～－"), std::string("\x81\x5C\x81\x60\x81\x7C"));
  EXPECT_EQ(SjisToUtf8("\x82\xA0"), "あ");
  EXPECT_FALSE(Utf8ToSjis("😀").has_value());
  EXPECT_FALSE(SjisToUtf8("\x82").has_value());
  EXPECT_EQ(SjisToUtf8Lossy("a\xFF"), "a\\xFF");
}

TEST(Encoding, TellsUtf8FromShiftJis) {
  EXPECT_TRUE(LooksLikeUtf8("灯台の手紙"));
  EXPECT_FALSE(LooksLikeUtf8(Sjis("灯台の手紙")));
  EXPECT_FALSE(LooksLikeUtf8("plain ascii"));
}

TEST(Encoding, CountsUtf8SequencesAndBadBytes) {
  const struct {
    std::string bytes;
    std::size_t sequences, badBytes, firstBad;
  } cases[] = {
      {"灯台の手紙", 5, 0, 0},
      {"ab\xC0\xAF灯", 1, 2, 2},  // an overlong "/": C0 starts nothing
      {"灯\xE3\x81", 1, 0, 0},    // cut by the end: not counted
      {"\xE3\x81"
       "a灯",
       1, 2, 0},                      // cut by an ASCII byte
      {Sjis("灯台の手紙"), 2, 5, 0},  // Shift-JIS: mostly bad bytes, some pairs by chance
  };
  for (const auto& c : cases) {
    const Utf8Census census = CountUtf8(c.bytes);
    EXPECT_EQ(census.sequences, c.sequences) << c.bytes;
    EXPECT_EQ(census.badBytes, c.badBytes) << c.bytes;
    EXPECT_EQ(census.firstBad, c.firstBad) << c.bytes;
  }
}

}  // namespace
}  // namespace zelvane
