// The one table of output names: every edition's file from the output's folder, base name and
// extension, and the list of what a conversion wrote.
#include "core/editions.h"

#include <gtest/gtest.h>

#include <memory>

namespace zelvane {
namespace {

std::unique_ptr<TConversionJob> JobFor(std::string_view folder, std::string_view base,
                                       std::string_view extension) {
  auto job = std::make_unique<TConversionJob>();
  job->OutputFolder.Assign(folder);
  job->BaseName.Assign(base);
  job->Extension.Assign(extension);
  job->OutputPath.Assign(std::string(folder) + std::string(base) + std::string(extension));
  return job;
}

TEST(Editions, EveryEditionNamedFromTheOutput) {
  const auto job = JobFor("/out/", "novel", ".shtml");
  const struct {
    Edition edition;
    std::string_view name;
  } cases[] = {
      {Edition::kStandard, "/out/novels.shtml"},    {Edition::kIE, "/out/noveli.shtml"},
      {Edition::kNN, "/out/noveln.shtml"},          {Edition::kHorizontal, "/out/novely.shtml"},
      {Edition::kModern, "/out/novelm.shtml"},      {Edition::kLauncher, "/out/novelf.shtml"},
      {Edition::kPageControl, "/out/novelp.shtml"}, {Edition::kBook, "/out/novel.epub"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditionFileName(*job, c.edition).view(), c.name);
  EXPECT_EQ(PageFolderName(*job), "/out/novel/");
  EXPECT_EQ(ImageFolderName(*job), "/out/tool/");
  EXPECT_EQ(ModernImageFolderName(*job), "/out/novelm_images/");
  EXPECT_EQ(ImageFolderOfPage("/o.ut/page"), "/o.ut/page_images/");
}

TEST(Editions, WrittenFilesFollowWhatWasAskedFor) {
  auto job = JobFor("/o/", "b", ".htm");
  TFormatSettings settings = DefaultFormatSettings();
  EXPECT_EQ(WrittenFiles(settings, *job, false), std::vector<std::string>{"/o/b.htm"});
  job->WantIEFile = 1;
  job->WantHorizontalFile = 1;
  EXPECT_EQ(
      WrittenFiles(settings, *job, true),
      (std::vector<std::string>{"/o/b.htm", "/o/bs.htm", "/o/bi.htm", "/o/by.htm", "/o/b.epub"}));
  job->WantModernFile = 1;
  EXPECT_EQ(WrittenFiles(settings, *job, false).back(), "/o/bm.htm");
  job->ModernImagesCopied = 1;  // the folder only when images went into it
  EXPECT_EQ(WrittenFiles(settings, *job, false).back(), "/o/bm_images/");
  job->WantModernFile = 0;
  settings.PageBreak = 1;
  settings.PageWindow = 1;
  job->WantHorizontalFile = 0;
  EXPECT_EQ(WrittenFiles(settings, *job, false),
            (std::vector<std::string>{"/o/b.htm", "/o/bf.htm", "/o/b/", "/o/bs.htm", "/o/bp.htm"}));
}

}  // namespace
}  // namespace zelvane
