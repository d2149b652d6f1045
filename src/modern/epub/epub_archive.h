#pragma once
// The book's zip archive, through libzip; every call to it stands in epub_archive.cpp. Entries
// are written in the order they were added, when the archive is closed, each stored or deflated
// and each with the same time, so that the same parts give the same bytes. Close deflates the
// entries on every core, a few megabytes ahead of the one being written: memory stays flat
// however large the book. Reading an archive back is for the tests and the fuzz target.
//
//   EpubArchive archive;
//   archive.Start("/out/novel.epub", modified);
//   archive.AddStored("mimetype", "application/epub+zip");  // no extra field, no compression
//   archive.AddDeflatedFromFile("item/xhtml/p-001.xhtml", spool, 0, 4096);
//   if (!archive.Close()) { /* nothing was written */ }
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;         // libzip's archive
struct zip_source;  // and one of its sources

namespace zelvane {

class EpubArchive {
 public:
  EpubArchive();
  ~EpubArchive();  // an archive not closed is dropped: nothing is written
  EpubArchive(const EpubArchive&) = delete;
  EpubArchive& operator=(const EpubArchive&) = delete;

  // Starts the archive sjisName, which Close writes (replacing a file of that name). Every entry
  // carries the time secondsSince1970 (UTC; kept within the zip format's 1980 to 2107). False
  // when the name has no UTF-8 form or libzip refuses it.
  bool Start(std::string_view sjisName, std::int64_t secondsSince1970);
  // An entry of bytes as they are; bytes must stay unchanged until Close.
  bool AddStored(std::string_view name, std::string_view bytes);
  // An entry of bytes deflated; bytes must stay unchanged until Close.
  bool AddDeflated(std::string_view name, std::string_view bytes);
  // An entry of the length bytes of the file sjisFile from offset, deflated; Close reads them,
  // and fails when the file no longer holds them.
  bool AddDeflatedFromFile(std::string_view name, std::string_view sjisFile, std::uint64_t offset,
                           std::uint64_t length);
  // An entry whose deflate stream, deflatedLength bytes of the file sjisFile from offset, was
  // made ahead (by EpubDeflater) of length bytes with the CRC-32 crc; Close copies it as it is.
  bool AddDeflatedAheadFromFile(std::string_view name, std::string_view sjisFile,
                                std::uint64_t offset, std::uint64_t deflatedLength,
                                std::uint64_t length, std::uint32_t crc);
  // Writes the archive. False when anything failed since Start; then no archive was written and
  // a file that stood under the name is as it was.
  bool Close();

  struct Deflation;  // the entries deflated ahead of libzip (epub_archive.cpp)

 private:
  // Bytes in memory at data, or of a file of the deflation's when data is null. Small: a big
  // book has tens of thousands.
  struct Piece {
    const char* data = nullptr;
    std::uint64_t offset = 0;  // in the file
    std::uint64_t length = 0;
    std::uint32_t file = 0;
  };
  std::uint32_t FileIndex(std::string_view sjisFile);
  bool AddDeflatedPiece(std::string_view name, const Piece& piece);
  // Adds source as the entry name with its compression, time and permissions; takes source.
  bool Add(std::string_view name, struct zip_source* source, bool stored);

  struct zip* archive_ = nullptr;
  std::unique_ptr<Deflation> deflation_;
  std::int64_t entryTime_ = 0;  // every entry's time, as libzip takes it (a time_t)
  bool failed_ = false;
};

// Deflates an entry's bytes as the archive deflates those it holds, so that an entry deflated
// ahead (on another thread, while the book is still being written) is the same.
class EpubDeflater {
 public:
  EpubDeflater();
  ~EpubDeflater();
  EpubDeflater(const EpubDeflater&) = delete;
  EpubDeflater& operator=(const EpubDeflater&) = delete;
  struct Deflated {
    std::string_view bytes;  // valid until the next Deflate
    std::uint32_t crc = 0;   // CRC-32 of what was deflated
  };
  // bytes deflated; nullopt when no compressor could be had.
  std::optional<Deflated> Deflate(std::string_view bytes);

 private:
  struct Compressor;
  std::unique_ptr<Compressor> compressor_;
  // Kept at its largest: grown again for each part, it was filled with zeros each time.
  std::string deflated_;
};

struct EpubArchiveEntry {
  std::string name;
  std::string bytes;
  bool stored = false;  // not compressed
  int extraFields = 0;  // in its local header and the central directory
};

// The entries of the archive sjisName, in their order; nullopt when libzip cannot open it or
// read every entry whole.
std::optional<std::vector<EpubArchiveEntry>> ReadEpubArchive(std::string_view sjisName);

}  // namespace zelvane
