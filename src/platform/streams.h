#pragma once
// Buffered file streams with the two modes the writers use.
// Text mode: every line feed written becomes CR LF; on reading, every CR byte is dropped and a
// 0x1A byte ends the data. Raw mode changes nothing. Reading keeps the one-byte model (read a
// byte or end of input, push one byte back) and can go back to a remembered position, so a
// composer can read again bytes it consumed while trying a notation.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelvane {

enum class StreamMode { kText, kRaw };

constexpr int kEndOfInput = -1;
constexpr std::size_t kWholeMemory = static_cast<std::size_t>(-1);

class InputStream {
 public:
  InputStream() = default;
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Opens a file named in Shift-JIS. False when it cannot be opened or is a folder.
  bool Open(std::string_view sjisName, StreamMode mode);
  // Reads from bytes in memory (not copied; they must outlive the stream). For tests and fuzzing.
  // window bounds what one buffer fill holds, as short reads of a file would: with 1, Buffered()
  // never shows more than one byte, so a copier that takes runs from the buffer falls back to
  // its byte-by-byte path, which must give the same output.
  //   in.OpenMemory(text, StreamMode::kText, 1);  // every byte delivered on its own
  void OpenMemory(std::string_view bytes, StreamMode mode, std::size_t window = kWholeMemory);
  void Close();
  bool IsOpen() const { return fd_ >= 0 || memory_; }

  // Next byte 0..255, or kEndOfInput.
  int Read() {
    for (;;) {
      if (position_ == length_ && !Fill()) return kEndOfInput;
      const unsigned char c = static_cast<unsigned char>(buffer_[position_]);
      if (c < filter_below_) {  // text mode: CR and 0x1A, one compare for every other byte
        if (c == 0x0D) {
          ++position_;
          continue;
        }
        if (c == 0x1A) return kEndOfInput;  // stays put: every later read ends too
      }
      ++position_;
      return c;
    }
  }

  // Gives back the byte just read (kEndOfInput is ignored): it is still in the buffer, right
  // before the read position.
  void PushBack(int c) {
    if (c != kEndOfInput) --position_;
  }

  // The raw bytes buffered after the read position, so that a copier can take a run of ordinary
  // bytes at once instead of byte by byte. The text-mode filter has not looked at them: a caller
  // takes only bytes from 0x20 up, which it never changes. Skip(n) consumes n of them.
  std::string_view Buffered() {
    if (position_ == length_ && !Fill()) return {};
    return std::string_view(buffer_ + position_, length_ - position_);
  }
  void Skip(std::size_t count) { position_ += count; }

  // Up to size bytes at once, as a raw stream delivers them (for scans over a whole file);
  // 0 at end of input. Use on raw streams only.
  std::size_t ReadBlock(char* destination, std::size_t size);

  // Offset of the byte the next Read returns; Seek(Tell()) later reads it again.
  std::uint64_t Tell() const { return buffer_offset_ + position_; }
  void Seek(std::uint64_t offset);
  // Offset of the byte Read returned last; valid right after that Read.
  std::uint64_t OffsetOfLastRead() const { return buffer_offset_ + position_ - 1; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  bool Fill();
  bool FillFromMemory();

  int fd_ = -1;
  bool memory_ = false;
  StreamMode mode_ = StreamMode::kText;
  const char* buffer_ = nullptr;
  char* owned_buffer_ = nullptr;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  std::uint64_t buffer_offset_ = 0;  // file offset of buffer_[0]
  unsigned char filter_below_ = 0;   // text mode: 0x1B, so CR and 0x1A take the careful path
  std::string_view memory_bytes_;
  std::size_t memory_window_ = kWholeMemory;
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

  void Write(std::string_view bytes) {
    // Short pieces dominate (cells, tags, margins): copied here, inline, in one pass.
    if (bytes.size() <= kShortPiece && buffer_ != nullptr &&
        used_ + 2 * kShortPiece <= kBufferSize) {
      for (const char c : bytes) {
        if (c == '\n' && mode_ == StreamMode::kText) buffer_[used_++] = '\r';
        buffer_[used_++] = c;
      }
      return;
    }
    WriteLong(bytes);
  }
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
  static constexpr std::size_t kShortPiece = 16;
  void WriteLong(std::string_view bytes);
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
