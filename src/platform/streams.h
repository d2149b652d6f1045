#pragma once
// Buffered file streams with the two modes the writers use.
// Text mode: every line feed written becomes CR LF; on reading, every CR byte is dropped and a
// 0x1A byte ends the data. Raw mode changes nothing. Reading keeps the one-byte model (read a
// byte or end of input, push one byte back) and can go back to a remembered position, so a
// composer can read again bytes it consumed while trying a notation.
// Output files are written over in place and cut to their new length when closed: replacing a
// file's blocks (O_TRUNC) costs the file system far more than the bytes do when a conversion
// writes again into the files of an earlier one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zelvane {

enum class StreamMode { kText, kRaw };

// Bytes an InputStream reads from elsewhere than a file: one text read once and shared by several
// readers on other cores (shared_text.h).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The bytes from offset on that are at hand (waiting for them when none are yet); empty at the
  // end. The view stays valid until the next call. Bytes before keepFrom are not asked for again.
  virtual std::string_view BytesFrom(std::uint64_t offset, std::uint64_t keepFrom) = 0;
  // The reader reads no more.
  virtual void Done() = 0;
};

// Where an OutputStream's bytes go when they go to no file.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Take(std::string_view bytes) = 0;
};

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
  // The system's error code of the Open that failed (EISDIR for a folder); 0 after one that
  // succeeded.
  int LastError() const { return last_error_; }
  // Reads from bytes in memory (not copied; they must outlive the stream). For tests and fuzzing.
  // window bounds what one buffer fill holds, as short reads of a file would: with 1, Buffered()
  // never shows more than one byte, so a copier that takes runs from the buffer falls back to
  // its byte-by-byte path, which must give the same output.
  //   in.OpenMemory(text, StreamMode::kText, 1);  // every byte delivered on its own
  void OpenMemory(std::string_view bytes, StreamMode mode, std::size_t window = kWholeMemory);
  // Reads from source until Close, which tells it Done. Such a stream goes back only to a Mark()
  // it holds: the bytes before the read position are let go unless one is held.
  void OpenSource(ByteSource& source, StreamMode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0 || memory_ || source_ != nullptr; }
  // Text mode drops CR bytes and ends at 0x1A; a copier working on Buffered() must do the same.
  bool IsText() const { return mode_ == StreamMode::kText; }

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
  // Tell(), and the bytes from there on are kept for a Seek back until Unmark (or the next Mark).
  std::uint64_t Mark() {
    kept_ = Tell();
    return kept_;
  }
  void Unmark() { kept_ = kNoMark; }
  void Seek(std::uint64_t offset);
  // Offset of the byte Read returned last; valid right after that Read.
  std::uint64_t OffsetOfLastRead() const { return buffer_offset_ + position_ - 1; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  bool Fill();
  bool FillFromMemory();
  bool FillFromSource();

  int fd_ = -1;
  ByteSource* source_ = nullptr;
  static constexpr std::uint64_t kNoMark = static_cast<std::uint64_t>(-1);
  std::uint64_t kept_ = kNoMark;
  int last_error_ = 0;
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

  // Creates or replaces a file named in Shift-JIS. False when it cannot be opened. An existing
  // file keeps its blocks: it is written over and cut to the new length by Close.
  bool Open(std::string_view sjisName, StreamMode mode);
  // Collects the output in memory (see Captured). For tests and fuzzing.
  void OpenMemory(StreamMode mode);
  // Hands the output to sink a buffer at a time.
  void OpenSink(ByteSink& sink, StreamMode mode);
  // Flushes and closes. False when any write since Open failed (disk full, I/O error).
  bool Close();
  bool IsOpen() const { return fd_ >= 0 || memory_ || sink_ != nullptr; }
  bool Failed() const { return failed_; }
  // The system's error code of the first operation that failed since Open began (the open, a
  // write, the cut or the close); 0 when none failed.
  int LastError() const { return last_error_; }
  bool IsText() const { return mode_ == StreamMode::kText; }

  void Write(std::string_view bytes) {
    // Short pieces dominate (cells, tags, margins): copied here, inline, in one pass.
    if (bytes.size() <= kShortPiece && used_ + 2 * kShortPiece <= kBufferSize &&
        buffer_ != nullptr) {
      char* to = buffer_ + used_;
      if (mode_ == StreamMode::kText) {
        for (const char c : bytes) {
          if (c == '\n') *to++ = '\r';
          *to++ = c;
        }
      } else {
        for (const char c : bytes) *to++ = c;
      }
      used_ = static_cast<std::size_t>(to - buffer_);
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
  // Bytes without a line feed among them: no line-feed rule to apply, so copied as they are.
  void WriteWithoutLineFeeds(std::string_view bytes) {
    if (bytes.size() <= kBufferSize - used_ && buffer_ != nullptr) {
      std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    WriteRaw(bytes.data(), bytes.size());
  }
  // A number as "%d" writes it: decimal, no leading zeros or blanks.
  void WriteNumber(long long value);
  void Flush();

  // Room for size bytes (at most kLargestReserve) right in the buffer, for a writer that puts
  // together its output in place: it writes the bytes as they are to go out (in text mode with
  // "\r\n" for a line feed) and hands back the end of what it wrote:
  //   char* to = out.Reserve(64);  ...  out.Commit(to);
  // Null when the stream is not open.
  static constexpr std::size_t kLargestReserve = 1 << 14;
  char* Reserve(std::size_t size) {
    if (kBufferSize - used_ < size) Flush();
    return buffer_ == nullptr ? nullptr : buffer_ + used_;
  }
  void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_); }

  // Bytes written so far to a memory stream (after Flush or Close).
  const std::string& Captured() const;

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  static constexpr std::size_t kShortPiece = 16;
  void WriteLong(std::string_view bytes);
  void WriteRaw(const char* data, std::size_t size);
  void Send(const char* data, std::size_t size);  // to the file or the captured bytes

  void Fail(int error);  // remembers the first failure
  int fd_ = -1;
  ByteSink* sink_ = nullptr;
  int last_error_ = 0;
  bool memory_ = false;
  bool failed_ = false;
  StreamMode mode_ = StreamMode::kText;
  char* buffer_ = nullptr;
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;      // bytes handed to the file so far
  std::uint64_t earlierSize_ = 0;  // the length of the file Open found, cut by Close
  std::string* captured_ = nullptr;
};

}  // namespace zelvane
