#pragma once
// A reader of a notation that works a line at a time (Aozora Bunko's, the novel sites'): the
// importer cuts the decoded text into lines and hands each on.
#include <cstdint>
#include <string_view>

namespace zelvane {

class NotationLineReader {
 public:
  virtual ~NotationLineReader() = default;
  // One line without its line end, in valid UTF-8; lineEnds is false where a line longer than the
  // caller keeps at once was cut, to go on in the next call (whose firstColumn follows on).
  // Columns count characters.
  virtual void ReadLine(std::string_view line, std::uint64_t lineNumber, std::uint64_t firstColumn,
                        bool lineEnds) = 0;
  // The text ended.
  virtual void Finish() = 0;
};

}  // namespace zelvane
