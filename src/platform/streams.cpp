/*
 * Buffers reads and writes of files, of bytes in memory, and of a ByteSource or ByteSink.
 * InputStream keeps a window buffer_ of length_ bytes starting at offset buffer_offset_, with
 * position_ inside it. Fill moves the window on from whichever input the last Open chose, and Seek
 * either moves inside the window or empties it so the next Fill starts at the new offset.
 * OutputStream gathers bytes in a kBufferSize buffer that Flush hands to Send, which writes to the
 * file, the captured string or the sink. The first failure sticks until the stream is opened
 * again.
 */
#include "platform/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/encoding.h"
#include "platform/failure.h"

namespace zelvane {
namespace {

// Opens a file named in Shift-JIS; -1 when it cannot (or the name cannot be converted). A name
// of ASCII bytes alone reads the same in UTF-8 and goes to the system as it is: no conversion
// for each of the many files of a page-split edition.
int OpenByName(std::string_view sjisName, int flags) {
  // The fast path takes names under 512 bytes made only of bytes 01..7F; a name with a NUL goes
  // through the conversion instead.
  char ascii[512];
  if (sjisName.size() < sizeof ascii) {
    bool plain = true;
    for (const char c : sjisName) plain &= c != '\0' && static_cast<unsigned char>(c) < 0x80;
    if (plain) {
      std::memcpy(ascii, sjisName.data(), sjisName.size());
      ascii[sjisName.size()] = '\0';
      return ::open(ascii, flags, 0666);
    }
  }
  const auto name = SystemFileName(sjisName);
  if (!name) {
    errno = kNameNotConvertible;
    return -1;
  }
  return ::open(name->c_str(), flags, 0666);
}

}  // namespace

InputStream::~InputStream() {
  Close();
}

bool InputStream::Open(std::string_view sjisName, StreamMode mode) {
  Close();
  last_error_ = 0;
  const int fd = OpenByName(sjisName, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    last_error_ = errno;
    return false;
  }
  struct stat info;
  // On a POSIX system a directory can be opened for reading, so it is refused here with EISDIR; a
  // failed fstat refuses the file with fstat's own error.
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || S_ISDIR(info.st_mode)) {
    last_error_ = known ? EISDIR : errno;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  mode_ = mode;
  filter_below_ = mode == StreamMode::kText ? 0x1B : 0;
  owned_buffer_ = new char[kBufferSize];
  buffer_ = owned_buffer_;
  return true;
}

void InputStream::OpenMemory(std::string_view bytes, StreamMode mode, std::size_t window) {
  Close();
  memory_ = true;
  mode_ = mode;
  filter_below_ = mode == StreamMode::kText ? 0x1B : 0;
  memory_bytes_ = bytes;
  // The bytes are not copied: buffer_ points into them, so they must outlive the stream. A window
  // of 0 is taken as 1, and each Fill moves on by at most window bytes.
  memory_window_ = window == 0 ? 1 : window;
  buffer_ = bytes.data();
  length_ = std::min(bytes.size(), memory_window_);
}

// No buffer is made here: the first Fill asks the source for the bytes at offset 0.
void InputStream::OpenSource(ByteSource& source, StreamMode mode) {
  Close();
  source_ = &source;
  mode_ = mode;
  filter_below_ = mode == StreamMode::kText ? 0x1B : 0;
}

void InputStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // For a SharedText reader, Done marks the reader finished, so the writer no longer waits for it.
  if (source_ != nullptr) source_->Done();
  source_ = nullptr;
  kept_ = kNoMark;
  memory_ = false;
  delete[] owned_buffer_;
  owned_buffer_ = nullptr;
  buffer_ = nullptr;
  position_ = length_ = 0;
  buffer_offset_ = 0;
  memory_bytes_ = {};
  memory_window_ = kWholeMemory;
}

