// The archive's entries read from files when it is written: slices of a file, in their order,
// and an archive that fails whole when a file no longer holds its slice; entries of every size,
// more than are deflated at once, each back in its place; the same entries, the same bytes; entries
// deflated ahead into a file, the same bytes as the archive deflating them.
#include "modern/epub/epub_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace zelvane {
namespace {

// Bytes that differ from entry to entry (seed) and compress as text does: an entry written in
// another's place shows.
std::string Text(std::size_t size, std::uint32_t seed) {
  std::string text(size, ' ');
  for (char& c : text) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>('a' + (seed >> 24) % 16);
  }
  return text;
}

struct Entry {
  std::string name;
  std::string bytes;
  bool fromFile;
};

// Writes entries (the mimetype first) into book, the file ones through one spool file.
bool WriteArchive(const std::string& book, const std::string& spool,
                  const std::vector<Entry>& entries) {
  std::string spooled;
  for (const Entry& entry : entries) {
    if (entry.fromFile) spooled += entry.bytes;
  }
  testing::WriteFileBytes(spool, spooled);
  EpubArchive archive;
  if (!archive.Start(book, 1700000000) || !archive.AddStored("mimetype", "application/epub+zip")) {
    return false;
  }
  std::uint64_t offset = 0;
  for (const Entry& entry : entries) {
    const bool added =
        entry.fromFile ? archive.AddDeflatedFromFile(entry.name, spool, offset, entry.bytes.size())
                       : archive.AddDeflated(entry.name, entry.bytes);
    if (!added) return false;
    if (entry.fromFile) offset += entry.bytes.size();
  }
  return archive.Close();
}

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

TEST(EpubArchive, EntriesOfEverySizeComeBackInTheirPlaces) {
  // Megabytes of parts, more than are held deflated at once, with entries too large to be held
  // among them (which libzip deflates itself), from memory and from the spool.
  std::vector<Entry> entries;
  const struct {
    std::size_t size;
    bool fromFile;
  } sizes[] = {{0, true},       {1, false},       {5000, true},    {300000, true},
               {600000, false}, {1500000, true},  {600000, true},  {190000, true},
               {0, false},      {1100000, false}, {1048576, true}, {1048577, true}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& size : sizes) {
      const auto number = static_cast<std::uint32_t>(entries.size());
      entries.push_back({"item/xhtml/p-" + std::to_string(number) + ".xhtml",
                         Text(size.size, number), size.fromFile});
    }
  }
  testing::TempFolder folder;
  const std::string book = folder / "book.epub";
  ASSERT_TRUE(WriteArchive(book, folder / "spool", entries));

  const auto read = ReadEpubArchive(book);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), entries.size() + 1);
  EXPECT_EQ((*read)[0].name, "mimetype");
  EXPECT_EQ((*read)[0].bytes, "application/epub+zip");
  EXPECT_TRUE((*read)[0].stored);
  EXPECT_EQ((*read)[0].extraFields, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const EpubArchiveEntry& entry = (*read)[i + 1];
    EXPECT_EQ(entry.name, entries[i].name);
    EXPECT_TRUE(entry.bytes == entries[i].bytes) << entry.name;
    EXPECT_FALSE(entry.stored) << entry.name;
  }
}

TEST(EpubArchive, TheSameEntriesGiveTheSameBytes) {
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < 40; ++i) {
    entries.push_back({"p-" + std::to_string(i), Text(100000 + 7919 * i, i), i % 3 != 0});
  }
  entries.push_back({"large", Text(1500000, 99), true});
  testing::TempFolder folder;
  ASSERT_TRUE(WriteArchive(folder / "first.epub", folder / "spool", entries));
  ASSERT_TRUE(WriteArchive(folder / "second.epub", folder / "spool", entries));
  EXPECT_TRUE(testing::ReadFileBytes(folder / "first.epub") ==
              testing::ReadFileBytes(folder / "second.epub"));
}

