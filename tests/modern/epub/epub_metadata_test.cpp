// What a book says of its text: the identifier the same text always gives, the title and author
// of its opening lines, and times as the package document and the archive write them.
#include "modern/epub/epub_metadata.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "input/zelvane_notation_reader.h"

namespace zelvane {
namespace {

// Takes the events and does nothing with them.
class NoSink final : public TextEventSink {
 public:
  void Text(std::string_view, SourcePosition) override {}
  void Gaiji(std::string_view, std::string_view, SourcePosition) override {}
  void Ruby(std::string_view, std::string_view, SourcePosition) override {}
  void LineEnd() override {}
  void PageBreak(PageBreakKind) override {}
  void Open(const Structure&) override {}
  void Close(const Structure&) override {}
};

std::string IdentifierOf(std::string_view text) {
  NoSink sink;
  TextDigest digest(sink);
  ReadZelvaneNotation(text, digest);
  return BookIdentifier(digest);
}

TEST(EpubMetadata, FingerprintIsFnv1a128) {
  // The published values of FNV-1a 128 for "" and "a", and a longer text.
  NoSink sink;
  TextDigest empty(sink);
  EXPECT_EQ(empty.Fingerprint()[0], 0x6c62272e07bb0142ull);
  EXPECT_EQ(empty.Fingerprint()[1], 0x62b821756295c58dull);
  TextDigest a(sink);
  a.Text("a", {1, 1});
  EXPECT_EQ(a.Fingerprint()[0], 0xd228cb696f1a8cafull);
  EXPECT_EQ(a.Fingerprint()[1], 0x78912b704e4a8964ull);
  // Bytes enough for every carry between the halves, as a big-number reference gives them.
  TextDigest longer(sink);
  longer.Text("Zelvane 縦書き", {1, 1});
  EXPECT_EQ(longer.Fingerprint()[0], 0xa7674086ad86c1a0ull);
  EXPECT_EQ(longer.Fingerprint()[1], 0x61600a876b3d688full);
}

TEST(EpubMetadata, IdentifierFollowsTheText) {
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string texts[] = {"",       "吾輩は猫である\n", "(漢字:かんじ)\n",
                               "漢字\n", "あ\fい\n",         "あ\nい\n"};
  std::vector<std::string> seen;
  for (const std::string& text : texts) {
    const std::string identifier = IdentifierOf(text);
    EXPECT_TRUE(std::regex_match(identifier, uuid)) << identifier;
    EXPECT_EQ(IdentifierOf(text), identifier) << "the same text, another identifier";
    for (const std::string& other : seen) EXPECT_NE(identifier, other) << text;
    seen.push_back(identifier);
  }
}

TEST(EpubMetadata, Times) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},          {951782400, "2000-02-29T00:00:00Z"},
      {1700000000, "2023-11-14T22:13:20Z"}, {-1, "1969-12-31T23:59:59Z"},
      {4107542399, "2100-02-28T23:59:59Z"}, {253402300800, "9999-12-31T23:59:59Z"},  // clamped
  };
  for (const auto& c : cases) EXPECT_EQ(ModifiedTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace zelvane
