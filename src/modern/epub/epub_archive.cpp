#include "modern/epub/epub_archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "modern/epub/epub_metadata.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

// rw-r--r--, as a regular file, for whoever unpacks the book.
constexpr zip_uint32_t kEntryAttributes = 0100644u << 16;

// libdeflate's level for the entries deflated ahead: the book's parts are plain XHTML, where the
// higher levels save a tenth of the size for three times the time.
constexpr int kDeflateLevel = 1;
// An entry larger than this is not held but deflated by libzip (zlib) as it is written, at this
// level; only a very long book's package and navigation documents are.
constexpr std::uint64_t kLargestHeldEntry = 1 << 20;
constexpr int kStreamedLevel = 6;
// The bytes, before deflating, of the entries being deflated or waiting to be written.
constexpr std::uint64_t kHeldBytes = 2 << 20;
// Cores beyond these add little: libzip writes the entries one after another.
constexpr unsigned kMostThreads = 4;

struct CompressorFree {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

// bytes deflated by compressor (allocated on first use) into deflated; its size, 0 on failure.
std::size_t DeflateWith(std::unique_ptr<libdeflate_compressor, CompressorFree>& compressor,
                        std::string_view bytes, std::string& deflated) {
  if (!compressor) {
    compressor.reset(libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor) return 0;
  }
  // Grown only: a shrunk buffer grown again is filled with zeros first.
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), bytes.size());
  if (deflated.size() < bound) deflated.resize(bound);
  return libdeflate_deflate_compress(compressor.get(), bytes.data(), bytes.size(), deflated.data(),
                                     deflated.size());
}

// The time libzip's zip_file_set_dostime gives an entry for dosTime and dosDate: it reads them as
// local time with mktime, which looks up /etc/localtime on every call. Done once here instead,
// the same way, and handed to zip_file_set_mtime, which libzip turns back into the DOS time.
std::time_t DosTimeToLocal(std::uint16_t dosTime, std::uint16_t dosDate) {
  std::tm time{};
  time.tm_isdst = -1;
  time.tm_year = ((dosDate >> 9) & 127) + 1980 - 1900;
  time.tm_mon = ((dosDate >> 5) & 15) - 1;
  time.tm_mday = dosDate & 31;
  time.tm_hour = (dosTime >> 11) & 31;
  time.tm_min = (dosTime >> 5) & 63;
  time.tm_sec = (dosTime << 1) & 62;
  return std::mktime(&time);
}

}  // namespace

// The entries deflated ahead: Close hands them to threads of their own in the archive's order,
// and libzip, writing them one after another, takes each as it is ready. The main thread, while
// it waits, deflates too.
struct EpubArchive::Deflation {
  enum class State : std::uint8_t { kWaiting, kDeflating, kDeflated, kFailed, kWritten };
  struct Entry {
    Piece piece;
    std::unique_ptr<char[]> deflated;  // while it waits to be written
    std::uint32_t deflatedSize = 0;
    std::uint32_t crc = 0;
    State state = State::kWaiting;
  };
  // What a thread deflates with: its compressor, its reading of the files and its buffers.
  struct Worker {
    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor;
    InputStream input;
    std::optional<std::uint32_t> openFile;
    std::string bytes;
    std::string deflated;
  };

  std::vector<std::string> files;
  std::deque<Entry> entries;  // a deque: no copy of them all as the book grows
  InputStream streamed;       // the main thread's, for the entries libzip deflates
  InputStream ahead;          // and for those deflated ahead, of the file aheadFile
  std::optional<std::uint32_t> aheadFile;
  zip_error_t error{};

  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;    // the first entry no thread has taken
  std::uint64_t held = 0;  // bytes of entries taken and not yet written
  bool stopping = false;
  std::vector<std::thread> threads;
  Worker mainWorker;

  ~Deflation() { Stop(); }

  void Start() {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    try {
      for (unsigned i = 1; i < cores; ++i) threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer threads, or none: the main thread deflates what they would have.
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads) thread.join();
    threads.clear();
  }

  // The next entry may be taken when nothing is held or it fits beside what is.
  bool CanTakeNext() const {
    return next < entries.size() && (held == 0 || held + entries[next].piece.length <= kHeldBytes);
  }