TEST(EpubArchive, AFileThatNoLongerHoldsItsSliceFailsTheWholeArchive) {
  const struct {
    const char* what;
    std::uint64_t offset;  // from the start of the last ten bytes
    std::uint64_t length;
    bool removed;
  } cases[] = {
      {"cut short", 2, 10, false},
      {"past its end", 40, 1, false},
      {"removed", 0, 3, true},
  };
  // Alone, and after megabytes of parts that are written before it is reached.
  for (const std::size_t partsBefore : {0, 12}) {
    for (const auto& c : cases) {
      testing::TempFolder folder;
      const std::string spool = folder / "spool";
      const std::string book = folder / "book.epub";
      constexpr std::size_t kPart = 300000;
      const std::uint64_t tail = partsBefore * kPart;
      testing::WriteFileBytes(spool, Text(tail, 1) + "0123456789");
      testing::WriteFileBytes(book, "the earlier book");
      EpubArchive archive;
      ASSERT_TRUE(archive.Start(book, 0));
      for (std::size_t i = 0; i < partsBefore; ++i) {
        ASSERT_TRUE(archive.AddDeflatedFromFile("p-" + std::to_string(i), spool, i * kPart, kPart));
      }
      ASSERT_TRUE(archive.AddDeflatedFromFile("whole", spool, tail, 10));
      ASSERT_TRUE(archive.AddDeflatedFromFile("slice", spool, tail + c.offset, c.length));
      if (c.removed) std::filesystem::remove(spool);
      EXPECT_FALSE(archive.Close()) << c.what << " after " << partsBefore;
      EXPECT_EQ(testing::ReadFileBytes(book), "the earlier book") << c.what;
      // Nothing of the archive is left behind beside the book.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                              std::filesystem::directory_iterator()),
                c.removed ? 1 : 2)
          << c.what << " after " << partsBefore;
    }
  }
}

TEST(EpubArchive, EntriesDeflatedAheadAreThoseTheArchiveDeflates) {
  // Sizes around what the archive holds deflated at once, and one it leaves to libzip; cut:
  // the file of the deflated entries loses its last bytes before the archive is closed.
  const std::vector<std::size_t> sizes = {0, 1, 70000, 250000, 1048576, 3000};
  for (const bool cut : {false, true}) {
    testing::TempFolder folder;
    std::vector<Entry> entries;
    std::string deflatedFile;
    struct Ahead {
      std::uint64_t offset, deflatedLength;
      std::uint32_t crc;
    };
    std::vector<Ahead> ahead;
    EpubDeflater deflater;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      entries.push_back(
          {"p-" + std::to_string(i), Text(sizes[i], static_cast<std::uint32_t>(i)), true});
      const auto deflated = deflater.Deflate(entries.back().bytes);
      ASSERT_TRUE(deflated.has_value());
      ahead.push_back({deflatedFile.size(), deflated->bytes.size(), deflated->crc});
      deflatedFile += deflated->bytes;
    }
    if (cut) deflatedFile.resize(deflatedFile.size() - 2);
    const std::string file = folder / "deflated";
    testing::WriteFileBytes(file, deflatedFile);
    const std::string book = folder / "ahead.epub";
    EpubArchive archive;
    ASSERT_TRUE(archive.Start(book, 1700000000));
    ASSERT_TRUE(archive.AddStored("mimetype", "application/epub+zip"));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      ASSERT_TRUE(archive.AddDeflatedAheadFromFile(entries[i].name, file, ahead[i].offset,
                                                   ahead[i].deflatedLength, entries[i].bytes.size(),
                                                   ahead[i].crc));
    }
    EXPECT_EQ(archive.Close(), !cut);
    if (cut) {
      EXPECT_FALSE(std::filesystem::exists(book));
      continue;
    }
    const auto read = ReadEpubArchive(book);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ((*read)[i + 1].name, entries[i].name);
      EXPECT_TRUE((*read)[i + 1].bytes == entries[i].bytes) << entries[i].name;
    }
    // Below the size libzip deflates itself, the archive is the one it writes of the same entries.
    entries.erase(entries.begin() + 4, entries.end());
    ASSERT_TRUE(WriteArchive(folder / "held.epub", folder / "spool", entries));
    EpubArchive again;
    ASSERT_TRUE(again.Start(folder / "again.epub", 1700000000));
    ASSERT_TRUE(again.AddStored("mimetype", "application/epub+zip"));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      ASSERT_TRUE(again.AddDeflatedAheadFromFile(entries[i].name, file, ahead[i].offset,
                                                 ahead[i].deflatedLength, entries[i].bytes.size(),
                                                 ahead[i].crc));
    }
    ASSERT_TRUE(again.Close());
    EXPECT_TRUE(testing::ReadFileBytes(folder / "held.epub") ==
                testing::ReadFileBytes(folder / "again.epub"));
  }
}

}  // namespace
}  // namespace zelvane
