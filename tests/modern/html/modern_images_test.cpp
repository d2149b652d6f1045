// The images of the modern edition: copied beside the page under names of its own, shown as
// <img>, and every image that cannot be shown (missing, outside the text's folder, no image)
// shown as its note's text with a warning that names it.
#include "modern/html/modern_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "modern/html/modern_edition.h"
#include "modern/html/modern_text_writer.h"
#include "modern/illustrated_folder.h"
#include "test_support.h"

namespace zelvane {
namespace {

constexpr std::string_view kStyle =
    "style=\"max-inline-size:100%;max-block-size:100%;object-fit:contain\">";

struct ImageCase {
  ImageNote note;
  std::string shown;    // in the page
  std::string warning;  // "" when there is none
};

// The page of one image a line, and the warnings the writer gave.
std::pair<std::string, std::string> PageOf(TConversionJob& job, const std::string& page,
                                           const std::vector<ImageCase>& cases) {
  const TFormatSettings settings = DefaultFormatSettings();  // the writer keeps a reference
  ModernEditionWriter writer(settings, job, page);
  EXPECT_EQ(writer.Start(), kWriterSuccess);
  std::uint64_t line = 1;
  for (const ImageCase& c : cases) {
    ImageNote note = c.note;
    note.at = {line++, 1};
    writer.Text().Image(note);
    writer.Text().LineEnd();
  }
  EXPECT_EQ(writer.Finish(), kWriterSuccess);
  return {testing::ReadFileBytes(page), writer.ImageWarnings().Summary()};
}

std::string Warnings(const std::vector<ImageCase>& cases) {
  std::string summary;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!cases[i].warning.empty())
      summary += std::to_string(i + 1) + ":1: " + cases[i].warning + "\n";
  }
  return summary;
}

TEST(ModernImages, CopiedBesideThePageOrShownAsTextWithAWarning) {
  testing::TempFolder folder;
  const std::string text = testing::WriteIllustratedFolder(folder);
  auto job = testing::EmptyJob();
  job->InputPath.Assign(text + "in.txt");
  const std::vector<ImageCase> cases = {
      {{.file = "fig.png", .width = 320, .height = 240, .text = "［挿絵］"},
       "<p><img src=\"novelm_images/img001.png\" alt=\"［挿絵］\" width=\"320\" height=\"240\" " +
           std::string(kStyle) + "</p>",
       ""},
      {{.file = "fig.png", .text = "［同じ］"},  // copied once
       "<p><img src=\"novelm_images/img001.png\" alt=\"［同じ］\" " + std::string(kStyle) + "</p>",
       ""},
      {{.file = "sub/b.jpg", .caption = "<猫> & \"犬\"", .text = "［x］"},
       "<p><span class=\"illustration\"><img src=\"novelm_images/img002.gif\" "
       "alt=\"&lt;猫&gt; &amp; &quot;犬&quot;\" " +
           std::string(kStyle) +
           "<span class=\"caption\">&lt;猫&gt; &amp; &quot;犬&quot;</span></span></p>",
       ""},
      {{.file = "inner.png", .text = "［内］"},
       "<img src=\"novelm_images/img003.png\" alt=\"［内］\" ",
       ""},
      {{.file = "gone.png", .text = "［無］"},
       "<p>［無］</p>",
       "image \"gone.png\" not found in the text's folder; shown as ［無］"},
      {{.file = "../secret.png", .text = "［上］"},
       "<p>［上］</p>",
       "image \"../secret.png\" refused: only a file inside the text's folder is read; shown as "
       "［上］"},
      {{.file = "sub/../../secret.png", .text = "［上］"},
       "<p>［上］</p>",
       "image \"sub/../../secret.png\" refused: only a file inside the text's folder is read; "
       "shown as ［上］"},
      {{.file = "/etc/passwd", .text = "［根］"},
       "<p>［根］</p>",
       "image \"/etc/passwd\" refused: only a file inside the text's folder is read; shown as "
       "［根］"},
      {{.file = "out.png", .text = "［外］"},
       "<p>［外］</p>",
       "image \"out.png\" refused: only a file inside the text's folder is read; shown as ［外］"},
      {{.file = "notes.png", .text = "［字］"},
       "<p>［字］</p>",
       "image \"notes.png\" is no PNG, JPEG, GIF, SVG or WebP image; shown as ［字］"},
      {{.file = "sub", .text = "［箱］"},
       "<p>［箱］</p>",
       "image \"sub\" cannot be read (Is a directory); shown as ［箱］"},
      {{.file = "a\x1b[2J.png", .text = "［制］"},
       "<p>［制］</p>",
       "image \"a\xEF\xBF\xBD[2J.png\" not found in the text's folder; shown as ［制］"},
  };
  const std::string page = folder / "novelm.htm";
  const auto [html, warnings] = PageOf(*job, page, cases);
  for (const ImageCase& c : cases) {
    EXPECT_NE(html.find(c.shown), std::string::npos) << c.shown << "\nin\n" << html;
  }
  EXPECT_EQ(warnings, Warnings(cases));
  EXPECT_EQ(html.find("secret"), std::string::npos);
  EXPECT_EQ(job->ModernImagesCopied, 1);

  std::set<std::string> copied;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "novelm_images")) {
    copied.insert(entry.path().filename().string());
  }
  EXPECT_EQ(copied, (std::set<std::string>{"img001.png", "img002.gif", "img003.png"}));
  EXPECT_EQ(testing::ReadFileBytes(folder / "novelm_images/img001.png"), testing::TinyPng());
  EXPECT_EQ(testing::ReadFileBytes(folder / "novelm_images/img002.gif"), testing::kTinyGif);
}

