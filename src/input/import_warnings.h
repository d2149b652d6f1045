#pragma once
// What an import says about the text it read: a warning names a place of the source text and what
// became of it there. The caller words the place; a warning holds only the message after it:
//   warning: in.txt:2:5: U+20BB7 𠮷 has no Shift-JIS form; written as 〓
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zelvane {

// A place in the source text: line and column count characters, from 1.
struct SourcePosition {
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

struct ImportWarning {
  SourcePosition at;
  std::string message;  // UTF-8
};

// The first kKept warnings, and how many more there were. A text of nothing but bad bytes must
// not fill the memory, so later messages are never even worded:
//   warnings.Add(at, [&] { return DescribeBadBytes(bytes); });
class ImportWarnings {
 public:
  static constexpr std::size_t kKept = 20;

  template <typename MakeMessage>
  void Add(SourcePosition at, MakeMessage&& makeMessage) {
    if (kept_.size() < kKept) {
      kept_.push_back({at, std::forward<MakeMessage>(makeMessage)()});
    } else {
      ++more_;
    }
  }

  const std::vector<ImportWarning>& kept() const { return kept_; }
  // Warnings beyond the kept ones.
  std::uint64_t more() const { return more_; }
  std::uint64_t total() const { return kept_.size() + more_; }
  // Puts the kept ones in the order of their places (an import notes some only at a line's end).
  void SortByPlace();
  // The kept ones, then the count of the others, each "line:column: message" (for tests and logs).
  std::string Summary() const;

 private:
  std::vector<ImportWarning> kept_;
  std::uint64_t more_ = 0;
};

}  // namespace zelvane
