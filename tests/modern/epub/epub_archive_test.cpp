// The archive's entries read from files when it is written: slices of a file, in their order,
// and an archive that fails whole when a file no longer holds its slice.
#include "modern/epub/epub_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace zelvane {
namespace {

TEST(EpubArchive, EntriesFromSlicesOfFiles) {
  testing::TempFolder folder;
  const std::string spool = folder / "spool";
  const std::string other = folder / "other";
  testing::WriteFileBytes(spool, "firstsecond" + std::string(200000, 'x') + "last");
  testing::WriteFileBytes(other, "other");
  const struct {
    const char* name;
    std::string file;
    std::uint64_t offset;
    std::uint64_t length;
    std::string bytes;
  } slices[] = {
      {"a", spool, 0, 5, "first"},
      {"b", other, 0, 5, "other"},
      {"c", spool, 5, 6, "second"},
      {"empty", spool, 11, 0, ""},
      {"long", spool, 11, 200004, std::string(200000, 'x') + "last"},
  };
  const std::string book = folder / "book.epub";
  EpubArchive archive;
  ASSERT_TRUE(archive.Start(book, 0));
  ASSERT_TRUE(archive.AddStored("mimetype", "application/epub+zip"));
  for (const auto& slice : slices) {
    ASSERT_TRUE(archive.AddDeflatedFromFile(slice.name, slice.file, slice.offset, slice.length));
  }
  ASSERT_TRUE(archive.Close());

  const auto entries = ReadEpubArchive(book);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), std::size(slices) + 1);
  for (std::size_t i = 0; i < std::size(slices); ++i) {
    const EpubArchiveEntry& entry = (*entries)[i + 1];
    EXPECT_EQ(entry.name, slices[i].name);
    EXPECT_EQ(entry.bytes, slices[i].bytes) << entry.name;
    EXPECT_FALSE(entry.stored) << entry.name;
  }
}

TEST(EpubArchive, AFileThatNoLongerHoldsItsSliceFailsTheWholeArchive) {
  const struct {
    const char* what;
    std::uint64_t offset;
    std::uint64_t length;
    bool removed;
  } cases[] = {
      {"cut short", 2, 10, false},
      {"past its end", 40, 1, false},
      {"removed", 0, 3, true},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    const std::string spool = folder / "spool";
    const std::string book = folder / "book.epub";
    testing::WriteFileBytes(spool, "0123456789");
    testing::WriteFileBytes(book, "the earlier book");
    EpubArchive archive;
    ASSERT_TRUE(archive.Start(book, 0));
    ASSERT_TRUE(archive.AddDeflatedFromFile("whole", spool, 0, 10));
    ASSERT_TRUE(archive.AddDeflatedFromFile("slice", spool, c.offset, c.length));
    if (c.removed) std::filesystem::remove(spool);
    EXPECT_FALSE(archive.Close()) << c.what;
    EXPECT_EQ(testing::ReadFileBytes(book), "the earlier book") << c.what;
    // Nothing of the archive is left behind beside the book.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              c.removed ? 1 : 2)
        << c.what;
  }
}

}  // namespace
}  // namespace zelvane
