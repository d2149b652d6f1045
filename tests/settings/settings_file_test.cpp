/*
 * Tests the settings record as a fixed 4876-byte image that is stored through a text-mode stream,
 * where each line feed becomes CR LF and a 0x1A byte ends the data. Records come from
 * DefaultFormatSettings or Sample, are turned into bytes with MakeSettingsImage, patched at known
 * record offsets with PutNumber and PutBytes, converted with StoredForm and read back from memory
 * with ReadStored, so each case can aim at a single field. Sentinel's 0x5A fill shows whether a
 * failed read touched the destination, and a successful read must give a record that
 * ValidateSettings accepts and NormalizePageOptions leaves unchanged. Saves must refuse invalid or
 * unstorable values before touching the disk, and a failed write must leave the old file and no
 * extra files behind.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/streams.h"
#include "test_support.h"

namespace zelvane {
namespace {

using testing::ReadFileBytes;
using testing::Sjis;
using testing::TempFolder;
using testing::WriteFileBytes;

// What a text-mode stream puts on disk for these record bytes.
std::string StoredForm(std::string_view record) {
  // Mirrors a text-mode write: each 0x0A gains a 0x0D in front, so the stored form is one byte
  // longer per line feed; a default record with LinesPerPage=10 goes from 4876 to 4877 bytes.
  std::string stored;
  for (const char c : record) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

// Copies the image into a string so tests can slice and compare it with substr and operator==.
std::string ImageBytes(const TFormatSettings& settings) {
  const SettingsImage image = MakeSettingsImage(settings);
  return std::string(image.data(), image.size());
}

// Reads from memory in text mode, so CR LF pairs and 0x1A behave as they would in a file without
// touching the disk.
SettingsReadResult ReadStored(std::string_view stored, TFormatSettings& settings) {
  InputStream input;
  input.OpenMemory(stored, StreamMode::kText);
  return ReadSettingsStream(input, settings);
}

// Writes the value as four little-endian bytes: 10 becomes 0A 00 00 00 and -1 becomes FF FF FF FF.
void PutNumber(std::string& record, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Overwrites bytes.size() bytes in place, so the record keeps its length as long as the patch ends
// inside it.
void PutBytes(std::string& record, std::size_t offset, std::string_view bytes) {
  record.replace(offset, bytes.size(), bytes);
}

// A fatal assertion inside a void helper only returns from the helper, but the failure is still
// recorded against the test, with the problem described.
void Set(TFormatSettings& settings, const std::string& assignment) {
  const SettingProblem problem = ApplySettingAssignment(settings, assignment);
  ASSERT_TRUE(problem.ok()) << DescribeSettingProblem(problem, assignment);
}

// Valid, storable, unlike the defaults in every section, with line feeds inside texts.
TFormatSettings Sample() {
  // Every value differs from its default and still passes the storable checks, so a field left
  // unread or read at the wrong offset shows up in the comparison.
  TFormatSettings settings = DefaultFormatSettings();
  for (const std::string& assignment : {
           "MainTitle.Text=" + Sjis("縦書きの本\n第二行"), "MainTitle.Font=" + Sjis("ＭＳ 明朝,serif"),
           std::string("MainTitle.Bold=1"), std::string("SubTitle.Text=sub"),
           std::string("SubTitle.Italic=1"), std::string("SubTitle2.Color=#ABCDEF"),
           std::string("RuleLength=35"), std::string("RuleAlign=2"),
           std::string("TextColor=#111111"), std::string("BgColor=#EEEEEE"),
           std::string("LinkColor=#0000AA"), std::string("VLinkColor=#550055"),
           std::string("ALinkColor=#AA0000"), std::string("BackgroundImage=img/bg.png"),
           std::string("Link1.Text=home"), std::string("Link1.Size=4"),
           std::string("Link2.Text=up\nthere"), std::string("Link1Target=http://example.org/"),
           std::string("Link2Target=../index.htm"), std::string("Link1Place=1"),
           std::string("Link2Place=2"), std::string("LinkBreak=1"),
           "TopLinkText=" + Sjis("先頭へ"), "NextLinkText=" + Sjis("次へ"),
           "PrevPageLinkText=" + Sjis("前へ"), std::string("AfterwordRuleLength=40"),
           std::string("Afterword.Text=notes.txt"), std::string("Afterword.Align=1"),
           std::string("LinesPerPage=20"), std::string("CharsPerLine=28"),
           std::string("BodyFont=1"), std::string("ColumnGap=3"),
           std::string("SkipBlankLines=1"), std::string("FontSizeMode=1"),
           std::string("FontSizePx=18"), std::string("FontSizeNoCss=5"),
           std::string("PageBreak=1"), std::string("PageNumbers=1"), std::string("PageWindow=1"),
           std::string("PageWindowImages=1"), std::string("WindowWidth=800"),
           std::string("WindowHeight=610"),
       }) {
    Set(settings, assignment);
  }
  // A load applies NormalizePageOptions, so Sample must already be normalized or a loaded copy
  // could never match it byte for byte.
  NormalizePageOptions(settings);
  return settings;
}

// A record no read can produce, to see whether a failed read touched it.
TFormatSettings Sentinel() {
  // Filling every byte, padding and text tails included, means any byte a read writes will differ
  // from the fill.
  TFormatSettings settings;
  std::memset(&settings, 0x5A, sizeof settings);
  return settings;
}

// Byte comparison catches differences in padding and after text NULs that member-by-member checks
// would miss.
bool SameBytes(const TFormatSettings& a, const TFormatSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- Layout -------------------------------------------------------------------------------

TEST(SettingsImage, EveryFieldLiesAtItsOffsetAndNowhereElse) {
  // Each field is set to a value that differs from its default, and the image must differ from the
  // default image at exactly that field's offset.
  struct Place {
    std::string name;
    std::size_t offset;
  };
  std::vector<Place> places;
  // Style blocks are 536 bytes apart: Text 256, Size 4, Align 4, Font 256, Bold 4, Italic 4, Color
  // 8; six of them end at 3216.
  const std::pair<const char*, std::size_t> styles[] = {
      {"MainTitle", 0}, {"SubTitle", 536}, {"SubTitle2", 1072},
      {"Link1", 1608},  {"Link2", 2144},   {"Afterword", 2680}};
  const std::pair<const char*, std::size_t> members[] = {
      {"Text", 0}, {"Size", 256}, {"Align", 260}, {"Font", 264},
      {"Bold", 520}, {"Italic", 524}, {"Color", 528}};
  for (const auto& [style, start] : styles) {
    for (const auto& [member, offset] : members) {
      places.push_back({std::string(style) + "." + member, start + offset});
    }
  }
  // Five 256-byte texts fill 3216 to 4496, numbers and 8-byte colours run to 4620, and
  // PrevPageLinkText takes the last 256 bytes up to 4876, so record order differs from the order
  // in which the lines are shown.
  const std::pair<const char*, std::size_t> others[] = {
      {"BackgroundImage", 3216}, {"Link1Target", 3472}, {"Link2Target", 3728},
      {"TopLinkText", 3984},     {"NextLinkText", 4240},
      {"RuleLength", 4496},      {"RuleAlign", 4500},  {"TextColor", 4504},
      {"BgColor", 4512},         {"LinkColor", 4520},  {"ALinkColor", 4528},
      {"VLinkColor", 4536},      {"Link1Place", 4544}, {"Link2Place", 4548},
      {"LinkBreak", 4552},       {"AfterwordRuleLength", 4556},
      {"LinesPerPage", 4560},    {"CharsPerLine", 4564}, {"BodyFont", 4568},
      {"ColumnGap", 4572},       {"SkipBlankLines", 4576}, {"NoRubyPlain", 4580},
      {"FontSizeMode", 4584},    {"FontSizePx", 4588}, {"FontSizeNoCss", 4592},
      {"PageBreak", 4596},       {"PageNumbers", 4600}, {"PageWindow", 4604},
      {"PageWindowImages", 4608}, {"WindowWidth", 4612}, {"WindowHeight", 4616},
      {"PrevPageLinkText", 4620}};
  for (const auto& [name, offset] : others) places.push_back({name, offset});
  // Matching the table's size ensures each field is placed exactly once by this list.
  ASSERT_EQ(places.size(), SettingFields().size());

  const TFormatSettings defaults = DefaultFormatSettings();
  const std::string base = ImageBytes(defaults);
  // 4876 is the whole record including the page-split block.
  ASSERT_EQ(base.size(), 4876u);
  for (const Place& place : places) {
    const SettingField* field = FindSettingField(place.name);
    ASSERT_NE(field, nullptr) << place.name;
    std::string value;
    std::string expected;
    switch (field->kind) {
      case SettingKind::kNumber: {
        // Takes whichever bound is not the default, so the set value always changes bytes; a field
        // whose default is its maximum gets its minimum instead.
        const std::int32_t number = NumberValue(*field, defaults) == field->maximum
                                        ? field->minimum
                                        : field->maximum;
        value = std::to_string(number);
        expected.assign(4, '\0');
        PutNumber(expected, 0, number);
        break;
      }
      case SettingKind::kColor:
        // The colour and the defaults are both seven characters, so only seven bytes change and
        // the eighth stays the NUL already there.
        value = expected = "#123456";
        break;
      case SettingKind::kText:
        // Each name satisfies its own form's rules; "b.gif" shows that GIF is an accepted image
        // type.
        value = expected = field->form == TextForm::kAfterwordFile ? "a.txt"
                           : field->form == TextForm::kImageFile   ? "b.gif"
                                                                   : "xyz";
        break;
    }
    TFormatSettings changed = defaults;
    Set(changed, place.name + "=" + value);
    const std::string image = ImageBytes(changed);
    std::string expectedImage = base;
    PutBytes(expectedImage, place.offset, expected);
    // The image must equal the default image with only this field's bytes replaced, so a write at
    // any other offset fails.
    EXPECT_EQ(image, expectedImage) << place.name << " at " << place.offset;
  }
}

// Garbage after each text's or colour's NUL must not reach the image; the length arithmetic relies
// on every Sample text being shorter than its width.
TEST(SettingsImage, BytesAfterEveryNulAreZero) {
  const TFormatSettings clean = Sample();
  TFormatSettings stray = clean;
  for (const SettingField& field : SettingFields()) {
    if (field.kind == SettingKind::kNumber) continue;
    char* bytes = reinterpret_cast<char*>(&stray) + field.recordOffset;
    const std::size_t length = std::strlen(bytes);
    std::memset(bytes + length + 1, 'X', field.width - length - 1);
  }
  const std::string image = ImageBytes(stray);
  EXPECT_EQ(image, ImageBytes(clean));
  // The default record: only the values, everything else zero.
  const std::string defaults = ImageBytes(DefaultFormatSettings());
  // Section 2 is the five 256-byte texts from 3216, all empty in the defaults.
  EXPECT_EQ(defaults.substr(3216, 1280), std::string(1280, '\0'));  // section 2: empty texts
  EXPECT_EQ(defaults.substr(4620, 256), std::string(256, '\0'));    // PrevPageLinkText
  EXPECT_EQ(defaults.substr(4512, 8), std::string("#ffffff\0", 8));
}

// --- Stored form --------------------------------------------------------------------------

TEST(SettingsFile, ValueTenIsStoredAsCarriageReturnLineFeedAndReadsBack) {
  // 10 is the byte 0x0A, so the text-mode write puts a CR in front of it; the defaults hold no
  // other line feed, so the file is exactly one byte longer.
  TempFolder folder;
  TFormatSettings settings = DefaultFormatSettings();
  settings.LinesPerPage = 10;
  ASSERT_TRUE(WriteSettingsFile(folder / "ten.ini", settings).ok());
  const std::string stored = ReadFileBytes(folder / "ten.ini");
  ASSERT_EQ(stored.size(), 4877u);  // the defaults hold no other 0x0A
  // No earlier line feed shifts the stored bytes, so the number's inserted CR appears at its
  // record offset.
  EXPECT_EQ(stored.substr(4560, 5), std::string("\x0D\x0A\x00\x00\x00", 5));
  EXPECT_EQ(stored, StoredForm(ImageBytes(settings)));

  // Starting from Sentinel proves that the read filled every byte of the record.
  TFormatSettings loaded = Sentinel();
  const SettingsReadResult result = ReadSettingsFile(folder / "ten.ini", loaded);
  ASSERT_TRUE(result.ok()) << DescribeSettingsReadResult(result);
  EXPECT_EQ(loaded.LinesPerPage, 10);
  EXPECT_TRUE(SameBytes(loaded, settings));
}

// Sample holds line feeds inside two texts, so both the written bytes and the read-back record
// depend on the CR LF conversion being undone exactly.
TEST(SettingsFile, SampleIsWrittenInStoredFormAndReadsBackWhole) {
  TempFolder folder;
  const TFormatSettings sample = Sample();
  ASSERT_TRUE(WriteSettingsFile(folder / "s.ini", sample).ok());
  EXPECT_EQ(ReadFileBytes(folder / "s.ini"), StoredForm(ImageBytes(sample)));
  TFormatSettings loaded = Sentinel();
  const SettingsReadResult result = ReadSettingsFile(folder / "s.ini", loaded);
  ASSERT_TRUE(result.ok()) << DescribeSettingsReadResult(result);
  EXPECT_FALSE(result.withoutPageBlock);
  EXPECT_TRUE(SameBytes(loaded, sample));
}

// Bytes beyond the record's end are neither read nor checked.
TEST(SettingsFile, BytesAfterTheRecordAreIgnored) {
  TFormatSettings loaded = Sentinel();
  const std::string stored = StoredForm(ImageBytes(Sample())) + "trailing";
  ASSERT_TRUE(ReadStored(stored, loaded).ok());
  EXPECT_TRUE(SameBytes(loaded, Sample()));
}

// --- Load checks --------------------------------------------------------------------------

struct BadValue {
  // A short label for the case, used in failure messages.
  const char* what;
  std::size_t offset;
  std::string bytes;  // put at offset
  const char* field;  // the field the result names
};

// Gives the four little-endian bytes of a value, to patch over a number field.
std::string Number(std::int32_t value) {
  std::string bytes(4, '\0');
  PutNumber(bytes, 0, value);
  return bytes;
}

// Each case breaks one value of a valid Sample image; the read must report kInvalidValue naming
// that field, count exactly one failed check, mention the name in its description, and leave the
// record as it was.
TEST(SettingsFile, EveryCheckRefusesTheFileAndLeavesTheRecordAlone) {
  // A colour with eight non-NUL bytes fails for want of a terminator; a dot in a folder name does
  // not count as an extension; INT32_MIN checks that a sign bit alone is enough to fail a range
  // check.
  const BadValue cases[] = {
      {"size 0", 256, Number(0), "MainTitle.Size"},
      {"size 8", 536 + 256, Number(8), "SubTitle.Size"},
      {"align 3", 1072 + 260, Number(3), "SubTitle2.Align"},
      {"link align 3", 1608 + 260, Number(3), "Link1.Align"},
      {"bold 2", 2144 + 520, Number(2), "Link2.Bold"},
      {"italic -1", 524, Number(-1), "MainTitle.Italic"},
      {"colour without #", 528, std::string("X123456\0", 8), "MainTitle.Color"},
      {"colour too short", 536 + 528, std::string("#12345\0\0", 8), "SubTitle.Color"},
      {"colour without NUL", 1608 + 528, "#1234567", "Link1.Color"},
      {"afterword align 2", 2680 + 260, Number(2), "Afterword.Align"},
      {"afterword .htm", 2680, std::string("notes.htm\0", 10), "Afterword.Text"},
      {"afterword without dot", 2680, std::string("notes\0", 6), "Afterword.Text"},
      {"afterword dot in folder", 2680, std::string("a.txt/notes\0", 12), "Afterword.Text"},
      {"afterword size 0", 2680 + 256, Number(0), "Afterword.Size"},
      {"rule 101", 4496, Number(101), "RuleLength"},
      {"rule -1", 4496, Number(-1), "RuleLength"},
      {"rule align 3", 4500, Number(3), "RuleAlign"},
      {"text colour", 4504, std::string("#00000\0\0", 8), "TextColor"},
      {"background colour", 4512, std::string("ffffff\0\0", 8), "BgColor"},
      {"link colour", 4520, "#0000FF0", "LinkColor"},
      {"active link colour", 4528, std::string("\0\0\0\0\0\0\0\0", 8), "ALinkColor"},
      {"visited link colour", 4536, std::string("#80\0\0\0\0\0", 8), "VLinkColor"},
      {"background .bmp", 3216, std::string("bg.bmp\0", 7), "BackgroundImage"},
      {"background without dot", 3216, std::string("bg\0", 3), "BackgroundImage"},
      {"link 1 place 3", 4544, Number(3), "Link1Place"},
      {"link 2 place -1", 4548, Number(-1), "Link2Place"},
      {"link break 2", 4552, Number(2), "LinkBreak"},
      {"afterword rule 101", 4556, Number(101), "AfterwordRuleLength"},
      {"lines 0", 4560, Number(0), "LinesPerPage"},
      {"lines 31", 4560, Number(31), "LinesPerPage"},
      {"chars 9", 4564, Number(9), "CharsPerLine"},
      {"chars 31", 4564, Number(31), "CharsPerLine"},
      {"body font 2", 4568, Number(2), "BodyFont"},
      {"column gap 10", 4572, Number(10), "ColumnGap"},
      {"skip blank 2", 4576, Number(2), "SkipBlankLines"},
      {"no ruby 2", 4580, Number(2), "NoRubyPlain"},
      {"size mode 2", 4584, Number(2), "FontSizeMode"},
      {"pixels 4", 4588, Number(4), "FontSizePx"},
      {"pixels 27", 4588, Number(27), "FontSizePx"},  // 26 is 0x1A: the data would end
      {"no-css 0", 4592, Number(0), "FontSizeNoCss"},
      {"no-css 7", 4592, Number(7), "FontSizeNoCss"},
      {"page break 2", 4596, Number(2), "PageBreak"},
      {"page numbers 2", 4600, Number(2), "PageNumbers"},
      {"page window 2", 4604, Number(2), "PageWindow"},
      {"window images 2", 4608, Number(2), "PageWindowImages"},
      {"width 99", 4612, Number(99), "WindowWidth"},
      {"width 1501", 4612, Number(1501), "WindowWidth"},
      {"height 99", 4616, Number(99), "WindowHeight"},
      {"height 1001", 4616, Number(1001), "WindowHeight"},
      {"huge number", 4560, Number(INT32_MIN), "LinesPerPage"},
  };
  // Every case starts from the same valid image, so any failure comes only from the patched bytes.
  const std::string valid = ImageBytes(Sample());
  for (const BadValue& c : cases) {
    std::string record = valid;
    PutBytes(record, c.offset, c.bytes);
    TFormatSettings settings = Sample();
    const TFormatSettings before = settings;
    // The record is patched before StoredForm, so a patch holding 0x0A would still read back as
    // intended.
    const SettingsReadResult result = ReadStored(StoredForm(record), settings);
    EXPECT_EQ(result.status, SettingsReadStatus::kInvalidValue) << c.what;
    ASSERT_NE(result.check.first.field, nullptr) << c.what;
    EXPECT_EQ(result.check.first.field->Name(), c.field) << c.what;
    EXPECT_EQ(result.check.failedChecks, 1) << c.what;
    EXPECT_NE(DescribeSettingsReadResult(result).find(c.field), std::string::npos) << c.what;
    EXPECT_TRUE(SameBytes(settings, before)) << c.what;
  }
}

// Values that pass the load checks although an assignment might never produce them; each must
// load, print as expected and pass ValidateSettings.
TEST(SettingsFile, ValuesTheChecksOnlyBoundStillLoad) {
  struct GoodValue {
    const char* what;
    std::size_t offset;
    std::string bytes;
    const char* field;
    std::string shown;  // FormatSettingValue after the load
  };
  // Extensions match without regard to case, text after a space is kept, a dot in a folder is fine
  // once the last part ends in .txt, and colour digits are not checked; a 256-byte text with no
  // NUL loads as its first 255 bytes.
  const GoodValue cases[] = {
      {"afterword in upper case", 2680, std::string("NOTES.TXT\0", 10), "Afterword.Text",
       "NOTES.TXT"},
      {"afterword cut at a space", 2680, std::string("a.txt old\0", 10), "Afterword.Text",
       "a.txt old"},
      {"afterword in a folder", 2680, std::string("dir.x/a.TxT\0", 12), "Afterword.Text",
       "dir.x/a.TxT"},
      {"background .JPG", 3216, std::string("bg.JPG\0", 7), "BackgroundImage", "bg.JPG"},
      {"background .jpeg", 3216, std::string("a.b.jpeg\0", 9), "BackgroundImage", "a.b.jpeg"},
      {"link 1 nowhere", 4544, Number(2), "Link1Place", "2"},
      {"rule not in steps of 5", 4496, Number(7), "RuleLength", "7"},
      {"colour digits unchecked", 4512, std::string("#zzzzzz\0", 8), "BgColor", "#zzzzzz"},
      {"title without NUL", 0, std::string(256, 'T'), "MainTitle.Text", std::string(255, 'T')},
      {"font without NUL", 264, std::string(256, 'F'), "MainTitle.Font", std::string(255, 'F')},
      {"target without NUL", 3472, std::string(256, 'L'), "Link1Target", std::string(255, 'L')},
      {"prev link without NUL", 4620, std::string(256, 'P'), "PrevPageLinkText",
       std::string(255, 'P')},
      {"stray bytes after NUL", 3984, std::string("top\0junk", 8), "TopLinkText", "top"},
  };
  const std::string valid = ImageBytes(Sample());
  for (const GoodValue& c : cases) {
    std::string record = valid;
    PutBytes(record, c.offset, c.bytes);
    TFormatSettings settings = Sentinel();
    const SettingsReadResult result = ReadStored(StoredForm(record), settings);
    ASSERT_TRUE(result.ok()) << c.what << ": " << DescribeSettingsReadResult(result);
    EXPECT_EQ(FormatSettingValue(*FindSettingField(c.field), settings), c.shown) << c.what;
    // A record that loads must also pass the full validation, so loading never accepts what
    // validation would reject.
    EXPECT_TRUE(ValidateSettings(settings).ok()) << c.what;
  }
}

// The loader ends an unterminated text at byte 255 and zeros everything after a NUL, replacing
// both the stray bytes and the 0x5A fill.
TEST(SettingsFile, LoadedTextsHaveZerosAfterTheirNul) {
  std::string record = ImageBytes(Sample());
  PutBytes(record, 3984, std::string("top\0junk", 8));
  PutBytes(record, 0, std::string(256, 'T'));
  TFormatSettings settings = Sentinel();
  ASSERT_TRUE(ReadStored(StoredForm(record), settings).ok());
  EXPECT_EQ(std::string(settings.TopLinkText.bytes, 256), "top" + std::string(253, '\0'));
  EXPECT_EQ(settings.MainTitle.Text.bytes[255], '\0');
}

// Five faults across four checks; Link1.Size and Link1.Bold belong to the same style and count
// once, giving four.
TEST(SettingsFile, ChecksRunInTheReadersOrderAndAStyleCountsOnce) {
  std::string record = ImageBytes(Sample());
  PutNumber(record, 4560, 0);                              // LinesPerPage
  PutBytes(record, 3216, std::string("bg.bmp\0", 7));      // BackgroundImage, early in the file
  PutBytes(record, 4536, std::string("#80\0\0\0\0\0", 8));  // VLinkColor, checked before it
  PutNumber(record, 1608 + 256, 0);                        // Link1.Size
  PutNumber(record, 1608 + 520, 5);                        // Link1.Bold: same style, counts once
  TFormatSettings settings = Sample();
  const SettingsReadResult result = ReadStored(StoredForm(record), settings);
  ASSERT_EQ(result.status, SettingsReadStatus::kInvalidValue);
  // Link1.Size is reported first because it lies earliest in the file.
  EXPECT_EQ(result.check.first.field->Name(), "Link1.Size");
  EXPECT_EQ(result.check.failedChecks, 4);

  PutNumber(record, 1608 + 256, 3);
  PutNumber(record, 1608 + 520, 0);
  // With Link1 repaired, VLinkColor is named before BackgroundImage although BackgroundImage lies
  // earlier in the file, so the checks follow their own order rather than file offsets.
  const SettingsReadResult colourFirst = ReadStored(StoredForm(record), settings);
  EXPECT_EQ(colourFirst.check.first.field->Name(), "VLinkColor");
  EXPECT_EQ(colourFirst.check.failedChecks, 3);
  // Neither failed read changed the record.
  EXPECT_TRUE(SameBytes(settings, Sample()));
}

// A file that ends too early gives kCutShort: bytesRead counts record bytes received and
// fileOffset counts bytes taken from the file.
TEST(SettingsFile, ShortFilesFailAndSayWhereTheDataEnded) {
  const std::string record = ImageBytes(DefaultFormatSettings());
  struct Short {
    std::string stored;
    std::size_t bytesRead;
    std::uint64_t fileOffset;
  };
  // 3216 ends exactly before section 2, and 4495 and 4595 are each one byte short of a section
  // end; the default record holds no 0x0A, so stored offsets equal record offsets.
  const Short cases[] = {
      {"", 0, 0},
      {record.substr(0, 535), 535, 535},
      {record.substr(0, 3216), 3216, 3216},  // no section 2
      {record.substr(0, 4495), 4495, 4495},
      {record.substr(0, 4595), 4595, 4595},
      {record.substr(0, 1000) + "\x1A" + record.substr(1001), 1000, 1000},  // 0x1A ends the data
      {"\r\r" + record.substr(0, 10), 10, 12},
  };
  for (const Short& c : cases) {
    TFormatSettings settings = Sample();
    const SettingsReadResult result = ReadStored(c.stored, settings);
    EXPECT_EQ(result.status, SettingsReadStatus::kCutShort) << c.bytesRead;
    EXPECT_EQ(result.bytesRead, c.bytesRead);
    EXPECT_EQ(result.fileOffset, c.fileOffset);
    EXPECT_TRUE(SameBytes(settings, Sample()));
  }
}

// A folder given as the path fails the same way as a missing file, and the record is left alone in
// both cases.
TEST(SettingsFile, MissingFileAndFolderCannotBeOpened) {
  TempFolder folder;
  TFormatSettings settings = Sample();
  EXPECT_EQ(ReadSettingsFile(folder / "none.ini", settings).status,
            SettingsReadStatus::kCannotOpen);
  EXPECT_EQ(ReadSettingsFile(folder.path(), settings).status, SettingsReadStatus::kCannotOpen);
  EXPECT_TRUE(SameBytes(settings, Sample()));
}

// --- The page-split block -----------------------------------------------------------------

TEST(SettingsFile, FileWithoutPageBlockLoadsWithPageDefaults) {
  // A file ending anywhere from PageBreak's offset 4596 up to one byte short of the whole record
  // loads, and the page-split block takes its default values.
  const std::string record = ImageBytes(Sample());
  for (const std::size_t length : {std::size_t{4596}, std::size_t{4600}, std::size_t{4875}}) {
    TFormatSettings settings = Sample();  // page-split group far from its defaults
    const SettingsReadResult result = ReadStored(StoredForm(record.substr(0, length)), settings);
    ASSERT_TRUE(result.ok()) << length << ": " << DescribeSettingsReadResult(result);
    EXPECT_TRUE(result.withoutPageBlock);
    EXPECT_EQ(settings.PageBreak, 0);
    EXPECT_EQ(settings.PageNumbers, 0);
    EXPECT_EQ(settings.PageWindow, 0);
    EXPECT_EQ(settings.PageWindowImages, 0);
    EXPECT_EQ(settings.WindowWidth, 600);
    EXPECT_EQ(settings.WindowHeight, 400);
    EXPECT_EQ(std::string(settings.PrevPageLinkText.bytes, 256), std::string(256, '\0'));
    EXPECT_EQ(settings.LinesPerPage, 20);  // the rest comes from the file
    EXPECT_EQ(settings.NoRubyPlain, 1);    // as stored: the sample had PageBreak on
  }
}

// The page defaults are applied only on success; a short file that fails a check leaves even the
// page-split members as they were.
TEST(SettingsFile, FailedLoadWithoutPageBlockKeepsThePageSettings) {
  std::string record = ImageBytes(Sample()).substr(0, 4596);
  PutNumber(record, 4560, 31);
  TFormatSettings settings = Sample();
  const SettingsReadResult result = ReadStored(StoredForm(record), settings);
  EXPECT_EQ(result.status, SettingsReadStatus::kInvalidValue);
  EXPECT_TRUE(SameBytes(settings, Sample()));
  EXPECT_EQ(settings.PageBreak, 1);
  EXPECT_EQ(settings.WindowWidth, 800);
}

// Rows show that PageBreak 1 forces NoRubyPlain to 1, that the window images option needs
// PageWindow, that PageBreak 0 clears the numbers, window and images options, and that PageBreak 0
// keeps a stored NoRubyPlain of 1.
TEST(SettingsFile, LoadAppliesNormalizePageOptions) {
  struct Case {
    std::int32_t pageBreak, noRubyPlain, pageNumbers, pageWindow, pageWindowImages;
    std::int32_t expectNoRuby, expectNumbers, expectWindow, expectImages;
  };
  const Case cases[] = {
      {1, 0, 1, 1, 1, /*->*/ 1, 1, 1, 1},
      {1, 0, 0, 0, 1, /*->*/ 1, 0, 0, 0},
      {0, 0, 1, 1, 1, /*->*/ 0, 0, 0, 0},
      {0, 1, 0, 1, 0, /*->*/ 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The defaults hold no 0x0A and these values are 0 or 1, so the stored form stays byte-aligned
    // with the record.
    std::string record = ImageBytes(DefaultFormatSettings());
    PutNumber(record, 4596, c.pageBreak);
    PutNumber(record, 4580, c.noRubyPlain);
    PutNumber(record, 4600, c.pageNumbers);
    PutNumber(record, 4604, c.pageWindow);
    PutNumber(record, 4608, c.pageWindowImages);
    TFormatSettings settings = Sentinel();
    ASSERT_TRUE(ReadStored(StoredForm(record), settings).ok());
    EXPECT_EQ(settings.NoRubyPlain, c.expectNoRuby);
    EXPECT_EQ(settings.PageNumbers, c.expectNumbers);
    EXPECT_EQ(settings.PageWindow, c.expectWindow);
    EXPECT_EQ(settings.PageWindowImages, c.expectImages);
  }
}

