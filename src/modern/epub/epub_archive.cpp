#include "modern/epub/epub_archive.h"

#include <zip.h>

#include <algorithm>
#include <string>

#include "modern/epub/epub_metadata.h"
#include "platform/encoding.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

// rw-r--r--, as a regular file, for whoever unpacks the book.
constexpr zip_uint32_t kEntryAttributes = 0100644u << 16;

}  // namespace

// What the entries read from files share: the files' names, the one stream open at a time (libzip
// writes one entry after another) and the last error.
struct EpubArchive::SliceReading {
  std::vector<std::string> files;
  InputStream input;
  zip_error_t error{};
};

namespace {

// Length bytes of a file from offset, read when the archive is written. libzip keeps a source per
// entry until then: this one holds no more than where its bytes are, as a big book has thousands.
struct FileSlice {
  EpubArchive::SliceReading* reading;
  std::uint64_t offset;
  std::uint64_t length;
  std::uint64_t read;
  std::size_t file;
};

zip_int64_t Fail(zip_error_t& error, int code) {
  zip_error_set(&error, code, 0);
  return -1;
}

zip_int64_t ReadSlice(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  FileSlice& slice = *static_cast<FileSlice*>(state);
  EpubArchive::SliceReading& reading = *slice.reading;
  switch (command) {
    case ZIP_SOURCE_OPEN:
      if (!reading.input.Open(reading.files[slice.file], StreamMode::kRaw)) {
        return Fail(reading.error, ZIP_ER_OPEN);
      }
      reading.input.Seek(slice.offset);
      slice.read = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t wanted = std::min(length, slice.length - slice.read);
      zip_uint64_t got = 0;
      while (got < wanted) {
        const std::size_t block =
            reading.input.ReadBlock(static_cast<char*>(data) + got, wanted - got);
        if (block == 0) return Fail(reading.error, ZIP_ER_READ);  // the file was cut short
        got += block;
      }
      slice.read += got;
      return static_cast<zip_int64_t>(got);
    }
    case ZIP_SOURCE_CLOSE: reading.input.Close(); return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = slice.length;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&reading.error, data, length);
    case ZIP_SOURCE_FREE: delete &slice; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return Fail(reading.error, ZIP_ER_OPNOTSUPP);
  }
}

}  // namespace

EpubArchive::EpubArchive() : reading_(std::make_unique<SliceReading>()) {}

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
    zip_source_free(source);
    failed_ = true;
    return false;
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive_, entry, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               stored ? 0 : 9) != 0 ||
      zip_file_set_dostime(archive_, entry, dosTime_, dosDate_, 0) != 0 ||
      zip_file_set_external_attributes(archive_, entry, 0, ZIP_OPSYS_UNIX, kEntryAttributes) != 0) {
    failed_ = true;
    return false;
  }
  return true;
}

bool EpubArchive::AddDeflatedFromFile(std::string_view name, std::string_view sjisFile,
                                      std::uint64_t offset, std::uint64_t length) {
  if (archive_ == nullptr) return false;
  std::vector<std::string>& files = reading_->files;
  const auto known = std::find(files.begin(), files.end(), sjisFile);
  const auto file = static_cast<std::size_t>(known - files.begin());
  if (known == files.end()) files.emplace_back(sjisFile);
  auto* slice = new FileSlice{reading_.get(), offset, length, 0, file};
  zip_source_t* source = zip_source_function(archive_, ReadSlice, slice);
  if (source == nullptr) delete slice;
  return Add(name, source, false);
}

bool EpubArchive::Close() {
  if (archive_ == nullptr) return false;
  if (failed_) {
    zip_discard(archive_);
    archive_ = nullptr;
    return false;
  }
  const bool written = zip_close(archive_) == 0;
  if (!written) zip_discard(archive_);
  archive_ = nullptr;
  return written;
}

std::optional<std::vector<EpubArchiveEntry>> ReadEpubArchive(std::string_view sjisName) {
  const auto name = SjisToUtf8(sjisName);
  if (!name) return std::nullopt;
  int error = 0;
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
