// The helpers of the golden tests that report through the test framework; declared in
// test_support.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "convert/driver.h"
#include "platform/messages.h"
#include "test_support.h"

namespace zelvane::testing {
namespace {

bool WritingMissingGoldenFiles() {
  const char* value = std::getenv("ZELVANE_WRITE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

int ConvertInFolder(const TFormatSettings& settings, TConversionJob& job, const TempFolder& folder,
                    std::string_view utf8Title, const ConversionRequest& request) {
  const std::string input = folder / "input.txt";
  const std::string output = folder / "novel.htm";
  const std::string title = Sjis(utf8Title);
  ConversionRequest named = request;
  named.InputText = input;
  named.OutputText = output;
  named.TitleText = title;
  RecordingMessages messages;
  if (!PrepareJob(job, messages, named, folder.path())) {
    ADD_FAILURE() << "the job was not prepared: "
                  << (messages.entries.empty() ? "" : Utf8(messages.entries[0].text));
    return -1;
  }
  const int result = RunConversion(settings, job, messages);
  for (const auto& message : messages.entries) {
    EXPECT_EQ(message.kind, MessageKind::kCompletion) << Utf8(message.text);
  }
  return result;
}

void ExpectMatchesExpectedFile(std::string_view actual, const std::string& expectedPath) {
  if (!PathExists(expectedPath)) {
    if (!WritingMissingGoldenFiles()) {
      ADD_FAILURE() << "missing expected file " << expectedPath
                    << " (ZELVANE_WRITE_GOLDEN=1 writes it)";
      return;
    }
    std::filesystem::create_directories(std::filesystem::path(expectedPath).parent_path());
    WriteFileBytes(expectedPath, actual);
    GTEST_SKIP() << "wrote " << expectedPath << ": read it against the design before committing";
  }
  const std::string difference = DescribeDifference(ReadFileBytes(expectedPath), actual);
  if (!difference.empty()) ADD_FAILURE() << expectedPath << " " << difference;
}

void ExpectMatchesGolden(std::string_view actual, std::string_view relativePath) {
  ExpectMatchesExpectedFile(actual, FixturePath("golden/" + std::string(relativePath)));
}

}  // namespace zelvane::testing