// --- ValidateTextStyle --------------------------------------------------------------------

TEST(ValidateTextStyle, EndsTextsAtByte255AndNamesTheFirstFailedRule) {
  // A 256-byte run with no NUL passes ValidateTextStyle, which ends it in place by writing a NUL
  // at byte 255.
  TFormatSettings settings = DefaultFormatSettings();
  TTextStyle style = settings.MainTitle;
  std::memset(style.Text.bytes, 'a', 256);
  std::memset(style.Font.bytes, 'b', 256);
  EXPECT_TRUE(ValidateTextStyle(style, false).ok());
  EXPECT_EQ(style.Text.bytes[255], '\0');
  EXPECT_EQ(style.Font.bytes[255], '\0');
  // The afterword rule fails on this text; Align 2 fails first, as Align is checked first.
  style.Align = 2;
  SettingProblem problem = ValidateTextStyle(style, true);
  ASSERT_FALSE(problem.ok());
  EXPECT_EQ(problem.field->member, "Align");
  style.Align = 1;
  problem = ValidateTextStyle(style, true);
  EXPECT_EQ(problem.field->member, "Text");
  EXPECT_EQ(problem.fault, SettingFault::kBadAfterwordFile);
  // With Text repaired, Italic is named although Color is broken too, so Italic is checked before
  // Color.
  style.Text.Assign("x.txt");
  style.Italic = 2;
  style.Color.bytes[0] = 'x';
  problem = ValidateTextStyle(style, true);
  EXPECT_EQ(problem.field->member, "Italic");
}