  // Takes the next entry and deflates it; lock is held before and after.
  void DeflateNext(std::unique_lock<std::mutex>& lock, Worker& worker) {
    Entry& entry = entries[next++];
    held += entry.piece.length;
    entry.state = State::kDeflating;
    lock.unlock();
    const bool deflated = Deflate(entry, worker);
    lock.lock();
    entry.state = deflated ? State::kDeflated : State::kFailed;
    changed.notify_all();
  }

  void Work() {
    Worker worker;
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stopping || CanTakeNext(); });
      if (stopping) return;
      DeflateNext(lock, worker);
    }
  }

  // Waits until entry index is deflated, deflating what may be taken meanwhile; false when it
  // could not be read.
  bool WaitFor(std::size_t index) {
    std::unique_lock lock(mutex);
    for (;;) {
      const State state = entries[index].state;
      if (state == State::kDeflated) return true;
      if (state == State::kFailed || state == State::kWritten) return false;
      if (CanTakeNext()) {
        DeflateNext(lock, mainWorker);
      } else {
        changed.wait(lock);
      }
    }
  }

  // libzip has written entry index: its bytes make room for the next ones.
  void Written(std::size_t index) {
    {
      std::lock_guard lock(mutex);
      Entry& entry = entries[index];
      if (entry.state != State::kDeflated) return;
      entry.state = State::kWritten;
      entry.deflated.reset();
      held -= entry.piece.length;
    }
    changed.notify_all();
  }

  bool Deflate(Entry& entry, Worker& worker) {
    std::string_view bytes(entry.piece.data, entry.piece.data == nullptr ? 0 : entry.piece.length);
    if (entry.piece.data == nullptr) {
      if (!Read(entry.piece, worker)) return false;
      bytes = worker.bytes;
    }
    const std::size_t size = DeflateWith(worker.compressor, bytes, worker.deflated);
    if (size == 0) return false;
    entry.deflated = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(entry.deflated.get(), worker.deflated.data(), size);
    entry.deflatedSize = static_cast<std::uint32_t>(size);
    entry.crc = libdeflate_crc32(0, bytes.data(), bytes.size());
    return true;
  }

  // The piece's bytes of its file into worker.bytes; false when the file no longer holds them.
  bool Read(const Piece& piece, Worker& worker) {
    if (worker.openFile != piece.file) {
      worker.input.Close();
      worker.openFile.reset();
      if (!worker.input.Open(files[piece.file], StreamMode::kRaw)) return false;
      worker.openFile = piece.file;
    }
    worker.input.Seek(piece.offset);
    worker.bytes.resize(piece.length);
    std::uint64_t got = 0;
    while (got < piece.length) {
      const std::size_t block = worker.input.ReadBlock(
          worker.bytes.data() + got, static_cast<std::size_t>(piece.length - got));
      if (block == 0) return false;  // the file was cut short
      got += block;
    }
    return true;
  }
};

namespace {

zip_int64_t Fail(zip_error_t& error, int code) {
  zip_error_set(&error, code, 0);
  return -1;
}

// An entry deflated ahead, as libzip reads it: already deflated, with its size and CRC.
struct DeflatedEntry {
  EpubArchive::Deflation* deflation;
  std::size_t index;
  std::uint64_t read;
};

zip_int64_t ReadDeflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  DeflatedEntry& source = *static_cast<DeflatedEntry*>(state);
  EpubArchive::Deflation& deflation = *source.deflation;
  const auto entryOf = [&]() -> EpubArchive::Deflation::Entry& {
    return deflation.entries[source.index];
  };
  switch (command) {
    case ZIP_SOURCE_OPEN:
      if (!deflation.WaitFor(source.index)) return Fail(deflation.error, ZIP_ER_READ);
      source.read = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const EpubArchive::Deflation::Entry& entry = entryOf();
      const std::uint64_t count = std::min<std::uint64_t>(length, entry.deflatedSize - source.read);
      std::memcpy(data, entry.deflated.get() + source.read, count);
      source.read += count;
      return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE: deflation.Written(source.index); return 0;
    case ZIP_SOURCE_STAT: {
      // Before the entry is written libzip needs to know it is deflated; after, its CRC and size.
      const EpubArchive::Deflation::Entry& entry = entryOf();
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = entry.piece.length;
      stat->comp_method = ZIP_CM_DEFLATE;
      stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
      std::lock_guard lock(deflation.mutex);
      if (entry.state == EpubArchive::Deflation::State::kDeflated ||
          entry.state == EpubArchive::Deflation::State::kWritten) {
        stat->comp_size = entry.deflatedSize;
        stat->crc = entry.crc;
        stat->valid |= ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
      }
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&deflation.error, data, length);
    case ZIP_SOURCE_FREE: delete &source; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return Fail(deflation.error, ZIP_ER_OPNOTSUPP);
  }
}

