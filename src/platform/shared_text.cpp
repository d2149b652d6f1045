/*
 * Passes one text from a writer thread to several readers through a deque of kBlock-sized blocks
 * guarded by one mutex. Take appends bytes and sleeps on moreRoom_ while the writer is too far
 * ahead. Each reader's BytesFrom records how far it has read and what it still needs, lets go of
 * blocks behind every live reader, and sleeps on moreText_ until bytes arrive or Finish is called.
 * ReaderDone stops a reader from holding back either the writer or the blocks.
 */
#include "platform/shared_text.h"

#include <algorithm>
#include <cstring>

namespace zelvane {

SharedText::SharedText(int readers) : states_(static_cast<std::size_t>(readers)) {
  for (int i = 0; i < readers; ++i) readers_.push_back(std::make_unique<Cursor>(*this, i));
}

// Example: with kLead at 1048576, a live reader at 100 and written_ at 1048677 are 1048577 apart,
// so the writer stops; a reader marked done never stops it.
bool SharedText::WriterMayGoOn(std::uint64_t lead) const {
  if (holdEverything_) return true;
  for (const ReaderState& state : states_) {
    if (!state.done && written_ - state.read > lead) return false;
  }
  return true;
}

void SharedText::LetGo() {
  std::uint64_t keep = written_;
  for (const ReaderState& state : states_) {
    if (!state.done) keep = std::min(keep, state.keep);
  }
  // keep never exceeds written_, so the block being filled is never let go; this is why Take finds
  // blocks_ empty only at a block boundary. Example: keep 600000 frees the blocks at 0 and 262144
  // and leaves firstBlock_ at 524288.
  while (!blocks_.empty() && firstBlock_ + kBlock <= keep) {
    if (spare_.size() < kSpareBlocks) spare_.push_back(std::move(blocks_.front()));
    blocks_.pop_front();
    firstBlock_ += kBlock;
  }
}

void SharedText::Take(std::string_view bytes) {
  while (!bytes.empty()) {
    std::unique_lock lock(mutex_);
    if (!WriterMayGoOn(kLead)) {
      // Woken once the slowest reader has caught up half the lead, not at each block it reads.
      writerWaits_ = true;
      moreRoom_.wait(lock, [this] { return WriterMayGoOn(kLead / 2); });
      writerWaits_ = false;
    }
    const std::size_t at = static_cast<std::size_t>(written_ % kBlock);
    if (at == 0) {
      // A block may have gone while readers were past it: the next one starts at written_.
      if (blocks_.empty()) firstBlock_ = written_;
      if (spare_.empty()) {
        blocks_.push_back(std::make_unique<char[]>(kBlock));
      } else {
        blocks_.push_back(std::move(spare_.back()));
        spare_.pop_back();
      }
    }
    const std::size_t take = std::min(bytes.size(), kBlock - at);
    // Readers only look at bytes before written_, so this copy may run without the lock; the
    // block itself does not move (only the deque's pointers do).
    char* block = blocks_.back().get();
    lock.unlock();
    std::memcpy(block + at, bytes.data(), take);
    lock.lock();
    written_ += take;
    bytes.remove_prefix(take);
    const bool wake = readersWaiting_ > 0;
    lock.unlock();
    if (wake) moreText_.notify_all();
  }
}

void SharedText::Finish() {
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  moreText_.notify_all();
}

void SharedText::HoldEverything() {
  {
    const std::lock_guard lock(mutex_);
    holdEverything_ = true;
  }
  moreRoom_.notify_all();
}

std::string_view SharedText::BytesFrom(int reader, std::uint64_t offset, std::uint64_t keepFrom) {
  std::unique_lock lock(mutex_);
  ReaderState& state = states_[static_cast<std::size_t>(reader)];
  state.read = offset;
  // keep only moves forward and never past offset, so a later, earlier keepFrom cannot ask for a
  // block already freed.
  state.keep = std::max(state.keep, std::min(keepFrom, offset));
  LetGo();
  if (writerWaits_ && WriterMayGoOn(kLead / 2)) moreRoom_.notify_all();
  if (!finished_ && written_ <= offset) {
    ++readersWaiting_;
    moreText_.wait(lock, [&] { return finished_ || written_ > offset; });
    --readersWaiting_;
  }
  // An offset below firstBlock_ asks for bytes already let go; like the end of a finished text, it
  // returns an empty view.
  if (offset >= written_ || offset < firstBlock_) return {};
  const std::uint64_t inBlocks = offset - firstBlock_;
  const char* block = blocks_[static_cast<std::size_t>(inBlocks / kBlock)].get();
  const std::size_t at = static_cast<std::size_t>(inBlocks % kBlock);
  const std::size_t length =
      static_cast<std::size_t>(std::min<std::uint64_t>(kBlock - at, written_ - offset));
  return std::string_view(block + at, length);
}

void SharedText::ReaderDone(int reader) {
  {
    const std::lock_guard lock(mutex_);
    states_[static_cast<std::size_t>(reader)].done = true;
    LetGo();
  }
  moreRoom_.notify_all();
}

}  // namespace zelvane