// --- Saving -------------------------------------------------------------------------------

TEST(SettingsFile, UnstorableValuesAreRefusedNamingTheSetting) {
  // A number holding a 0x0D or 0x1A byte, or a text or colour holding a CR or 0x1A, cannot survive
  // the text-mode round trip, so the save refuses it and names the field.
  struct Case {
    std::string assignment;
    const char* field;
  };
  const Case cases[] = {
      {"LinesPerPage=13", "LinesPerPage"},
      {"LinesPerPage=26", "LinesPerPage"},
      {"CharsPerLine=13", "CharsPerLine"},
      {"CharsPerLine=26", "CharsPerLine"},
      {"FontSizePx=13", "FontSizePx"},
      {"WindowWidth=1050", "WindowWidth"},
      {"WindowWidth=269", "WindowWidth"},
      {"WindowHeight=794", "WindowHeight"},
      {"RuleLength=26", "RuleLength"},
      {"AfterwordRuleLength=13", "AfterwordRuleLength"},
      {"MainTitle.Text=a\rb", "MainTitle.Text"},
      {"Link1Target=x\x1Ay", "Link1Target"},
      {"SubTitle.Font=\r", "SubTitle.Font"},
      {"BgColor=#\x1A" "00000", "BgColor"},
  };
  TempFolder folder;
  const std::string target = folder / "kept.ini";
  // The old file must keep its exact bytes through every refused save.
  ASSERT_TRUE(WriteSettingsFile(target, Sample()).ok());
  const std::string before = ReadFileBytes(target);
  for (const Case& c : cases) {
    TFormatSettings settings = Sample();
    Set(settings, c.assignment);
    const SettingsWriteResult result = WriteSettingsFile(target, settings);
    EXPECT_EQ(result.status, SettingsWriteStatus::kUnstorableValue) << c.assignment;
    ASSERT_NE(result.problem.field, nullptr) << c.assignment;
    EXPECT_EQ(result.problem.field->Name(), c.field);
    EXPECT_NE(DescribeSettingsWriteResult(result).find(c.field), std::string::npos);
    EXPECT_EQ(ReadFileBytes(target), before) << c.assignment;
  }
  // Only the original file remains, so a refused save creates no other file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Every number in range either reads back exactly or is refused, naming its own field.
TEST(SettingsFile, EveryNumberInRangeReadsBackOrIsRefused) {
  // Every value of every number field is either refused or written to memory in text mode and read
  // back byte for byte.
  int refused = 0;
  for (const SettingField& field : SettingFields()) {
    if (field.kind != SettingKind::kNumber) continue;
    for (std::int32_t value = field.minimum; value <= field.maximum; ++value) {
      TFormatSettings settings = Sample();
      ASSERT_TRUE(SetSettingValue(settings, field, std::to_string(value)).ok());
      // A load normalizes the page options, so the record must be normalized first or a
      // PageBreak-related value would not match after reading.
      NormalizePageOptions(settings);
      const SettingsWriteResult check = CheckSettingsStorable(settings);
      if (!check.ok()) {
        EXPECT_EQ(check.status, SettingsWriteStatus::kUnstorableValue);
        EXPECT_EQ(check.problem.field, &field) << field.Name() << "=" << value;
        // A refused number is reported with its own value as well as its field.
        EXPECT_EQ(check.number, value);
        ++refused;
        continue;
      }
      OutputStream output;
      output.OpenMemory(StreamMode::kText);
      WriteSettingsImage(output, MakeSettingsImage(settings));
      output.Close();
      TFormatSettings loaded = Sentinel();
      const SettingsReadResult result = ReadStored(output.Captured(), loaded);
      ASSERT_TRUE(result.ok()) << field.Name() << "=" << value;
      EXPECT_TRUE(SameBytes(loaded, settings)) << field.Name() << "=" << value;
    }
  }
  // 13 and 26 of four fields, 13 of FontSizePx, ten widths and six heights.
  EXPECT_EQ(refused, 8 + 1 + 10 + 6);
}

// ColumnGap 12 lies outside the range that a load accepts, so the save stops before creating any
// file.
TEST(SettingsFile, InvalidRecordIsRefusedBeforeTheDisk) {
  TempFolder folder;
  TFormatSettings settings = Sample();
  settings.ColumnGap = 12;
  SettingsWriteResult result = WriteSettingsFile(folder / "x.ini", settings);
  EXPECT_EQ(result.status, SettingsWriteStatus::kInvalidValue);
  EXPECT_EQ(result.problem.field->Name(), "ColumnGap");
  EXPECT_EQ(result.number, 12);
  EXPECT_FALSE(testing::PathExists(folder / "x.ini"));

  settings = Sample();
  std::memset(settings.NextLinkText.bytes, 'n', 256);  // no NUL: would not read back whole
  result = WriteSettingsFile(folder / "x.ini", settings);
  EXPECT_EQ(result.status, SettingsWriteStatus::kInvalidValue);
  EXPECT_EQ(result.problem.field->Name(), "NextLinkText");
  // A text with no NUL in its 256 bytes is reported as too long.
  EXPECT_EQ(result.problem.fault, SettingFault::kTooLong);
}

// A save cut short by the disk must not destroy the file it replaces.
TEST(SettingsFile, SaveThatFailsMidwayLeavesTheOldFile) {
  TempFolder folder;
  const std::string target = folder / "old.ini";
  ASSERT_TRUE(WriteSettingsFile(target, DefaultFormatSettings()).ok());
  const std::string before = ReadFileBytes(target);

  // The file-size limit makes the write fail once the file passes byte 1000, well short of the
  // record's 4876; ignoring SIGXFSZ turns that into a write error instead of ending the process.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 1000;  // any write past byte 1000 of a file fails
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const SettingsWriteResult result = WriteSettingsFile(target, Sample());
  // The limit and the signal handler are restored before any assertion, so later file writes are
  // not cut short.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(result.status, SettingsWriteStatus::kWriteFailed);
  EXPECT_EQ(ReadFileBytes(target), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
}

// The target is a non-empty folder, so it cannot be replaced; it and its contents must survive,
// and no other entry may appear beside it.
TEST(SettingsFile, SaveThatCannotReplaceOrCreateLeavesNothingBehind) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "taken.ini");
  WriteFileBytes(folder / "taken.ini/inside", "x");
  SettingsWriteResult result = WriteSettingsFile(folder / "taken.ini", Sample());
  EXPECT_EQ(result.status, SettingsWriteStatus::kCannotReplace);
  EXPECT_EQ(ReadFileBytes(folder / "taken.ini/inside"), "x");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);

  // A missing parent folder and an empty path both fail at opening.
  result = WriteSettingsFile(folder / "missing/s.ini", Sample());
  EXPECT_EQ(result.status, SettingsWriteStatus::kCannotOpen);
  EXPECT_EQ(WriteSettingsFile("", Sample()).status, SettingsWriteStatus::kCannotOpen);
}

