/*
 * Writes an EPUB's zip container with libzip and reads one back. Start creates or truncates the
 * file whose name SjisToUtf8 converts, and fixes one DOS time stamp for every entry. The Add
 * methods then queue entries, each stored or deflated at level 9 with Unix rw-r--r-- attributes;
 * any failure sets failed_, so Close discards the archive instead of writing it. ReadEpubArchive
 * opens a finished file read-only and returns every entry's name, method, extra field count and
 * bytes, or nothing if any step fails.
 */
#include "modern/epub_archive.h"

#include <zip.h>

#include <algorithm>
#include <string>

#include "modern/epub_metadata.h"
#include "platform/encoding.h"

namespace zelvane {
namespace {

// rw-r--r--, as a regular file, for whoever unpacks the book.
constexpr zip_uint32_t kEntryAttributes = 0100644u << 16;

}  // namespace

// An archive that was never closed is discarded, so nothing of it is written.
EpubArchive::~EpubArchive() {
  if (archive_ != nullptr) zip_discard(archive_);
}

bool EpubArchive::Start(std::string_view sjisName, std::int64_t secondsSince1970) {
  const auto name = SjisToUtf8(sjisName);
  if (!name) return false;
  int error = 0;
  archive_ = zip_open(name->c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive_ == nullptr) return false;
  // 1980-01-01T00:00:00Z and 2107-12-31T23:59:58Z.
  const CivilTime time =
      UtcCivilTime(std::clamp<std::int64_t>(secondsSince1970, 315532800, 4354819198));
  // DOS time counts seconds in twos, hence second / 2. For 2000-01-01 00:00:00 the date is
  // (20<<9)|(1<<5)|1 = 10273 and the time is 0.
  dosDate_ = static_cast<std::uint16_t>(((time.year - 1980) << 9) | (time.month << 5) | time.day);
  dosTime_ = static_cast<std::uint16_t>((time.hour << 11) | (time.minute << 5) | (time.second / 2));
  failed_ = false;
  return true;
}

bool EpubArchive::AddStored(std::string_view name, std::string_view bytes) {
  return AddBuffer(name, bytes, true);
}

bool EpubArchive::AddDeflated(std::string_view name, std::string_view bytes) {
  return AddBuffer(name, bytes, false);
}

bool EpubArchive::AddBuffer(std::string_view name, std::string_view bytes, bool stored) {
  if (archive_ == nullptr) return false;
  // libzip reads the buffer only when Close writes the archive, and with freep 0 it never frees
  // it, so bytes must stay alive until Close.
  zip_source_t* source = zip_source_buffer(archive_, bytes.data(), bytes.size(), 0);
  return Add(name, source, stored);
}

bool EpubArchive::Add(std::string_view name, struct zip_source* source, bool stored) {
  if (source == nullptr) {
    failed_ = true;
    return false;
  }
  const zip_int64_t index = zip_file_add(archive_, std::string(name).c_str(), source, 0);
  if (index < 0) {
    // libzip takes ownership of the source only when the add succeeds, so on failure it is freed
    // here.
    zip_source_free(source);
    failed_ = true;
    return false;
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive_, entry, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               stored ? 0 : 9) != 0 ||
      zip_file_set_dostime(archive_, entry, dosTime_, dosDate_, 0) != 0 ||
      zip_file_set_external_attributes(archive_, entry, 0, ZIP_OPSYS_UNIX, kEntryAttributes) != 0) {
    // The entry stays added, but failed_ makes Close discard the whole archive.
    failed_ = true;
    return false;
  }
  return true;
}

bool EpubArchive::AddDeflatedFromFile(std::string_view name, std::string_view sjisFile,
                                      std::uint64_t offset, std::uint64_t length) {
  if (archive_ == nullptr) return false;
  const auto file = SjisToUtf8(sjisFile);
  // libzip reads a length of 0 as "to the end of the file".
  zip_source_t* source =
      !file ? nullptr
      : length == 0
          ? zip_source_buffer(archive_, nullptr, 0, 0)
          : zip_source_file(archive_, file->c_str(), offset, static_cast<zip_int64_t>(length));
  return Add(name, source, false);
}

bool EpubArchive::Close() {
  if (archive_ == nullptr) return false;
  if (failed_) {
    zip_discard(archive_);
    archive_ = nullptr;
    return false;
  }
  // zip_close leaves the archive open when it fails, so it is discarded here. Either way archive_
  // is cleared, and a second Close returns false.
  const bool written = zip_close(archive_) == 0;
  if (!written) zip_discard(archive_);
  archive_ = nullptr;
  return written;
}

std::optional<std::vector<EpubArchiveEntry>> ReadEpubArchive(std::string_view sjisName) {
  const auto name = SjisToUtf8(sjisName);
  if (!name) return std::nullopt;
  int error = 0;
  // ZIP_CHECKCONS has libzip check the archive's consistency on open, so an inconsistent file is
  // refused.
  zip_t* archive = zip_open(name->c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) return std::nullopt;
  std::vector<EpubArchiveEntry> entries;
  bool whole = true;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count && whole; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_file_t* file = nullptr;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
        (file = zip_fopen_index(archive, index, 0)) == nullptr) {
      whole = false;
      break;
    }
    EpubArchiveEntry entry;
    entry.name = stat.name;
    entry.stored = (stat.valid & ZIP_STAT_COMP_METHOD) != 0 && stat.comp_method == ZIP_CM_STORE;
    entry.extraFields = zip_file_extra_fields_count(archive, index, ZIP_FL_LOCAL) +
                        zip_file_extra_fields_count(archive, index, ZIP_FL_CENTRAL);
    char block[1 << 14];
    // Reads in 16 KiB blocks until zip_fread returns 0 at the end. A read error drops the whole
    // result, including the entry read only in part.
    for (zip_int64_t got; (got = zip_fread(file, block, sizeof block)) != 0;) {
      if (got < 0) {
        whole = false;
        break;
      }
      entry.bytes.append(block, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    entries.push_back(std::move(entry));
  }
  zip_discard(archive);
  if (!whole) return std::nullopt;
  return entries;
}

}  // namespace zelvane
