/*
 * Tests the horizontal writer. WriteHorizontal reads a text file and writes the document start, a
 * blockquote body of escaped text with ruby shown inline, an optional afterword and the document
 * end, then reports completion through the recorded messages. Expected files are built around
 * FrameOf, so these tests pin only what lies between the frame pieces. Failure cases check the
 * result code, the name left in the job's FailedName and that no output file or message remains. A
 * randomized test requires the same output whether the input is read whole or one byte at a time.
 */
#include "classic/horizontal/horizontal_writer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "core/messages_text.h"
#include "test_support.h"
#include "classic/document/document_body.h"
#include "classic/document/document_head.h"

namespace zelvane {
namespace {

using testing::ReadFileBytes;
using testing::Repeat;
using testing::Sjis;
using testing::TempFolder;
using testing::WithCrLf;
using testing::WriteFileBytes;

// The frame around the text, as the frame writers give it for this job.
struct Frame {
  std::string start;
  std::string end;
};

// Captures the dkHorizontal start and end in memory for the same settings and job, so expectations
// follow the frame writers. Tests call it after Run, since a run can change the job, as
// RelativeBackgroundPath shows.
Frame FrameOf(const TFormatSettings& settings, const TConversionJob& job) {
  OutputStream start;
  start.OpenMemory(StreamMode::kText);
  WriteDocumentStart(settings, job, dkHorizontal, start);
  start.Close();
  OutputStream end;
  end.OpenMemory(StreamMode::kText);
  WriteDocumentEnd(settings, job, dkHorizontal, end);
  end.Close();
  return {start.Captured(), end.Captured()};
}

// Each test gets a fresh temporary folder, default settings, an empty job and a message recorder
// that Run hands to WriteHorizontal.
class WriteHorizontalTest : public ::testing::Test {
 protected:
  int Run(const std::string& input, const std::string& output) {
    return WriteHorizontal(settings, *job, shown, input, output);
  }