TEST(SettingsFile, SaveFailuresShowTheSystemsMessages) {
  // Shown texts use the field name and the number, so an unstorable value shows as
  // "LinesPerPage=13".
  SettingsWriteResult refused;
  refused.status = SettingsWriteStatus::kUnstorableValue;
  refused.problem = {FindSettingField("LinesPerPage"), SettingFault::kNone};
  refused.number = 13;
  SettingsWriteResult failed;
  failed.status = SettingsWriteStatus::kWriteFailed;
  RecordingMessages messages;
  ShowSettingsWriteFailure(messages, refused);
  ShowSettingsWriteFailure(messages, failed);
  // A default result produces no message, which is why only two entries are expected.
  ShowSettingsWriteFailure(messages, SettingsWriteResult{});
  ASSERT_EQ(messages.entries.size(), 2u);
  EXPECT_EQ(messages.entries[0].text, Sjis("設定ファイルに保存できない値です：LinesPerPage=13"));
  EXPECT_EQ(messages.entries[1].text, Sjis("設定ファイルが書き込めません"));
  EXPECT_EQ(messages.entries[1].kind, MessageKind::kFailure);
}

// --- Round trip of random settings ---------------------------------------------------------

std::string RandomBytes(std::mt19937& random, std::size_t length) {
  // Draws bytes from 1 to 255 and drops 0x0D and 0x1A, so the text has no NUL inside and remains
  // storable.
  std::string bytes;
  while (bytes.size() < length) {
    const auto c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
    if (c != '\x0D' && c != '\x1A') bytes += c;
  }
  return bytes;
}

