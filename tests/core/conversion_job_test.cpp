#include "core/conversion_job.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/messages_text.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

struct Prepared {
  bool ok;
  std::unique_ptr<TConversionJob> job;
  RecordingMessages messages;
};

std::unique_ptr<Prepared> Prepare(std::string input, std::string output, std::string title = "") {
  auto result = std::make_unique<Prepared>();
  result->job = std::make_unique<TConversionJob>();
  std::memset(result->job.get(), 0, sizeof(TConversionJob));
  ConversionRequest request;
  request.InputText = input;
  request.OutputText = output;
  request.TitleText = title;
  result->ok = PrepareJob(*result->job, result->messages, request, "/cwd/");
  return result;
}

TEST(PrepareJob, DerivesEveryNameFromTheOutputName) {
  const struct {
    const char* input;
    const char* output;
    const char* input_path;
    const char* folder;
    const char* base;
    const char* extension;
  } cases[] = {
      {"memo", "out", "memo.txt", "/cwd/", "out", ".htm"},
      {"MEMO.TXT", "Novel.HTML", "MEMO.TXT", "/cwd/", "Novel", ".HTML"},
      {"../memo", "a.htm x", "../memo.txt", "/cwd/", "a", ".htm x"},
      {"dir\\memo.txt", "sub\\..\\x\\y.shtml", "dir/memo.txt", "/cwd/x/", "y", ".shtml"},
      {"a.txt", "/abs/./b.shtm", "a.txt", "/abs/", "b", ".shtm"},
      {"a.txt", "C:/out/novel.htm", "a.txt", "/cwd/C:/out/", "novel", ".htm"},
  };
  for (const auto& c : cases) {
    const auto prepared = Prepare(c.input, c.output);
    ASSERT_TRUE(prepared->ok) << c.input << " " << c.output;
    const TConversionJob& job = *prepared->job;
    EXPECT_EQ(job.InputPath.view(), c.input_path);
    EXPECT_EQ(job.OutputFolder.view(), c.folder);
    EXPECT_EQ(job.BaseName.view(), c.base);
    EXPECT_EQ(job.Extension.view(), c.extension);
    EXPECT_EQ(job.OutputPath.view(), std::string(c.folder) + c.base + c.extension);
    EXPECT_EQ(job.HorizontalPath.view(), std::string(c.folder) + c.base + "y" + c.extension);
    EXPECT_EQ(FormDerivedName(job, 's').view(), std::string(c.folder) + c.base + "s" + c.extension);
    EXPECT_TRUE(prepared->messages.entries.empty());
  }
}

TEST(PrepareJob, RefusesNamesWithTheirMessagesInOrder) {
  const std::string too_long = std::string(290, 'a') + ".htm";
  constexpr FailedOperation kNone = FailedOperation::kNone;
  constexpr FailedOperation kInputRule = FailedOperation::kRefuseInputName;
  constexpr FailedOperation kOutputRule = FailedOperation::kRefuseOutputName;
  constexpr FailedOperation kCharacterRule = FailedOperation::kRefuseCharacter;
  const struct {
    std::string input;
    std::string output;
    std::string message;
    FailedOperation refused;  // the rule the failure carries for the front end's reason
  } cases[] = {
      {"", "out", std::string(messages::kAskForFileNames), kNone},
      {"memo", "", std::string(messages::kAskForFileNames), kNone},
      {"memo.doc", "out.txt", std::string(messages::kInputNotText), kInputRule},
      {"old.dir/memo", "out", std::string(messages::kInputNotText), kInputRule},
      {"memo", "a.txt", std::string(messages::kOutputNotHtml), kOutputRule},
      {"memo", "/my.docs/out", std::string(messages::kOutputNotHtml), kOutputRule},
      {"memo", "dir/", std::string(messages::kOutputNameIsFolder) + "/cwd/dir/", kNone},
      {"memo", "a?b.htm", std::string(messages::kNameHasForbiddenCharacter) + "/cwd/a?b.htm",
       kCharacterRule},
      {"memo", "a\"b", std::string(messages::kNameHasForbiddenCharacter) + "/cwd/a\"b.htm",
       kCharacterRule},
      {"memo", "a\x01.htm", std::string(messages::kNameHasForbiddenCharacter) + "/cwd/a\x01.htm",
       kCharacterRule},
      {"memo", too_long, std::string(messages::kNameTooLong) + "/cwd/" + too_long, kNone},
      {"memo", "a.htm xxxxxx", std::string(messages::kNameTooLong) + "/cwd/a.htm xxxxxx", kNone},
  };
  for (const auto& c : cases) {
    const auto prepared = Prepare(c.input, c.output);
    EXPECT_FALSE(prepared->ok) << c.input << " " << c.output;
    ASSERT_EQ(prepared->messages.entries.size(), 1u) << c.output;
    EXPECT_EQ(prepared->messages.entries[0].text, c.message) << testing::Utf8(c.message);
    EXPECT_EQ(prepared->messages.entries[0].kind, MessageKind::kFailure);
    EXPECT_EQ(prepared->messages.entries[0].failure.operation, c.refused) << c.output;
    EXPECT_EQ(prepared->messages.entries[0].failure.error, 0);
    EXPECT_TRUE(prepared->job->InputPath.empty());
  }
}

TEST(PrepareJob, LeavesSecondBytesOfDoubleByteCharactersAlone) {
  const std::string input = Sjis("ソ表\\a");  // 0x83 0x5C, 0x95 0x5C, then a real backslash
  const auto prepared = Prepare(input, Sjis("出力\\ソ.htm"));
  ASSERT_TRUE(prepared->ok);
  EXPECT_EQ(prepared->job->InputPath.view(), Sjis("ソ表/a.txt"));
  EXPECT_EQ(prepared->job->OutputFolder.view(), Sjis("/cwd/出力/"));
  EXPECT_EQ(prepared->job->BaseName.view(), Sjis("ソ"));
}

TEST(PrepareJob, EscapesTheTitleAndCopiesTheFlags) {
  auto prepared = std::make_unique<TConversionJob>();
  std::memset(prepared.get(), 0, sizeof(TConversionJob));
  RecordingMessages messages;
  ConversionRequest request{"a", "b", "x\"\ny", 1, 0, 1, 1};
  ASSERT_TRUE(PrepareJob(*prepared, messages, request, "/w/"));
  EXPECT_EQ(prepared->EscapedTitle.view(), "x&quot;<BR>y");
  EXPECT_EQ(prepared->WantIEFile, 1);
  EXPECT_EQ(prepared->WantNNFile, 0);
  EXPECT_EQ(prepared->OperaNoRuby, 1);
  EXPECT_EQ(prepared->WantHorizontalFile, 1);
  request.TitleText = "";
  ASSERT_TRUE(PrepareJob(*prepared, messages, request, "/w/"));
  EXPECT_TRUE(prepared->EscapedTitle.empty());
}

TEST(LowerAndCutAtSpace, LowersAsciiAndCutsAtTheFirstSpace) {
  std::string text = ".HTM X";
  LowerAndCutAtSpace(text.data());
  EXPECT_STREQ(text.c_str(), ".htm");
  std::string sjis = Sjis("Ａ") + "B";  // 0x82 0x60: neither byte is touched
  LowerAndCutAtSpace(sjis.data());
  EXPECT_EQ(std::string(sjis.c_str()), Sjis("Ａ") + "b");
}

}  // namespace
}  // namespace zelvane