// A large slice of a file, which libzip reads and deflates as it writes it.
struct StreamedSlice {
  EpubArchive::Deflation* deflation;
  std::size_t file;
  std::uint64_t offset;
  std::uint64_t length;
  std::uint64_t read;
};

zip_int64_t ReadStreamed(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  StreamedSlice& slice = *static_cast<StreamedSlice*>(state);
  EpubArchive::Deflation& deflation = *slice.deflation;
  InputStream& input = deflation.streamed;
  switch (command) {
    case ZIP_SOURCE_OPEN:
      if (!input.Open(deflation.files[slice.file], StreamMode::kRaw)) {
        return Fail(deflation.error, ZIP_ER_OPEN);
      }
      input.Seek(slice.offset);
      slice.read = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t wanted = std::min(length, slice.length - slice.read);
      zip_uint64_t got = 0;
      while (got < wanted) {
        const std::size_t block = input.ReadBlock(static_cast<char*>(data) + got, wanted - got);
        if (block == 0) return Fail(deflation.error, ZIP_ER_READ);  // the file was cut short
        got += block;
      }
      slice.read += got;
      return static_cast<zip_int64_t>(got);
    }
    case ZIP_SOURCE_CLOSE: input.Close(); return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = slice.length;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&deflation.error, data, length);
    case ZIP_SOURCE_FREE: delete &slice; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return Fail(deflation.error, ZIP_ER_OPNOTSUPP);
  }
}

// An entry deflated before the archive was closed, in a file: libzip copies its deflate stream.
struct DeflatedAhead {
  EpubArchive::Deflation* deflation;
  std::uint32_t file;
  std::uint64_t offset;
  std::uint64_t deflatedLength;
  std::uint64_t length;
  std::uint32_t crc;
  std::uint64_t read;
};

zip_int64_t ReadDeflatedAhead(void* state, void* data, zip_uint64_t length,
                              zip_source_cmd_t command) {
  DeflatedAhead& entry = *static_cast<DeflatedAhead*>(state);
  EpubArchive::Deflation& deflation = *entry.deflation;
  InputStream& input = deflation.ahead;
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // The entries stand one after another in few files: each is opened once.
      if (deflation.aheadFile != entry.file) {
        input.Close();
        deflation.aheadFile.reset();
        if (!input.Open(deflation.files[entry.file], StreamMode::kRaw)) {
          return Fail(deflation.error, ZIP_ER_OPEN);
        }
        deflation.aheadFile = entry.file;
      }
      input.Seek(entry.offset);
      entry.read = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t wanted = std::min(length, entry.deflatedLength - entry.read);
      zip_uint64_t got = 0;
      while (got < wanted) {
        const std::size_t block = input.ReadBlock(static_cast<char*>(data) + got, wanted - got);
        if (block == 0) return Fail(deflation.error, ZIP_ER_READ);  // the file was cut short
        got += block;
      }
      entry.read += got;
      return static_cast<zip_int64_t>(got);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = entry.length;
      stat->comp_size = entry.deflatedLength;
      stat->crc = entry.crc;
      stat->comp_method = ZIP_CM_DEFLATE;
      stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&deflation.error, data, length);
    case ZIP_SOURCE_FREE: delete &entry; return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return Fail(deflation.error, ZIP_ER_OPNOTSUPP);
  }
}

// The archive's file as libzip writes it. libzip writes each entry's header, its data, then
// goes back to fill in the header: through its own file, each entry cost a seek, a read and
// writes of the file, thousands of them for a long book. Here the bytes written last are held
// and written a megabyte or so at a time, so that going back over them is a copy in memory.
struct ArchiveOutput {
  // An entry's data rarely passes a few hundred kilobytes: its header is almost always held.
  static constexpr std::size_t kHeldBytes = 1 << 20;