// Each field gets a random value, drawn again until the assignment is accepted and the record
// stays storable; then garbage is put after every NUL.
TFormatSettings RandomSettings(std::mt19937& random) {
  TFormatSettings settings = DefaultFormatSettings();
  for (const SettingField& field : SettingFields()) {
    std::string value;
    for (;;) {
      switch (field.kind) {
        case SettingKind::kNumber:
          value = std::to_string(
              std::uniform_int_distribution<std::int32_t>(field.minimum, field.maximum)(random));
          break;
        case SettingKind::kColor: {
          static constexpr char kHex[] = "0123456789abcdefABCDEF";
          value = "#";
          // 22 symbols cover the digits and both cases of a to f.
          for (int i = 0; i < 6; ++i) value += kHex[random() % 22];
          break;
        }
        case SettingKind::kText: {
          const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 255)(random);
          // File-form texts shorter than 5 bytes stay empty; longer ones get random bytes followed
          // by an accepted extension.
          if (field.form == TextForm::kAny || length < 5) {
            value = field.form == TextForm::kAny ? RandomBytes(random, length) : "";
          } else {
            const char* extension = field.form == TextForm::kAfterwordFile ? ".TxT" : ".jpeg";
            value = RandomBytes(random, length - 5) + extension;
          }
          break;
        }
      }
      TFormatSettings trial = settings;
      if (!SetSettingValue(trial, field, value).ok()) continue;  // e.g. "." after the extension
      if (CheckSettingsStorable(trial).status == SettingsWriteStatus::kUnstorableValue) continue;
      settings = trial;
      break;
    }
  }
  // Normalized before the stray bytes are added, matching what a load does to the page options.
  NormalizePageOptions(settings);
  // Stray bytes after every NUL, as a record edited in place may hold.
  for (const SettingField& field : SettingFields()) {
    if (field.kind == SettingKind::kNumber) continue;
    char* bytes = reinterpret_cast<char*>(&settings) + field.recordOffset;
    const std::size_t length = std::strlen(bytes);
    // The stray bytes hold no NUL, so strlen and the value stay the same while the whole tail up
    // to the width is filled.
    const std::string stray = RandomBytes(random, field.width - length - 1);
    std::memcpy(bytes + length + 1, stray.data(), stray.size());
  }
  return settings;
}

