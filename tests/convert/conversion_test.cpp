// The conversion both front ends run: any input converts exactly as its import does, in every
// edition of the design, and nothing of the import is left behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "convert/conversion.h"
#include "core/conversion_job.h"
#include "core/messages_text.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

struct Converted {
  RecordingMessages messages;
  InputReport report;
};

// Converts folder/input into folder/outputBase.htm with the IE, NN and horizontal files.
Converted Convert(const testing::TempFolder& folder, std::string_view input,
                  std::string_view outputBase, const ConversionExtras& extras = {}) {
  Converted converted;
  auto job = testing::EmptyJob();
  const std::string inputName = folder / input;
  const std::string outputName = folder / (std::string(outputBase) + ".htm");
  ConversionRequest request;
  request.InputText = inputName;
  request.OutputText = outputName;
  request.WantIE = request.WantNN = request.WantHorizontal = true;
  EXPECT_TRUE(PrepareJob(*job, converted.messages, request, folder.path()));
  ConvertWithExtras(DefaultFormatSettings(), *job, extras, converted.messages, converted.report);
  return converted;
}

// $TMPDIR pointed at a folder of this test's own while it lives, so that the files left there
// are this test's alone to count.
class OwnTemporaryFolder {
 public:
  OwnTemporaryFolder() {
    if (const char* previous = std::getenv("TMPDIR")) saved_ = previous;
    ::setenv("TMPDIR", folder_.path().c_str(), 1);
  }
  ~OwnTemporaryFolder() {
    if (saved_) {
      ::setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  std::size_t Files() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder_.path()),
                      std::filesystem::directory_iterator()));
  }

 private:
  testing::TempFolder folder_;
  std::optional<std::string> saved_;
};

TEST(ConvertWithExtras, AnyInputConvertsAsItsImportDoes) {
  const struct {
    const char* name;
    std::string bytes;
    const char* encoding;
    const char* notation;
  } cases[] = {
      {"utf8", "灯台の(手紙:てがみ)\n二行目\f三頁\n", "UTF-8", "Zelvane"},
      {"utf8bom", "\xEF\xBB\xBF" "灯台の(手紙:てがみ)\r\n", "UTF-8", "Zelvane"},
      {"utf16le", std::string("\xFF\xFE\x6F\x70\x0A\x00", 6), "UTF-16LE", "Zelvane"},
      {"aozora", "吾輩《わがはい》は猫である(笑)［＃「猫」に傍点］\n［＃改ページ］\n｜青空《あおぞら》\n",
       "UTF-8", "Aozora Bunko"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / "in.txt", c.bytes);
    const OwnTemporaryFolder temporary;
    const Converted direct = Convert(folder, "in.txt", "a");
    EXPECT_EQ(temporary.Files(), 0u);  // the import is gone
    EXPECT_EQ(direct.report.encoding, c.encoding);
    EXPECT_EQ(direct.report.notation, c.notation);

    // The import converted in a folder of its own, so that every name is the same.
    testing::TempFolder other;
    auto job = testing::EmptyJob();
    InputReport report;
    ASSERT_EQ(ImportFile(folder / "in.txt", other / "in.txt", {}, *job, report), kWriterSuccess);
    const Converted viaImport = Convert(other, "in.txt", "a");
    EXPECT_EQ(viaImport.report.encoding, "Shift-JIS");
    EXPECT_EQ(viaImport.report.notation, "Zelvane");
    for (const char* suffix : {"", "s", "i", "n", "y"}) {
      const std::string name = "a" + std::string(suffix) + ".htm";
      const std::string a = testing::ReadFileBytes(folder / name);
      const std::string b = testing::ReadFileBytes(other / name);
      EXPECT_EQ(testing::DescribeDifference(b, a), "") << name;
    }
  }
}

TEST(ConvertWithExtras, MessagesNameTheInputAsGivenNotItsImport) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "bom.txt", "\xEF\xBB\xBF");  // nothing after the mark
  const Converted converted = Convert(folder, "bom.txt", "a");
  ASSERT_EQ(converted.messages.entries.size(), 1u);
  EXPECT_EQ(converted.messages.entries[0].text,
            std::string(messages::kInputEmpty) + (folder / "bom.txt"));
}

TEST(ConvertWithExtras, ModernEditionFollowsTheDesignEditionsAndNotAFailure) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "in.txt", "𠮷野家で(食:た)べた\n");
  ConversionExtras extras;
  extras.modern = true;
  const Converted converted = Convert(folder, "in.txt", "a", extras);
  EXPECT_NE(testing::ReadFileBytes(folder / "am.htm").find("𠮷"), std::string::npos);
  EXPECT_EQ(converted.messages.entries.back().text, messages::kModernFileDone);
  ASSERT_EQ(converted.report.warnings.size(), 1u);
  EXPECT_EQ(converted.report.warnings[0].rfind("1:1: U+20BB7", 0), 0u);
  // The dispatch page sends browsers that set vertical writing themselves to it.
  EXPECT_NE(testing::ReadFileBytes(folder / "a.htm").find("am.htm"), std::string::npos);

  const Converted missing = Convert(folder, "none.txt", "b", extras);
  EXPECT_FALSE(testing::PathExists(folder / "bm.htm"));
  ASSERT_EQ(missing.messages.entries.size(), 1u);
  EXPECT_EQ(missing.messages.entries[0].kind, MessageKind::kFailure);
}

TEST(ImportFile, SaysWhichFileFailed) {
  testing::TempFolder folder;
  auto job = testing::EmptyJob();
  InputReport report;
  EXPECT_EQ(ImportFile(folder / "none.txt", folder / "o.txt", {}, *job, report), kInputCannotOpen);
  EXPECT_EQ(job->FailedName.view(), folder / "none.txt");
  testing::WriteFileBytes(folder / "in.txt", Sjis("本文"));
  EXPECT_EQ(ImportFile(folder / "in.txt", "/dev/full", {}, *job, report), kOutputCannotOpen);
  EXPECT_EQ(job->FailedName.view(), "/dev/full");
}

}  // namespace
}  // namespace zelvane
