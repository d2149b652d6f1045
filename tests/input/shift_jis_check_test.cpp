#include "input/shift_jis_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

std::string NotShiftJis(std::uint64_t offset) {
  return "warning: in.txt is not valid Shift-JIS (first bad byte at offset " +
         std::to_string(offset) + "); such bytes are shown as blank cells or dropped\n";
}
const std::string kUtf8 =
    "warning: in.txt looks like UTF-8, not Shift-JIS; it is converted as the bytes it is, so its "
    "Japanese will not read correctly\n";
std::string Utf8WithBadBytes(std::uint64_t offset) {
  return "warning: in.txt looks like UTF-8 with bytes that are not (first at offset " +
         std::to_string(offset) +
         "), so it was read as Shift-JIS and its Japanese will not read correctly; "
         "--encoding utf-8 reads it as UTF-8, each bad byte as 〓\n";
}

std::string WarningOfBlocks(const std::vector<std::string>& blocks) {
  ShiftJisCheck check;
  for (const std::string& block : blocks) check.Feed(block);
  return check.Warning("in.txt");
}

// The bytes fed in blocks of the given size.
std::string WarningInBlocksOf(const std::string& bytes, std::size_t size) {
  ShiftJisCheck check;
  for (std::size_t at = 0; at < bytes.size(); at += size) {
    check.Feed(std::string_view(bytes).substr(at, size));
  }
  return check.Warning("in.txt");
}

TEST(ShiftJisCheck, WarnsAboutTheFirstBadByteWhereverTheBlocksEnd) {
  const std::string kSample(ShiftJisCheck::kSampleBytes, 'a');
  const std::string kUtf8Japanese = "日本";  // as Shift-JIS: a pair, a katakana, a pair, a katakana
  const struct {
    const char* what;
    std::vector<std::string> blocks;
    std::string warning;
  } cases[] = {
      {"nothing", {}, ""},
      {"empty blocks", {"", ""}, ""},
      {"ASCII and control bytes", {std::string("a\0\x1F\x7F\n", 5)}, ""},
      {"pairs and half-width katakana", {Sjis("漢字、ｱｲ"), "\xA1\xDF"}, ""},
      {"pair cut between two blocks", {"a\x82", "\xA0z"}, ""},
      {"pair cut, its trail alone in a block", {"a\x82", "\xA0", "b"}, ""},
      {"lead byte then a bad trail in the next block", {"ab\x82", "\x7F"}, NotShiftJis(2)},
      {"lead byte then a space", {"\x82\x20"}, NotShiftJis(0)},
      {"lead byte ends the input", {"abc\x82"}, NotShiftJis(3)},
      {"lead byte ends the input, alone in its block", {"ab", "\x82"}, NotShiftJis(2)},
      {"lead byte ends the input, then an empty block", {"ab\x82", ""}, NotShiftJis(2)},
      {"0x80", {"ab\x80"}, NotShiftJis(2)},
      {"0xA0 is no katakana", {"aaaa", "b\xA0"}, NotShiftJis(5)},
      {"0xFD", {"\xFD"}, NotShiftJis(0)},
      {"only the first bad byte counts", {"a\x80", "\xFF"}, NotShiftJis(1)},
      {"bad bytes after a bad trail", {"\x82\x7F\x80"}, NotShiftJis(0)},
      {"trail bytes that are valid", {"\x81\x40\x9F\x7E\xE0\x80\xFC\xFC"}, ""},
      {"UTF-8", {"灯台の手紙\n"}, kUtf8},
      {"UTF-8 cut between blocks", {"灯台", "の手紙"}, kUtf8},
      {"UTF-8 with a bad byte", {testing::Repeat("あ", 8) + "\xFF"}, Utf8WithBadBytes(24)},
      {"UTF-8 in the sample's last bytes", {kSample.substr(6), kUtf8Japanese}, kUtf8},
      {"UTF-8 only past the sample", {kSample, kUtf8Japanese}, ""},
      {"bad byte past the sample", {kSample, "ab\x80"}, NotShiftJis(kSample.size() + 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WarningOfBlocks(c.blocks), c.warning);
    std::string bytes;
    for (const std::string& block : c.blocks) bytes += block;
    for (const std::size_t size : {1, 2, 3, 7}) {
      EXPECT_EQ(WarningInBlocksOf(bytes, size), c.warning) << "in blocks of " << size;
    }
  }
}

TEST(ShiftJisCheck, SettlesOnceTheSampleIsFullAndABadByteFound) {
  ShiftJisCheck check;
  check.Feed("\x80");
  EXPECT_FALSE(check.Settled());  // UTF-8 could still show in the sample
  check.Feed(std::string(ShiftJisCheck::kSampleBytes - 2, 'a'));
  EXPECT_FALSE(check.Settled());
  check.Feed("a");
  EXPECT_TRUE(check.Settled());

  ShiftJisCheck valid;
  valid.Feed(std::string(ShiftJisCheck::kSampleBytes + 1, 'a'));
  EXPECT_FALSE(valid.Settled());  // a bad byte may still come
}

}  // namespace
}  // namespace zelvane