TEST(SettingsFile, RandomValidSettingsRoundTrip) {
  TempFolder folder;
  // A fixed seed makes every round reproducible when it fails.
  std::mt19937 random(20240611);
  for (int round = 0; round < 150; ++round) {
    const TFormatSettings settings = RandomSettings(random);
    const SettingsWriteResult saved = WriteSettingsFile(folder / "r.ini", settings);
    ASSERT_TRUE(saved.ok()) << round << ": " << DescribeSettingsWriteResult(saved);
    TFormatSettings loaded = Sentinel();
    const SettingsReadResult result = ReadSettingsFile(folder / "r.ini", loaded);
    ASSERT_TRUE(result.ok()) << round << ": " << DescribeSettingsReadResult(result);
    // Images are compared rather than records, since the loaded record holds zeros where the
    // random tails were.
    EXPECT_EQ(ImageBytes(loaded), ImageBytes(settings)) << round;
    EXPECT_EQ(FormatSettingsAsLines(loaded), FormatSettingsAsLines(settings)) << round;
  }
}

// --- Corrupt every position ----------------------------------------------------------------

TEST(SettingsFile, CorruptingAnyPositionFailsCleanlyOrLoadsValidSettings) {
  // Each stored position is cut, replaced with 0x1A, 0xFD, CR, NUL or a lone lead byte 0x81, and
  // read back; every result must be a clean failure or a valid, normalized record.
  const TFormatSettings sample = Sample();
  const std::string record = ImageBytes(sample);
  const std::string stored = StoredForm(record);
  // The record offset of each stored byte (a CR inserted before a line feed maps to it).
  std::vector<std::size_t> recordOffset;
  // A CR added by StoredForm shares its record offset with the line feed after it.
  for (std::size_t i = 0, r = 0; i < stored.size(); ++i) {
    recordOffset.push_back(r);
    if (stored[i] != '\r') ++r;
  }
  // Finds the field covering a record offset by fileOffset and width, or nullptr if none covers
  // it.
  auto fieldAt = [](std::size_t offset) -> const SettingField* {
    for (const SettingField& field : SettingFields()) {
      if (offset >= field.fileOffset && offset < field.fileOffset + field.width) return &field;
    }
    return nullptr;
  };
  const std::vector<std::string> sampleLines = FormatSettingsAsLines(sample);
  const TFormatSettings sentinel = Sentinel();

  for (std::size_t position = 0; position < stored.size(); ++position) {
    const std::size_t offset = recordOffset[position];
    const bool isInsertedCr = stored[position] == '\r';
    const std::string cut = stored.substr(0, position);
    const std::string variants[] = {
        cut,
        cut + '\x1A' + stored.substr(position + 1),
        cut + '\xFD' + stored.substr(position + 1),
        cut + '\x0D' + stored.substr(position + 1),
        cut + '\x00' + stored.substr(position + 1),
        cut + '\x81' + stored.substr(position + 1),  // a stray lead byte
    };
    for (std::size_t v = 0; v < std::size(variants); ++v) {
      TFormatSettings settings = sentinel;
      const SettingsReadResult result = ReadStored(variants[v], settings);
      SCOPED_TRACE("position " + std::to_string(position) + " variant " + std::to_string(v));
      if (!result.ok()) {
        ASSERT_TRUE(SameBytes(settings, sentinel));
      } else {
        ASSERT_TRUE(ValidateSettings(settings).ok());
        TFormatSettings normalized = settings;
        NormalizePageOptions(normalized);
        ASSERT_TRUE(SameBytes(normalized, settings));
      }
      // Variants 0 and 1 end the data at this position: before kSettingsSizeWithoutPageBlock that
      // is a cut-short read with bytesRead at the offset, and beyond it the file loads without the
      // page block.
      if (v <= 1) {  // the data ends at this position
        if (offset < kSettingsSizeWithoutPageBlock) {
          EXPECT_EQ(result.status, SettingsReadStatus::kCutShort);
          EXPECT_EQ(result.bytesRead, offset);
        } else {
          EXPECT_TRUE(result.ok());
          EXPECT_TRUE(result.withoutPageBlock);
        }
      }
      // Only the 0xFD, NUL and 0x81 variants on a byte of the record itself are judged field by
      // field; the CR variant and positions holding an inserted CR go only through the general
      // checks.
      if (v >= 2 && !isInsertedCr && v != 3) {
        // One byte changed: only its own field can differ or fail.
        const SettingField* changed = fieldAt(offset);
        if (result.ok()) {
          const std::vector<std::string> lines = FormatSettingsAsLines(settings);
          for (std::size_t i = 0; i < lines.size(); ++i) {
            if (&SettingFields()[i] == changed) continue;
            const std::string_view name = SettingFields()[i].member;
            if (name == "NoRubyPlain" || name == "PageNumbers" || name == "PageWindow" ||
                name == "PageWindowImages") {
              continue;  // these follow PageBreak through NormalizePageOptions
            }
            EXPECT_EQ(lines[i], sampleLines[i]);
          }
        } else {
          EXPECT_EQ(result.status, SettingsReadStatus::kInvalidValue);
          EXPECT_EQ(result.check.failedChecks, 1);
          const SettingField* named = result.check.first.field;
          // A failure may name another member of the changed field's style, which the matching
          // non-empty group allows.
          const bool sameStyle = named->group == changed->group && !named->group.empty();
          EXPECT_TRUE(named == changed || sameStyle) << named->Name() << " " << changed->Name();
        }
      }
    }
  }
}

// --- The default path ------------------------------------------------------------------------

TEST(DefaultSettingsPath, JoinsTheNameToTheWorkingFolderOrStaysEmpty) {
  // "zelvane.ini" is 11 bytes; a 244-byte folder gives 255 bytes, which fits the 256-byte buffer
  // with its NUL, while 245 does not, and then the result is empty and zero throughout.
  EXPECT_EQ(DefaultSettingsPath("/home/u/work/").view(), "/home/u/work/zelvane.ini");
  const std::string deep = "/" + std::string(242, 'd') + "/";  // 244 + 11 bytes: fits exactly
  EXPECT_EQ(DefaultSettingsPath(deep).view(), deep + "zelvane.ini");
  const std::string deeper = "/" + std::string(243, 'd') + "/";
  EXPECT_TRUE(DefaultSettingsPath(deeper).empty());
  EXPECT_EQ(std::string(DefaultSettingsPath(deeper).bytes, 256), std::string(256, '\0'));
}

}  // namespace
}  // namespace zelvane
