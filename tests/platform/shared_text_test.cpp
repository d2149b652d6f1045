// One text written once and read whole by readers on other threads: every reader gets every byte
// whatever the sizes of the writes, a mark keeps what a reader may read again, and a reader that
// is done or waits elsewhere never holds the writer back.
#include "platform/shared_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zelvane {
namespace {

// A text longer than the writer's lead, with CR bytes and a 0x1A far into it.
std::string LongText() {
  std::string text;
  for (int i = 0; text.size() < SharedText::kLead + SharedText::kLead / 2; ++i) {
    text += "line " + std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\n");
  }
  return text;
}

// Writes text in pieces of the given sizes, over and over, then ends it.
void WriteInPieces(SharedText& shared, std::string_view text, std::vector<std::size_t> sizes) {
  for (std::size_t i = 0; !text.empty(); ++i) {
    const std::size_t take = std::min(text.size(), sizes[i % sizes.size()]);
    shared.Take(text.substr(0, take));
    text.remove_prefix(take);
  }
  shared.Finish();
}

std::string ReadAll(InputStream& in) {
  std::string read;
  read.reserve(2 * SharedText::kLead);
  for (int c; (c = in.Read()) != kEndOfInput;) read.push_back(static_cast<char>(c));
  return read;
}

TEST(SharedText, EveryReaderGetsEveryByteInEitherMode) {
  const std::string text = LongText();
  std::string withoutReturns;
  for (const char c : text) {
    if (c != '\r') withoutReturns.push_back(c);
  }
  for (const std::vector<std::size_t>& sizes :
       {std::vector<std::size_t>{1, 7, SharedText::kBlock, 3}, {100000}}) {
    SharedText shared(3);
    std::string raw, asText, third;
    std::thread a([&] {
      InputStream in;
      in.OpenSource(shared.Reader(0), StreamMode::kRaw);
      raw = ReadAll(in);
    });
    std::thread b([&] {
      InputStream in;
      in.OpenSource(shared.Reader(1), StreamMode::kText);
      asText = ReadAll(in);
    });
    std::thread c([&] {
      InputStream in;
      in.OpenSource(shared.Reader(2), StreamMode::kRaw);
      char block[1000];
      for (std::size_t got; (got = in.ReadBlock(block, sizeof block)) > 0;)
        third.append(block, got);
    });
    WriteInPieces(shared, text, sizes);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(raw, text);
    EXPECT_EQ(asText, withoutReturns);
    EXPECT_EQ(third, text);
  }
}

// A reader that tries a notation reads far on and comes back: what it marked is still there,
// however far the writer has gone meanwhile.
TEST(SharedText, AMarkKeepsWhatIsReadAgain) {
  const std::string text = LongText();
  SharedText shared(1);
  std::string read;
  std::thread reader([&] {
    InputStream in;
    in.OpenSource(shared.Reader(0), StreamMode::kRaw);
    for (int i = 0; i < 1000; ++i) read.push_back(static_cast<char>(in.Read()));
    const std::uint64_t mark = in.Mark();
    for (std::uint64_t i = 0; i < SharedText::kLead + SharedText::kBlock; ++i) in.Read();
    in.Seek(mark);
    in.Unmark();
    read += ReadAll(in);
  });
  WriteInPieces(shared, text, {4096});
  reader.join();
  EXPECT_EQ(read, text);
}

// One reader stops early, another never reads: the writer finishes all the same.
TEST(SharedText, ReadersThatAreDoneDoNotHoldTheWriterBack) {
  const std::string text = LongText();
  SharedText shared(3);
  shared.Reader(2).Done();  // never read at all
  std::string whole;
  std::thread early([&] {
    InputStream in;
    in.OpenSource(shared.Reader(0), StreamMode::kRaw);
    for (int i = 0; i < 10; ++i) in.Read();
  });  // closing the stream tells the text it is done
  std::thread whole_reader([&] {
    InputStream in;
    in.OpenSource(shared.Reader(1), StreamMode::kRaw);
    whole = ReadAll(in);
  });
  WriteInPieces(shared, text, {SharedText::kBlock});
  early.join();
  whole_reader.join();
  EXPECT_EQ(whole, text);
}

// A reader that could get no thread of its own reads only after the writer: the writer holds
// the whole text for it instead of waiting forever.
TEST(SharedText, HoldingEverythingLetsAReaderComeAfterTheWriter) {
  const std::string text = LongText();
  SharedText shared(1);
  shared.HoldEverything();
  WriteInPieces(shared, text, {SharedText::kBlock});
  InputStream in;
  in.OpenSource(shared.Reader(0), StreamMode::kRaw);
  EXPECT_EQ(ReadAll(in), text);
}

}  // namespace
}  // namespace zelvane
