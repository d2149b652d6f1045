#pragma once
// Buffered file streams with the two modes the writers use.
// Text mode: every line feed written becomes CR LF; on reading, every CR byte is dropped and a
// 0x1A byte ends the data. Raw mode changes nothing. Reading keeps the one-byte model (read a
// byte or end of input, push one byte back) and can go back to a remembered position, so a
// composer can read again bytes it consumed while trying a notation.
#include <cstdint>
#include <string_view>

namespace zelvane {

enum class StreamMode { kText, kRaw };

constexpr int kEndOfInput = -1;

class InputStream {
 public:
  InputStream() = default;
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Opens a file named in Shift-JIS. False when it cannot be opened or is a folder.
  bool Open(std::string_view sjisName, StreamMode mode);
  // Reads from bytes in memory (not copied; they must outlive the stream). For tests and fuzzing.
  void OpenMemory(std::string_view bytes, StreamMode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0 || memory_; }

  // Next byte 0..255, or kEndOfInput.
  int Read() {
    if (pushed_ != kNothingPushed) {
      const int c = pushed_;
      pushed_ = kNothingPushed;
      return c;
    }
    for (;;) {
      if (position_ == length_ && !Fill()) return kEndOfInput;
      const unsigned char c = static_cast<unsigned char>(buffer_[position_]);
      if (mode_ == StreamMode::kText) {
        if (c == 0x0D) {
          ++position_;
          continue;
        }
        if (c == 0x1A) return kEndOfInput;  // stays put: every later read ends too
      }
      last_offset_ = buffer_offset_ + position_;
      ++position_;
      return c;
    }
  }

  // Gives back the byte just read (kEndOfInput is ignored).
  void PushBack(int c) {
    if (c != kEndOfInput) pushed_ = c;
  }

  // The raw bytes buffered after the read position (empty while a byte is pushed back), so that
  // a copier can take a run of ordinary bytes at once instead of byte by byte. The text-mode
  // filter has not looked at them: a caller takes only bytes from 0x20 up, which it never
  // changes. Skip(n) consumes n of them.
  std::string_view Buffered() {
    if (pushed_ != kNothingPushed) return {};
    if (position_ == length_ && !Fill()) return {};
    return std::string_view(buffer_ + position_, length_ - position_);
  }
  void Skip(std::size_t count) {
    if (count == 0) return;
    position_ += count;
    last_offset_ = buffer_offset_ + position_ - 1;
  }

  // Up to size bytes at once, as a raw stream delivers them (for scans over a whole file);
  // 0 at end of input. Use on raw streams only.
  std::size_t ReadBlock(char* destination, std::size_t size);

  // Offset of the byte the next Read returns; Seek(Tell()) later reads it again.
  std::uint64_t Tell() const {
    return pushed_ != kNothingPushed ? last_offset_ : buffer_offset_ + position_;
  }
  void Seek(std::uint64_t offset);
  // Offset of the byte Read returned last (also when it was given back by PushBack).
  std::uint64_t OffsetOfLastRead() const { return last_offset_; }

 private:
  static constexpr int kNothingPushed = -2;
  static constexpr std::size_t kBufferSize = 1 << 16;
  bool Fill();

  int fd_ = -1;
  bool memory_ = false;
  StreamMode mode_ = StreamMode::kText;
  const char* buffer_ = nullptr;
  char* owned_buffer_ = nullptr;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  std::uint64_t buffer_offset_ = 0;  // file offset of buffer_[0]
  std::uint64_t last_offset_ = 0;    // file offset of the byte Read returned last
  int pushed_ = kNothingPushed;
  std::string_view memory_bytes_;
};

class OutputStream {
 public:
  OutputStream() = default;
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Creates or replaces a file named in Shift-JIS. False when it cannot be opened.
  bool Open(std::string_view sjisName, StreamMode mode);
  // Collects the output in memory (see Captured). For tests and fuzzing.
  void OpenMemory(StreamMode mode);
  // Flushes and closes. False when any write since Open failed (disk full, I/O error).
  bool Close();
  bool IsOpen() const { return fd_ >= 0 || memory_; }
  bool Failed() const { return failed_; }

  void Write(std::string_view bytes);
  void WriteByte(char c) {
    if (c == '\n' && mode_ == StreamMode::kText) {
      Write(std::string_view("\n", 1));
      return;
    }
    if (used_ == kBufferSize) Flush();
    buffer_[used_++] = c;
  }
  // A number as "%d" writes it: decimal, no leading zeros or blanks.
  void WriteNumber(long long value);
  void Flush();

  // Bytes written so far to a memory stream (after Flush or Close).
  const std::string& Captured() const;

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void WriteRaw(const char* data, std::size_t size);

  int fd_ = -1;
  bool memory_ = false;
  bool failed_ = false;
  StreamMode mode_ = StreamMode::kText;
  char* buffer_ = nullptr;
  std::size_t used_ = 0;
  std::string* captured_ = nullptr;
};

}  // namespace zelvane
