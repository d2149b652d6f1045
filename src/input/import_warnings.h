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

// What a warning is about: a kind a text can hold hundreds of is summed up after its first few.
enum class WarningKind : std::uint8_t { kOther, kReadingTooLong };
inline constexpr std::size_t kWarningKinds = 2;

struct ImportWarning {
  SourcePosition at;
  std::string message;  // UTF-8
  WarningKind kind = WarningKind::kOther;
};

// The first kKept warnings (of a kind other than kOther, the first kKeptOfAKind), and how many
// more there were. A text of nothing but bad bytes must not fill the memory, so later messages
// are never even worded:
//   warnings.Add(at, [&] { return DescribeBadBytes(bytes); });
// Kept all, every warning is (the user asked for every place).
class ImportWarnings {
 public:
  static constexpr std::size_t kKept = 20;
  static constexpr std::uint64_t kKeptOfAKind = 5;

  ImportWarnings() = default;
  explicit ImportWarnings(bool keepAll) : keepAll_(keepAll) {}

  template <typename MakeMessage>
  void Add(SourcePosition at, MakeMessage&& makeMessage) {
    Add(at, WarningKind::kOther, std::forward<MakeMessage>(makeMessage));
  }
  template <typename MakeMessage>
  void Add(SourcePosition at, WarningKind kind, MakeMessage&& makeMessage) {
    const auto index = static_cast<std::size_t>(kind);
    const bool room =
        kept_.size() < kKept && (kind == WarningKind::kOther || keptOf_[index] < kKeptOfAKind);
    if (keepAll_ || room) {
      kept_.push_back({at, std::forward<MakeMessage>(makeMessage)(), kind});
      ++keptOf_[index];
    } else {
      ++more_;
      ++moreOf_[index];
    }
  }

  const std::vector<ImportWarning>& kept() const { return kept_; }
  // Warnings beyond the kept ones, of every kind and of one.
  std::uint64_t more() const { return more_; }
  std::uint64_t more(WarningKind kind) const { return moreOf_[static_cast<std::size_t>(kind)]; }
  std::uint64_t total() const { return kept_.size() + more_; }
  // Puts the kept ones in the order of their places (an import notes some only at a line's end).
  void SortByPlace();
  // The kept ones, then the count of the others, each "line:column: message" (for tests and logs).
  std::string Summary() const;

 private:
  bool keepAll_ = false;
  std::vector<ImportWarning> kept_;
  std::uint64_t more_ = 0;
  std::uint64_t keptOf_[kWarningKinds] = {};
  std::uint64_t moreOf_[kWarningKinds] = {};
};

}  // namespace zelvane