  TempFolder folder;
  TFormatSettings settings = DefaultFormatSettings();
  std::unique_ptr<TConversionJob> job = testing::EmptyJob();
  RecordingMessages shown;
};

// The CRLF input lines each end in "<BR>", the ruby group becomes base, dash, reading, dash, and
// "<b>" is escaped. WithCrLf turns every expected "\n" into "\r\n", because the file is written
// with CRLF line ends.
TEST_F(WriteHorizontalTest, WholeFileInTextMode) {
  WriteFileBytes(folder / "in.txt", Sjis("一行目\r\n(漢字:かんじ)<b>\r\n"));
  ASSERT_EQ(Run(folder / "in.txt", folder / "outy.htm"), kWriterSuccess);
  const Frame frame = FrameOf(settings, *job);
  const std::string body = WithCrLf("<blockquote>\n<br>\n" + Sjis("一行目") + "<BR>\n" +
                                    Sjis("漢字―かんじ―") + "&lt;b&gt;<BR>\n</blockquote>\n");
  EXPECT_EQ(ReadFileBytes(folder / "outy.htm"), frame.start + body + frame.end);
  // A successful run shows exactly one message, a completion.
  ASSERT_EQ(shown.entries.size(), 1u);
  EXPECT_EQ(shown.entries[0].text, messages::kHorizontalFileDone);
  EXPECT_EQ(shown.entries[0].kind, MessageKind::kCompletion);
}

// The afterword's text goes after the closing blockquote, inside a size 2 black font block framed
// by "<br>" lines, and before the document end.
TEST_F(WriteHorizontalTest, AfterwordSitsBetweenTextAndDocumentEnd) {
  WriteFileBytes(folder / "in.txt", "text");
  WriteFileBytes(folder / "after.txt", "after");
  settings.Afterword.Text.Assign(folder / "after.txt");
  settings.TopLinkText.Assign("top");
  ASSERT_EQ(Run(folder / "in.txt", folder / "outy.htm"), kWriterSuccess);
  const Frame frame = FrameOf(settings, *job);
  const std::string middle = WithCrLf(
      "<blockquote>\n<br>\ntext</blockquote>\n"
      "<br>\n<font size=2 color=\"#000000\">\nafter</font>\n<br>\n");
  EXPECT_EQ(ReadFileBytes(folder / "outy.htm"), frame.start + middle + frame.end);
}

// A missing afterword gives kAfterwordNotWritten, but the frame and body are still written whole
// and no completion message is shown.
TEST_F(WriteHorizontalTest, MissingAfterwordStillFinishesTheFile) {
  WriteFileBytes(folder / "in.txt", "text");
  settings.Afterword.Text.Assign(folder / "missing.txt");
  EXPECT_EQ(Run(folder / "in.txt", folder / "outy.htm"), kAfterwordNotWritten);
  const Frame frame = FrameOf(settings, *job);
  EXPECT_EQ(ReadFileBytes(folder / "outy.htm"),
            frame.start + WithCrLf("<blockquote>\n<br>\ntext</blockquote>\n") + frame.end);
  EXPECT_TRUE(shown.entries.empty());
}

// The background is made relative to the output's folder, so folder/img/bg.gif seen from
// folder/outy.htm becomes "./img/bg.gif". That value is stored on the job and used in the
// background attribute, while the settings keep the absolute path.
TEST_F(WriteHorizontalTest, BackgroundIsRelativeToTheHorizontalFile) {
  WriteFileBytes(folder / "in.txt", "text");
  settings.BackgroundImage.Assign(folder / "img/bg.gif");
  ASSERT_EQ(Run(folder / "in.txt", folder / "outy.htm"), kWriterSuccess);
  EXPECT_EQ(job->RelativeBackgroundPath.view(), "./img/bg.gif");
  EXPECT_NE(ReadFileBytes(folder / "outy.htm").find(" background=\"./img/bg.gif\">\r\n"),
            std::string::npos);
  EXPECT_EQ(settings.BackgroundImage.view(), folder / "img/bg.gif");
}

// A folder given as input cannot be opened. A file holding only a CR before 0x1A counts as empty,
// like a zero-byte file.
TEST_F(WriteHorizontalTest, FailuresNameTheFile) {
  WriteFileBytes(folder / "in.txt", "text");
  WriteFileBytes(folder / "empty.txt", "");
  WriteFileBytes(folder / "eof.txt", "\r\x1A" "text");
  const struct {
    std::string input;
    std::string output;
    WriterResult result;
    std::string failedName;
  } cases[] = {
      {folder / "missing.txt", folder / "a.htm", kInputCannotOpen, folder / "missing.txt"},
      {folder.path(), folder / "a.htm", kInputCannotOpen, folder.path()},
      {folder / "empty.txt", folder / "a.htm", kInputEmpty, folder / "empty.txt"},
      {folder / "eof.txt", folder / "a.htm", kInputEmpty, folder / "eof.txt"},
      {folder / "in.txt", folder / "no/such/a.htm", kOutputCannotOpen, folder / "no/such/a.htm"},
  };
  for (const auto& c : cases) {
    // Cleared before each case so a name left by an earlier case cannot pass the check.
    job->FailedName.Clear();
    EXPECT_EQ(Run(c.input, c.output), c.result) << c.input;
    EXPECT_EQ(job->FailedName.view(), c.failedName);
    // None of the cases may leave a.htm behind, not even the output-side failure.
    EXPECT_FALSE(testing::PathExists(folder / "a.htm")) << c.input;
  }
  EXPECT_TRUE(shown.entries.empty());
}

// /dev/full opens but refuses writes, so the failure only shows when the output is flushed. It is
// still reported as kOutputCannotOpen, naming the output.
TEST_F(WriteHorizontalTest, WriteFailureOnCloseIsOutputCannotOpen) {
  if (!testing::PathExists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  WriteFileBytes(folder / "in.txt", "text");
  EXPECT_EQ(Run(folder / "in.txt", "/dev/full"), kOutputCannotOpen);
  EXPECT_EQ(job->FailedName.view(), "/dev/full");
  EXPECT_TRUE(shown.entries.empty());
}

// WriteHorizontalDocument takes streams that are already open. Here the form feed becomes eight
// "<br>" tags and a newline. Only the body is searched for, because the frame is not checked here.
TEST(WriteHorizontalDocument, StreamsWithoutFiles) {
  const TFormatSettings settings = DefaultFormatSettings();
  auto job = testing::EmptyJob();
  InputStream in;
  in.OpenMemory("a\fb", StreamMode::kText);
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  EXPECT_EQ(WriteHorizontalDocument(settings, *job, "/out/novely.htm", in, out), kWriterSuccess);
  out.Close();
  const std::string text = "<blockquote>\n<br>\na<br><br><br><br><br><br><br><br>\nb</blockquote>\n";
  EXPECT_NE(out.Captured().find(text), std::string::npos);
}

// The horizontal text of input read through a window of the given width.
std::string HorizontalText(const TFormatSettings& settings, const std::string& input,
                           std::size_t window, StreamMode mode) {
  // Each call gets its own job, so nothing from the whole read can carry into the narrow read it
  // is compared with.
  auto job = testing::EmptyJob();
  InputStream in;
  in.OpenMemory(input, mode, window);
  return testing::CaptureOutput([&](OutputStream& out) {
    WriteHorizontalDocument(settings, *job, "/out/novely.htm", in, out);
  });
}

// The fixed seed 11 keeps the 400 texts the same on every run. Each text has up to 399 pieces, a
// listed piece one time in three, otherwise 0 to 11 copies of one full-width character. Every text
// is checked with NoRubyPlain 0 and 1, in text and raw mode.
TEST(WriteHorizontalDocument, RunsCountRubyGroupsAsTheBytesOneByOne) {
  // Groups that end or give up anywhere in a run: bases and readings of every length around the
  // limits, with pairs straddling them, ASCII and half-width katakana among them, line ends and
  // mark-up inside and between.
  const std::string pieces[] = {Sjis("漢"),  Sjis("か"), "a",  "\xB1", "(",    ":",  ")",
                                "\r\n",    "\n",      "<",  "&",    "\"",   "\t", "\x81(",
                                "\x82\r\n", "\x80",    "\f", " ",    Sjis("」")};
  std::mt19937 random(11);
  for (int i = 0; i < 400; ++i) {
    std::string text;
    const int count = static_cast<int>(random() % 400);
    for (int k = 0; k < count; ++k) {
      // Long stretches of characters, so that runs reach the limits of a group.
      text += random() % 3 == 0 ? pieces[random() % std::size(pieces)]
                                : Repeat(Sjis("字"), static_cast<int>(random() % 12));
    }
    for (int noRubyPlain = 0; noRubyPlain <= 1; ++noRubyPlain) {
      TFormatSettings settings = DefaultFormatSettings();
      settings.NoRubyPlain = noRubyPlain;
      for (const StreamMode mode : {StreamMode::kText, StreamMode::kRaw}) {
        const std::string whole = HorizontalText(settings, text, kWholeMemory, mode);
        const std::string narrow = HorizontalText(settings, text, 1, mode);
        ASSERT_EQ(whole, narrow) << testing::Printable(text) << "\n"
                                 << testing::DescribeDifference(narrow, whole);
      }
    }
  }
}

}  // namespace
}  // namespace zelvane