bool InputStream::Fill() {
  if (memory_) return FillFromMemory();
  if (source_ != nullptr) return FillFromSource();
  if (fd_ < 0) return false;
  // buffer_offset_ stays the file offset of buffer_[0], so it moves past the bytes just used
  // before the next read.
  buffer_offset_ += length_;
  position_ = length_ = 0;
  for (;;) {
    const ssize_t got = ::read(fd_, owned_buffer_, kBufferSize);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    length_ = static_cast<std::size_t>(got);
    return true;
  }
}

// The next window of the bytes; at their end the stream stays as it is, as Fill does at the end
// of a file.
bool InputStream::FillFromMemory() {
  // Example: 10 bytes in windows of 4 give buffers at 0, at 4 and at 8 (two bytes); then next is
  // 10 and Fill reports the end.
  const std::uint64_t next = buffer_offset_ + length_;
  if (next >= memory_bytes_.size()) return false;
  const auto start = static_cast<std::size_t>(next);
  buffer_offset_ = next;
  buffer_ = memory_bytes_.data() + start;
  position_ = 0;
  length_ = std::min(memory_bytes_.size() - start, memory_window_);
  return true;
}

bool InputStream::FillFromSource() {
  const std::uint64_t next = buffer_offset_ + length_;
  // keepFrom is the earlier of the mark kept_ and next, so the source keeps marked bytes for a
  // Seek back; an empty view is the end.
  const std::string_view bytes = source_->BytesFrom(next, std::min(kept_, next));
  if (bytes.empty()) return false;
  buffer_offset_ = next;
  buffer_ = bytes.data();
  position_ = 0;
  length_ = bytes.size();
  return true;
}

std::size_t InputStream::ReadBlock(char* destination, std::size_t size) {
  std::size_t copied = 0;
  while (copied < size) {
    if (position_ == length_ && !Fill()) break;
    const std::size_t take = std::min(size - copied, length_ - position_);
    std::memcpy(destination + copied, buffer_ + position_, take);
    position_ += take;
    copied += take;
  }
  return copied;
}

void InputStream::Seek(std::uint64_t offset) {
  // An offset at the buffer's end counts too: position_ == length_ makes the next read Fill from
  // there.
  if (offset >= buffer_offset_ && offset <= buffer_offset_ + length_) {
    position_ = static_cast<std::size_t>(offset - buffer_offset_);
    return;
  }
  if (memory_) {
    // Only a narrow window leaves valid offsets outside the buffer.
    if (offset > memory_bytes_.size()) return;
    // With length_ at 0, the next Fill starts its window exactly at offset.
    buffer_offset_ = offset;
    buffer_ = memory_bytes_.data() + static_cast<std::size_t>(offset);
    position_ = length_ = 0;
    return;
  }
  if (source_ != nullptr) {
    // The next Fill asks the source for offset itself; a source that has let those bytes go
    // returns nothing, which reads as the end.
    buffer_offset_ = offset;
    position_ = length_ = 0;
    return;
  }
  if (fd_ < 0) return;
  ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
  buffer_offset_ = offset;
  position_ = length_ = 0;
}

OutputStream::~OutputStream() {
  Close();
  delete captured_;
}

bool OutputStream::Open(std::string_view sjisName, StreamMode mode) {
  Close();
  last_error_ = 0;
  // Not O_TRUNC: the blocks of an earlier file are written over, not freed and taken anew.
  const int fd = OpenByName(sjisName, O_WRONLY | O_CREAT | O_CLOEXEC);
  if (fd < 0) {
    last_error_ = errno;
    return false;
  }
  struct stat info;
  // Only a regular file's earlier size counts; Close cuts the file back to the bytes this stream
  // wrote.
  earlierSize_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
                     ? static_cast<std::uint64_t>(info.st_size)
                     : 0;
  fd_ = fd;
  mode_ = mode;
  failed_ = false;
  buffer_ = new char[kBufferSize];
  used_ = 0;
  written_ = 0;
  return true;
}

