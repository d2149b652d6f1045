// The conversion both front ends run: any input converts exactly as its import does, in every
// edition of the design, and nothing of the import is left behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "core/conversion_job.h"
#include "core/editions.h"
#include "core/messages_text.h"
#include "platform/encoding.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

struct Converted {
  RecordingMessages messages;
  InputReport report;
  std::unique_ptr<TConversionJob> job;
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
  converted.job = std::move(job);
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
      {"utf8bom",
       "\xEF\xBB\xBF"
       "灯台の(手紙:てがみ)\r\n",
       "UTF-8", "Zelvane"},
      {"utf16le", std::string("\xFF\xFE\x6F\x70\x0A\x00", 6), "UTF-16LE", "Zelvane"},
      {"aozora",
       "吾輩《わがはい》は猫である(笑)［＃「猫」に傍点］\n［＃改ページ］\n｜青空《あおぞら》\n",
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

// One reading for every edition: a byte that is no character is the same 〓 in the classic
// files and in the modern edition, with one warning.
TEST(ConvertWithExtras, ABadByteIsTheSameCharacterInEveryEdition) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "in.txt", "灯台\xFF守\n");
  ConversionExtras extras;
  extras.encoding = EncodingChoice::kUtf8;
  extras.modern = true;
  const Converted converted = Convert(folder, "in.txt", "a", extras);
  const std::string geta = Sjis("〓");
  for (const char* name : {"as.htm", "ai.htm", "an.htm", "ay.htm"}) {
    EXPECT_NE(testing::ReadFileBytes(folder / name).find(geta), std::string::npos) << name;
  }
  EXPECT_NE(testing::ReadFileBytes(folder / "am.htm").find("灯台〓守"), std::string::npos);
  ASSERT_EQ(converted.report.warnings.size(), 1u);
  EXPECT_EQ(converted.report.warnings[0].rfind("1:3: byte 0xFF is not valid UTF-8", 0), 0u);
}

// A text of nothing but images converts in every edition (the design's show each note's text),
// and an image that neither the modern edition nor the book finds is told once.
TEST(ConvertWithExtras, ATextOfImagesAloneConvertsAndAMissingOneIsToldOnce) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "fig.png", testing::TinyPng());
  testing::WriteFileBytes(folder / "in.txt",
                          "［＃挿絵（fig.png）入る］\n［＃挿絵（gone.png）入る］\n");
  ConversionExtras extras;
  extras.notation = NotationChoice::kAozora;
  extras.modern = extras.epub = true;
  const Converted converted = Convert(folder, "in.txt", "a", extras);
  for (const RecordingMessages::Entry& entry : converted.messages.entries) {
    EXPECT_NE(entry.kind, MessageKind::kFailure) << entry.text;
  }
  EXPECT_EQ(converted.messages.entries.back().text, messages::kBookFileDone);
  EXPECT_EQ(converted.report.warnings,
            std::vector<std::string>{
                "2:1: image \"gone.png\" not found in the text's folder; shown as ［挿絵］"});
  EXPECT_NE(testing::ReadFileBytes(folder / "ay.htm").find(Sjis("［挿絵］")), std::string::npos);
  EXPECT_EQ(testing::ReadFileBytes(folder / "am_images/img001.png"), testing::TinyPng());
  const std::vector<std::string> written =
      WrittenFiles(DefaultFormatSettings(), *converted.job, true);
  EXPECT_NE(std::find(written.begin(), written.end(), folder / "am_images/"), written.end());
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

std::string NotShiftJis(std::size_t offset) {
  return "warning: in.txt is not valid Shift-JIS (first bad byte at offset " +
         std::to_string(offset) + "); such bytes are shown as blank cells or dropped\n";
}