  std::string name;  // Shift-JIS
  FileBeingReplaced file;
  std::string held;  // the bytes from heldFrom on, not yet in the file
  std::uint64_t heldFrom = 0;
  std::uint64_t at = 0;      // where the next write goes
  std::uint64_t length = 0;  // of the file, held bytes included
  zip_error_t error{};

  bool Flush() {
    const bool written = held.empty() || file.WriteAt(heldFrom, held);
    held.clear();
    heldFrom = at;
    return written;
  }

  bool Write(const char* data, std::size_t size) {
    // A write that neither continues nor goes over the held bytes starts them anew.
    if (at < heldFrom || at > heldFrom + held.size()) {
      if (!Flush()) return false;
    }
    // Mostly the bytes go on at the end: appended, not first filled with zeros.
    const auto from = static_cast<std::size_t>(at - heldFrom);
    const std::size_t over = std::min(size, held.size() - from);
    std::memcpy(held.data() + from, data, over);
    held.append(data + over, size - over);
    at += size;
    length = std::max(length, at);
    return held.size() < kHeldBytes || Flush();
  }
};

zip_int64_t WriteOutput(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  ArchiveOutput& output = *static_cast<ArchiveOutput*>(state);
  switch (command) {
    case ZIP_SOURCE_STAT:
      // A new archive however the name stands: libzip reads nothing of a file there.
      zip_error_set(&output.error, ZIP_ER_READ, ENOENT);
      return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
      if (!output.file.Create(output.name)) return Fail(output.error, ZIP_ER_TMPOPEN);
      output.held.clear();
      output.held.reserve(ArchiveOutput::kHeldBytes);
      output.heldFrom = output.at = output.length = 0;
      return 0;
    case ZIP_SOURCE_WRITE:
      if (!output.Write(static_cast<const char*>(data), static_cast<std::size_t>(length))) {
        return Fail(output.error, ZIP_ER_WRITE);
      }
      return static_cast<zip_int64_t>(length);
    case ZIP_SOURCE_SEEK_WRITE: {
      const zip_int64_t to =
          zip_source_seek_compute_offset(output.at, output.length, data, length, &output.error);
      if (to < 0) return -1;
      output.at = static_cast<std::uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(output.at);
    case ZIP_SOURCE_COMMIT_WRITE:
      if (!output.Flush() || !output.file.Commit()) return Fail(output.error, ZIP_ER_WRITE);
      return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
      output.held.clear();
      output.file.Discard();
      return 0;
    case ZIP_SOURCE_REMOVE: DeleteFile(output.name); return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&output.error, data, length);
    case ZIP_SOURCE_FREE: delete &output; return 0;
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default: return Fail(output.error, ZIP_ER_OPNOTSUPP);
  }
}

}  // namespace

EpubArchive::EpubArchive() : deflation_(std::make_unique<Deflation>()) {}

EpubArchive::~EpubArchive() {
  if (archive_ != nullptr) zip_discard(archive_);
}

bool EpubArchive::Start(std::string_view sjisName, std::int64_t secondsSince1970) {
  if (archive_ != nullptr) zip_discard(archive_);
  archive_ = nullptr;
  if (!SjisToUtf8(sjisName)) return false;
  auto* output = new ArchiveOutput;
  output->name = std::string(sjisName);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(WriteOutput, output, &error);
  if (source == nullptr) {
    delete output;
    zip_error_fini(&error);
    return false;
  }
  archive_ = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (archive_ == nullptr) {
    zip_source_free(source);  // and the output with it
    return false;
  }
  deflation_ = std::make_unique<Deflation>();
  // 1980-01-01T00:00:00Z and 2107-12-31T23:59:58Z.
  const CivilTime time =
      UtcCivilTime(std::clamp<std::int64_t>(secondsSince1970, 315532800, 4354819198));
  const auto dosDate =
      static_cast<std::uint16_t>(((time.year - 1980) << 9) | (time.month << 5) | time.day);
  const auto dosTime =
      static_cast<std::uint16_t>((time.hour << 11) | (time.minute << 5) | (time.second / 2));
  entryTime_ = DosTimeToLocal(dosTime, dosDate);
  failed_ = false;
  return true;
}

