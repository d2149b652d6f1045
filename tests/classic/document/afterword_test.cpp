/*
 * Checks WriteAfterword, which reads the file named by settings.Afterword.Text and writes it as an
 * HTML block. The block is an optional hr rule, a font tag built from the afterword style, the
 * escaped text and br padding, wrapped in blockquote when Align is 1. The helper captures raw
 * output from memory, so the bytes compare exactly. The result is 0 on success, and -1 with
 * nothing written when the file is missing, is a folder or holds no usable text.
 */
#include "classic/document/afterword.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;
using testing::TempFolder;
using testing::WriteFileBytes;

struct Written {
  int result;
  std::string bytes;
};

// Raw mode keeps each line feed as a single byte, so the expected strings use bare line feeds.
Written Afterword(const TFormatSettings& settings) {
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  const int result = WriteAfterword(settings, out);
  out.Close();
  return {result, out.Captured()};
}

TFormatSettings WithAfterword(const std::string& path) {
  TFormatSettings settings = DefaultFormatSettings();
  settings.Afterword.Text.Assign(path);
  return settings;
}

TEST(WriteAfterword, RuleAndIndentVariants) {
  TempFolder folder;
  WriteFileBytes(folder / "after.txt", "end\r\n");
  // A file ending in a line break gives <BR> and a line feed before the closing tag; text with no
  // final break runs straight into </font>.
  const std::string block =
      "<br>\n<font size=2 color=\"#000000\">\nend<BR>\n</font>\n<br>\n";
  const struct {
    int ruleLength;
    int align;
    std::string expected;
  } cases[] = {
      {0, 0, block},
      {50, 0, "<hr width=50% align=\"left\">\n" + block},
      {50, 1, "<blockquote>\n<hr width=50%>\n" + block + "</blockquote>\n"},
      {0, 1, "<blockquote>\n" + block + "</blockquote>\n"},
      {100, 0, "<hr width=100% align=\"left\">\n" + block},
  };
  // Rule length 0 writes no hr. Alignment 0 adds align=left to the rule, while alignment 1 drops
  // it and wraps the rule and block in blockquote.
  for (const auto& c : cases) {
    TFormatSettings settings = WithAfterword(folder / "after.txt");
    settings.AfterwordRuleLength = c.ruleLength;
    settings.Afterword.Align = c.align;
    const Written written = Afterword(settings);
    EXPECT_EQ(written.result, 0);
    EXPECT_EQ(written.bytes, c.expected) << c.ruleLength << " " << c.align;
  }
}

TEST(WriteAfterword, FontFaceAndEmphasis) {
  TempFolder folder;
  WriteFileBytes(folder / "after.txt", "x");
  TFormatSettings settings = WithAfterword(folder / "after.txt");
  settings.Afterword.Size = 3;
  settings.Afterword.Color.Assign("#ff0000");
  settings.Afterword.Font.Assign("Arial");
  settings.Afterword.Bold = 1;
  settings.Afterword.Italic = 1;
  EXPECT_EQ(Afterword(settings).bytes,
            "<br>\n<font size=3 color=\"#ff0000\" face=\"Arial\"><b><i>\nx</i></b></font>\n<br>\n");
}

TEST(WriteAfterword, TextIsEscapedWithoutRuby) {
  // Either kind of line break becomes <BR>, '<' becomes an entity and a tab becomes a full-width
  // space. The 0x1A byte ends the text, dropping what follows, and ruby notation passes through
  // untouched.
  const struct {
    std::string file;
    std::string text;
  } cases[] = {
      {"\n", "<BR>\n"},
      {"\r\n", "<BR>\n"},
      {Sjis("(漢字:かんじ)"), Sjis("(漢字:かんじ)")},
      {"a<b\tc\x1A" "d", "a&lt;b" + Sjis("　") + "c"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    WriteFileBytes(folder / "after.txt", c.file);
    const Written written = Afterword(WithAfterword(folder / "after.txt"));
    EXPECT_EQ(written.result, 0);
    EXPECT_EQ(written.bytes,
              "<br>\n<font size=2 color=\"#000000\">\n" + c.text + "</font>\n<br>\n")
        << testing::Utf8(c.file);
  }
}

// Rule and blockquote are switched on, so any opening tags written before the failure would show.
// A file that is empty, starts with 0x1A or holds only carriage returns counts as no afterword.
TEST(WriteAfterword, FailsWithoutWritingAnything) {
  TempFolder folder;
  WriteFileBytes(folder / "empty.txt", "");
  WriteFileBytes(folder / "eof.txt", "\x1A" "text");
  WriteFileBytes(folder / "cr.txt", "\r\r");
  const std::string paths[] = {
      folder / "empty.txt", folder / "eof.txt", folder / "cr.txt",
      folder / "missing.txt", folder.path(),  // a folder is no afterword
  };
  for (const auto& path : paths) {
    TFormatSettings settings = WithAfterword(path);
    settings.AfterwordRuleLength = 50;
    settings.Afterword.Align = 1;
    const Written written = Afterword(settings);
    EXPECT_EQ(written.result, -1) << path;
    EXPECT_EQ(written.bytes, "") << path;
  }
}

TEST(WriteAfterword, EveryCallReadsTheFileFromItsStart) {
  TempFolder folder;
  WriteFileBytes(folder / "after.txt", "same");
  const TFormatSettings settings = WithAfterword(folder / "after.txt");
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  // The same stream receives two identical blocks, so a second call does not continue where the
  // first stopped reading.
  EXPECT_EQ(WriteAfterword(settings, out), 0);
  EXPECT_EQ(WriteAfterword(settings, out), 0);
  out.Close();
  const std::string block = "<br>\n<font size=2 color=\"#000000\">\nsame</font>\n<br>\n";
  EXPECT_EQ(out.Captured(), block + block);
}

}  // namespace
}  // namespace zelvane