void OutputStream::OpenMemory(StreamMode mode) {
  Close();
  memory_ = true;
  mode_ = mode;
  failed_ = false;
  last_error_ = 0;
  buffer_ = new char[kBufferSize];
  used_ = 0;
  delete captured_;
  captured_ = new std::string;
}

void OutputStream::OpenSink(ByteSink& sink, StreamMode mode) {
  Close();
  sink_ = &sink;
  mode_ = mode;
  failed_ = false;
  buffer_ = new char[kBufferSize];
  used_ = 0;
}

bool OutputStream::Close() {
  // Closing a stream that is already closed again reports whether it had failed.
  if (!IsOpen()) return !failed_;
  Flush();
  if (fd_ >= 0) {
    // What is left of the earlier, longer file goes.
    if (earlierSize_ > written_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
      Fail(errno);
    }
    if (::close(fd_) != 0) Fail(errno);
  }
  fd_ = -1;
  sink_ = nullptr;
  memory_ = false;
  delete[] buffer_;
  buffer_ = nullptr;
  used_ = 0;
  written_ = 0;
  earlierSize_ = 0;
  return !failed_;
}

void OutputStream::WriteRaw(const char* data, std::size_t size) {
  if (buffer_ == nullptr) return;
  while (size > 0) {
    if (used_ == kBufferSize) Flush();
    const std::size_t room = kBufferSize - used_;
    const std::size_t take = size < room ? size : room;
    std::memcpy(buffer_ + used_, data, take);
    used_ += take;
    data += take;
    size -= take;
  }
}

void OutputStream::WriteLong(std::string_view bytes) {
  if (!IsOpen()) return;
  if (mode_ == StreamMode::kRaw) {
    // Bytes already buffered are flushed first, so output keeps the order of the writes.
    if (bytes.size() >= kBufferSize) {
      // A block as large as the buffer goes straight through.
      Flush();
      Send(bytes.data(), bytes.size());
      return;
    }
    WriteRaw(bytes.data(), bytes.size());
    return;
  }
  // Text mode writes each LF as CR LF: "a\nb" goes out as a, CR, LF, b.
  while (!bytes.empty()) {
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    if (found == nullptr) {
      WriteRaw(bytes.data(), bytes.size());
      return;
    }
    const auto before = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    WriteRaw(bytes.data(), before);
    WriteRaw("\r\n", 2);
    bytes.remove_prefix(before + 1);
  }
}

void OutputStream::WriteNumber(long long value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* p = end;
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also handles the lowest long long, whose negation overflows as
  // signed; 24 bytes hold its 19 digits and the sign.
  unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  // Digits are made from the last backwards: -305 writes 5, 0 and 3, then the sign.
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  WriteRaw(p, static_cast<std::size_t>(end - p));
}

void OutputStream::Flush() {
  if (used_ == 0) return;
  Send(buffer_, used_);
  used_ = 0;
}

void OutputStream::Send(const char* data, std::size_t size) {
  if (memory_) {
    captured_->append(data, size);
    return;
  }
  if (sink_ != nullptr) {
    sink_->Take(std::string_view(data, size));
    return;
  }
  if (fd_ < 0) return;
  // Once failed_ is set, nothing more reaches the file; written_ counts only the bytes the system
  // took, which is where Close truncates.
  while (size > 0 && !failed_) {
    const ssize_t wrote = ::write(fd_, data, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write that takes nothing and says nothing has found no room.
      Fail(wrote < 0 ? errno : ENOSPC);
      break;
    }
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
    written_ += static_cast<std::uint64_t>(wrote);
  }
}

void OutputStream::Fail(int error) {
  // last_error_ keeps the first error, not the latest.
  if (!failed_) last_error_ = error;
  failed_ = true;
}

const std::string& OutputStream::Captured() const {
  // Before any OpenMemory nothing is captured; the captured text survives Close until the next
  // OpenMemory or the destructor.
  static const std::string kNothing;
  return captured_ ? *captured_ : kNothing;
}

}  // namespace zelvane
