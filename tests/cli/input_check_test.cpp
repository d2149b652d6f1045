#include "cli/input_check.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace zelvane {
namespace {

std::string NotShiftJis(std::size_t offset) {
  return "warning: in.txt is not valid Shift-JIS (first bad byte at offset " +
         std::to_string(offset) + "); such bytes are shown as blank cells or dropped\n";
}

// The file is read in blocks as large as the sample: the cases put a pair across the first
// boundary and bad bytes well past it.
TEST(InputWarning, ReadsTheWholeFileInBlocks) {
  constexpr std::size_t kBlock = 1 << 16;
  const std::string lead(kBlock - 1, 'a');
  const struct {
    const char* what;
    std::string bytes;
    std::string warning;
  } cases[] = {
      {"empty file", "", ""},
      {"pair across the first block's end", lead + "\x82\xA0" + "b", ""},
      {"bad trail after the first block's end", lead + "\x82\x7F", NotShiftJis(kBlock - 1)},
      {"lead byte ends the file", lead + "a\x82", NotShiftJis(kBlock)},
      {"bad byte in the fourth block", std::string(3 * kBlock + 5, 'a') + "\xFD",
       NotShiftJis(3 * kBlock + 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / "in.txt", c.bytes);
    EXPECT_EQ(InputWarning(folder / "in.txt", "in.txt"), c.warning);
  }
}

TEST(InputWarning, SaysNothingOfAFileThatCannotBeOpened) {
  testing::TempFolder folder;
  EXPECT_EQ(InputWarning(folder / "missing.txt", "missing.txt"), "");
}

}  // namespace
}  // namespace zelvane
