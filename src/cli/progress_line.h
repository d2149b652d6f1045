#pragma once
// The one line on standard error that shows how a batch goes, redrawn in place on a terminal:
//   "3 of 10 done, 12.4 MB/s: novel.txt"
// Not safe to share between threads by itself: the batch calls it under its lock.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvane {

// The line for done of total inputs at a speed, naming the input at hand (may be empty), cut to
// fit in columns - 1 terminal columns (a wide character takes two).
std::string ProgressText(std::size_t done, std::size_t total, double megabytesPerSecond,
                         std::string_view utf8Name, int columns);

class ProgressLine {
 public:
  // Draws nothing at all unless shown.
  ProgressLine(bool shown, std::size_t total, int columns);

  void Started(std::string_view utf8Name);
  void Finished(std::string_view utf8Name, std::uint64_t bytes);
  // Takes the line away so that other lines can be printed; Draw puts it back.
  void Clear();
  void Draw();

 private:
  bool shown_;
  std::size_t total_;
  int columns_;
  std::size_t done_ = 0;
  std::uint64_t bytes_ = 0;
  std::vector<std::string> running_;  // in the order they started
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace zelvane