TEST(ModernImages, ATextWithoutAFolderShowsTextAndCopiesNothing) {
  testing::TempFolder folder;
  auto job = testing::EmptyJob();  // read from memory: no InputPath
  const std::vector<ImageCase> cases = {
      {{.file = "fig.png", .text = "［挿絵］"},
       "<p>［挿絵］</p>",
       "image \"fig.png\" not found: the text has no folder; shown as ［挿絵］"},
  };
  const auto [html, warnings] = PageOf(*job, folder / "novelm.htm", cases);
  EXPECT_NE(html.find(cases[0].shown), std::string::npos);
  EXPECT_EQ(warnings, Warnings(cases));
  EXPECT_FALSE(testing::PathExists(folder / "novelm_images"));
  EXPECT_EQ(job->ModernImagesCopied, 0);

  // A text writer with no shelf shows the text and asks nobody.
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  ModernTextWriter writer(out);
  writer.Image({.file = "fig.png", .text = "［挿絵］"});
  writer.Finish();
  out.Close();
  EXPECT_EQ(out.Captured(), "<p>［挿絵］</p>\n");
}

TEST(ModernImages, KindsAreSniffedFromTheBytes) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    std::optional<ImageKind> kind;
  } cases[] = {
      {testing::TinyPng(), ImageKind::kPng},
      {"\xFF\xD8\xFF\xE0", ImageKind::kJpeg},
      {"GIF87a..", ImageKind::kGif},
      {testing::kTinyGif, ImageKind::kGif},
      {"RIFF\x10\0\0\0WEBPVP8 "s, ImageKind::kWebp},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", ImageKind::kSvg},
      {"\xEF\xBB\xBF\n<?xml version=\"1.0\"?>\n<!-- c -->\n<svg/>", ImageKind::kSvg},
      {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"\">\n<svg/>", ImageKind::kSvg},
      {"<!DOCTYPE html><html><svg/></html>", std::nullopt},
      {"<!-- x --><html><svg/></html>", std::nullopt},
      {"RIFF\x10\0\0\0WAVEfmt "s, std::nullopt},
      {"RIFF.", std::nullopt},          // cut short: found by a crash
      {"BM\x3A\0\0\0"s, std::nullopt},  // a bitmap: no kind an EPUB holds
      {"GIF8", std::nullopt},
      {"\x89PNG", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SniffImageKind(c.bytes), c.kind) << testing::Printable(c.bytes);
  }
}

TEST(ModernImages, ImagesAreLookedForInTheFolderOfTheText) {
  EXPECT_EQ(TextFolderOf("/home/u/book/a.txt"), "/home/u/book/");
  EXPECT_EQ(TextFolderOf("a.txt"), "./");
  EXPECT_EQ(TextFolderOf(""), "");
}

}  // namespace
}  // namespace zelvane