bool EpubArchive::AddStored(std::string_view name, std::string_view bytes) {
  if (archive_ == nullptr) return false;
  return Add(name, zip_source_buffer(archive_, bytes.data(), bytes.size(), 0), true);
}

bool EpubArchive::AddDeflated(std::string_view name, std::string_view bytes) {
  Piece piece;
  piece.data = bytes.data() != nullptr ? bytes.data() : "";
  piece.length = bytes.size();
  return AddDeflatedPiece(name, piece);
}

std::uint32_t EpubArchive::FileIndex(std::string_view sjisFile) {
  std::vector<std::string>& files = deflation_->files;
  const auto index =
      static_cast<std::uint32_t>(std::find(files.begin(), files.end(), sjisFile) - files.begin());
  if (index == files.size()) files.emplace_back(sjisFile);
  return index;
}

bool EpubArchive::AddDeflatedFromFile(std::string_view name, std::string_view sjisFile,
                                      std::uint64_t offset, std::uint64_t length) {
  Piece piece;
  piece.file = FileIndex(sjisFile);
  piece.offset = offset;
  piece.length = length;
  return AddDeflatedPiece(name, piece);
}

bool EpubArchive::AddDeflatedAheadFromFile(std::string_view name, std::string_view sjisFile,
                                           std::uint64_t offset, std::uint64_t deflatedLength,
                                           std::uint64_t length, std::uint32_t crc) {
  if (archive_ == nullptr) return false;
  auto* entry = new DeflatedAhead{
      deflation_.get(), FileIndex(sjisFile), offset, deflatedLength, length, crc, 0};
  zip_source_t* source = zip_source_function(archive_, ReadDeflatedAhead, entry);
  if (source == nullptr) delete entry;
  return Add(name, source, false);
}

bool EpubArchive::AddDeflatedPiece(std::string_view name, const Piece& piece) {
  if (archive_ == nullptr) return false;
  zip_source_t* source = nullptr;
  if (piece.length <= kLargestHeldEntry) {
    std::deque<Deflation::Entry>& entries = deflation_->entries;
    entries.emplace_back().piece = piece;
    auto* state = new DeflatedEntry{deflation_.get(), entries.size() - 1, 0};
    source = zip_source_function(archive_, ReadDeflated, state);
    if (source == nullptr) {
      delete state;
      entries.pop_back();
    }
  } else if (piece.data == nullptr) {
    auto* slice = new StreamedSlice{deflation_.get(), piece.file, piece.offset, piece.length, 0};
    source = zip_source_function(archive_, ReadStreamed, slice);
    if (source == nullptr) delete slice;
  } else {
    source = zip_source_buffer(archive_, piece.data, piece.length, 0);
  }
  return Add(name, source, false);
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
  // An entry deflated ahead keeps its deflate stream: libzip deflates only the others again.
  if (zip_set_file_compression(archive_, entry, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               stored ? 0 : kStreamedLevel) != 0 ||
      zip_file_set_mtime(archive_, entry, static_cast<std::time_t>(entryTime_), 0) != 0 ||
      zip_file_set_external_attributes(archive_, entry, 0, ZIP_OPSYS_UNIX, kEntryAttributes) != 0) {
    failed_ = true;
    return false;
  }
  return true;
}

bool EpubArchive::Close() {
  if (archive_ == nullptr) return false;
  if (failed_) {
    zip_discard(archive_);
    archive_ = nullptr;
    return false;
  }
  deflation_->Start();
  const bool written = zip_close(archive_) == 0;
  if (!written) zip_discard(archive_);
  archive_ = nullptr;
  deflation_->Stop();
  return written;
}

struct EpubDeflater::Compressor {
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor;
};

EpubDeflater::EpubDeflater() : compressor_(std::make_unique<Compressor>()) {}

EpubDeflater::~EpubDeflater() = default;

std::optional<EpubDeflater::Deflated> EpubDeflater::Deflate(std::string_view bytes) {
  const std::size_t size = DeflateWith(compressor_->compressor, bytes, deflated_);
  if (size == 0) return std::nullopt;
  return Deflated{std::string_view(deflated_.data(), size),
                  libdeflate_crc32(0, bytes.data(), bytes.size())};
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