// The check of the Shift-JIS bytes rides on the one reading of the text, which goes in blocks:
// the cases put a pair across the first boundary and bad bytes well past it. It speaks before
// the conversion's first message, also when the notation check's thread reads the bytes for it.
TEST(ConvertWithExtras, ChecksTheShiftJisBytesAsItReadsThem) {
  constexpr std::size_t kBlock = 1 << 16;
  const std::string lead(kBlock - 1, 'a');
  const struct {
    const char* what;
    std::string bytes;
    std::string warning;
  } cases[] = {
      {"pair across the first block's end", lead + "\x82\xA0" + "b", ""},
      {"bad trail after the first block's end", lead + "\x82\x7F", NotShiftJis(kBlock - 1)},
      {"lead byte ends the file", lead + "a\x82", NotShiftJis(kBlock)},
      {"bad byte in the fourth block", std::string(3 * kBlock + 5, 'a') + "\xFD",
       NotShiftJis(3 * kBlock + 5)},
      // The text ends at 0x1A; the rest of the block it stands in is checked all the same, the
      // blocks after it are not read.
      {"bad byte after the end mark", "ab\x1A\xFD", NotShiftJis(3)},
      {"bad byte a block after the end mark", "a\x1A" + std::string(kBlock, 'b') + "\xFD", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / "in.txt", c.bytes);
    ConversionExtras extras;
    std::string warning;
    std::size_t messagesBefore = 99;
    RecordingMessages messages;
    extras.shiftJisChecked = [&](const ShiftJisCheck& check) {
      warning = check.Warning("in.txt");
      messagesBefore = messages.entries.size();
    };
    auto job = testing::EmptyJob();
    const std::string inputName = folder / "in.txt";
    const std::string outputName = folder / "out.htm";
    ConversionRequest request;
    request.InputText = inputName;
    request.OutputText = outputName;
    request.WantIE = request.WantHorizontal = true;
    ASSERT_TRUE(PrepareJob(*job, messages, request, folder.path()));
    InputReport report;
    ConvertWithExtras(DefaultFormatSettings(), *job, extras, messages, report);
    EXPECT_EQ(warning, c.warning);
    EXPECT_FALSE(messages.entries.empty());
    EXPECT_EQ(messagesBefore, 0u);
  }
}

TEST(ConvertWithExtras, ChecksNoShiftJisBytesOfAnotherEncoding) {
  testing::TempFolder folder;
  testing::WriteFileBytes(folder / "in.txt",
                          "\xEF\xBB\xBF"
                          "\xE3\x81\x82\xFF");
  ConversionExtras extras;
  bool checked = false;
  extras.shiftJisChecked = [&](const ShiftJisCheck&) { checked = true; };
  Convert(folder, "in.txt", "out", extras);
  EXPECT_FALSE(checked);
}

}  // namespace
}  // namespace zelvane

namespace zelvane {
namespace {

// A chapter written for each novel site converts in every edition, read in the site's notation
// by itself (pixiv's tags, Kakuyomu's 《《》》) or when named (Narou's has no mark of its own).
TEST(ConvertWithExtras, ANovelSitesChapterConvertsInEveryEdition) {
  const struct {
    const char* example;
    NotationChoice notation;
    const char* notationFound;
    std::vector<std::string> classic;  // in the horizontal file, as UTF-8
    std::vector<std::string> modern;
  } cases[] = {
      {"web-kakuyomu.txt", NotationChoice::kAuto, "Kakuyomu",
       {"灯台", "とうだい"},
       {"<ruby>灯台<rp>（</rp><rt>とうだい</rt>", "<em>霧</em>", "少年は《と》"}},
      {"web-narou.txt", NotationChoice::kNarou, "Narou",
       {"灯台", "とうだい", "（数えた)"},  // an ASCII ( of the text is full width there
       {"<ruby>毎晩<rp>（</rp><rt>まいばん</rt>", "<em>霧</em>", "<em>光を絶やすな</em>",
        "(数えた)", "(たとえば、これ)"}},
      {"web-pixiv.txt", NotationChoice::kAuto, "pixiv",
       {"灯台", "とうだい", "第二話"},
       {"<h2>第一話　灯台守の見習い</h2>", "<a href=\"https://example.jp/library\">港の図書館</a>",
        "<hr class=\"page-break\" id=\"page-2\">", "<a href=\"#top\">"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / "in.txt",
                            testing::ReadFileBytes(std::string(ZELVANE_SOURCE_DIR "/examples/") +
                                                   c.example));
    ConversionExtras extras;
    extras.notation = c.notation;
    extras.modern = extras.epub = true;
    const Converted converted = Convert(folder, "in.txt", "out", extras);
    for (const auto& entry : converted.messages.entries) {
      EXPECT_NE(entry.kind, MessageKind::kFailure) << entry.text;
    }
    EXPECT_EQ(converted.report.notation, c.notationFound);
    const std::optional<std::string> horizontal =
        SjisToUtf8(testing::ReadFileBytes(folder / "outy.htm"));
    ASSERT_TRUE(horizontal.has_value());
    for (const std::string& piece : c.classic) {
      EXPECT_NE(horizontal->find(piece), std::string::npos) << piece;
    }
    const std::string modern = testing::ReadFileBytes(folder / "outm.htm");
    for (const std::string& piece : c.modern) {
      EXPECT_NE(modern.find(piece), std::string::npos) << piece << "\n" << modern;
    }
    EXPECT_TRUE(testing::PathExists(folder / "out.epub"));
    EXPECT_TRUE(testing::PathExists(folder / "outi.htm"));
    EXPECT_TRUE(testing::PathExists(folder / "outs.htm"));
  }
}

}  // namespace
}  // namespace zelvane
