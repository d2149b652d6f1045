#pragma once
// One text written once, on one core, and read whole by several readers, each at its own pace on
// cores of their own: the reading of a conversion's input that every classic edition composes
// from. The writer waits while it is more than kLead bytes ahead of the slowest reader, so memory
// stays flat whatever the size of the text; a block is let go once every reader is past it and
// holds no mark in it.
//   SharedText text(2);
//   writer thread: text.Take(block); ... text.Finish();
//   reader i:      InputStream in; in.OpenSource(text.Reader(i), StreamMode::kText); ...
//                  in.Close();  // the reader is done: the writer no longer waits for it
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/streams.h"

namespace zelvane {

class SharedText final : public ByteSink {
 public:
  static constexpr std::size_t kBlock = 1 << 18;
  static constexpr std::uint64_t kLead = 4 * kBlock;
  static constexpr std::size_t kSpareBlocks = 2;

  explicit SharedText(int readers);
  SharedText(const SharedText&) = delete;
  SharedText& operator=(const SharedText&) = delete;

  // The writer's side: the next bytes of the text, then its end.
  void Take(std::string_view bytes) override;
  void Finish();

  // Reader i (0 .. readers - 1), to open an InputStream on. Until it is Done the writer keeps
  // every byte it has not read.
  ByteSource& Reader(int i) { return *readers_[static_cast<std::size_t>(i)]; }
  // The writer waits for no reader any more: for readers that cannot run beside it (no thread
  // could be had), at the cost of holding the rest of the text.
  void HoldEverything();

 private:
  class Cursor final : public ByteSource {
   public:
    Cursor(SharedText& text, int index) : text_(text), index_(index) {}
    std::string_view BytesFrom(std::uint64_t offset, std::uint64_t keepFrom) override {
      return text_.BytesFrom(index_, offset, keepFrom);
    }
    void Done() override { text_.ReaderDone(index_); }

   private:
    SharedText& text_;
    int index_;
  };
  struct ReaderState {
    std::uint64_t read = 0;  // every byte before it is read
    std::uint64_t keep = 0;  // every byte before it may go
    bool done = false;
  };

  std::string_view BytesFrom(int reader, std::uint64_t offset, std::uint64_t keepFrom);
  void ReaderDone(int reader);
  // With mutex_ held: whether the writer is within lead bytes of every reader that counts.
  bool WriterMayGoOn(std::uint64_t lead) const;
  void LetGo();  // with mutex_ held

  std::mutex mutex_;
  std::condition_variable moreText_;  // readers wait on it
  std::condition_variable moreRoom_;  // the writer waits on it
  std::deque<std::unique_ptr<char[]>> blocks_;
  // Blocks let go, taken again before new ones: the same few blocks serve the whole text.
  std::vector<std::unique_ptr<char[]>> spare_;
  std::uint64_t firstBlock_ = 0;  // offset of blocks_.front()
  std::uint64_t written_ = 0;
  bool finished_ = false;
  bool holdEverything_ = false;
  // Who sleeps, so that nobody is woken for nothing: a wake-up for every block read or written
  // costs more than the copying.
  bool writerWaits_ = false;
  int readersWaiting_ = 0;
  std::vector<ReaderState> states_;
  std::vector<std::unique_ptr<Cursor>> readers_;
};

}  // namespace zelvane
