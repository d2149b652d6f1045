/*
 * Checks the table of setting fields that maps a "Name=value" assignment onto one member of
 * TFormatSettings and prints it back. Each test starts from DefaultFormatSettings and goes through
 * FindSettingField, ApplySettingAssignment, FormatSettingValue or FormatSettingsAsLines. Records
 * are compared byte for byte with SameBytes, so a change outside the targeted member fails the
 * test as surely as a wrong value does. The tests cover name lookup, the round trip of every
 * field's text, the fault and description for each kind of bad input, and the rules that set the
 * Afterword style apart.
 */
#include "settings/settings_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

namespace zelvane {
namespace {

using testing::Sjis;

// Compares raw bytes, padding and the bytes after each text's NUL included, so two records match
// only if nothing at all differs.
bool SameBytes(const TFormatSettings& a, const TFormatSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What "settings show" prints for a first start: every name, in record order.
TEST(SettingFields, DefaultsShowEveryFieldInRecordOrder) {
  // The expected lines are listed in record order, so an extra, missing or reordered field fails
  // the single comparison at the end.
  std::vector<std::string> expected;
  // Each style gives seven lines in a fixed member order, and only Size and Align differ between
  // styles; for example style("Link1", 2, 2) adds "Link1.Size=2" and "Link1.Align=2".
  auto style = [&](const std::string& name, int size, int align) {
    for (const std::string& line :
         {name + ".Text=", name + ".Size=" + std::to_string(size),
          name + ".Align=" + std::to_string(align), name + ".Font=", name + ".Bold=0",
          name + ".Italic=0", name + ".Color=#000000"}) {
      expected.push_back(line);
    }
  };
  auto add = [&](std::initializer_list<const char*> lines) {
    for (const char* line : lines) expected.emplace_back(line);
  };
  style("MainTitle", 7, 1);
  style("SubTitle", 3, 1);
  style("SubTitle2", 2, 1);
  // The colour defaults mix cases ("#ffffff", "#0000FF"), so the printed value must keep the
  // stored bytes exactly as they are.
  add({"RuleLength=60", "RuleAlign=1", "TextColor=#000000", "BgColor=#ffffff",
       "LinkColor=#0000FF", "VLinkColor=#800080", "ALinkColor=#FF0000", "BackgroundImage="});
  style("Link1", 2, 2);
  style("Link2", 2, 2);
  add({"Link1Target=", "Link2Target=", "Link1Place=0", "Link2Place=0", "LinkBreak=0",
       "TopLinkText=", "NextLinkText=", "PrevPageLinkText=", "AfterwordRuleLength=0"});
  // Afterword is the only style here whose default Align is 0.
  style("Afterword", 2, 0);
  add({"LinesPerPage=15", "CharsPerLine=15", "BodyFont=0", "ColumnGap=0", "SkipBlankLines=0",
       "NoRubyPlain=0", "FontSizeMode=0", "FontSizePx=16", "FontSizeNoCss=4", "PageBreak=0",
       "PageNumbers=0", "PageWindow=0", "PageWindowImages=0", "WindowWidth=600",
       "WindowHeight=400"});
  EXPECT_EQ(FormatSettingsAsLines(DefaultFormatSettings()), expected);
}

// The pointer returned for each field's own Name() must be that very table entry, which also shows
// that no two fields share a name.
TEST(SettingFields, NamesFindTheirFieldOnly) {
  for (const SettingField& field : SettingFields()) {
    EXPECT_EQ(FindSettingField(field.Name()), &field) << field.Name();
  }
  // Lookup is exact: case matters, trailing spaces count, a style or a member alone finds nothing,
  // a member path one level too deep finds nothing, and an unknown style such as "Link3" finds
  // nothing.
  for (const char* name : {"", "linesPerPage", "MainTitle", "MainTitle.", ".Text", "Text",
                           "MainTitle.Text.Size", "Link3.Text", "LinesPerPage "}) {
    EXPECT_EQ(FindSettingField(name), nullptr) << name;
  }
}

// Each field set through the table lands in its own member of the record.
TEST(SettingFields, SettingAFieldChangesThatMemberOnly) {
  // Assignments touch numbers, a colour, a style member and a Shift JIS text in different parts of
  // the record.
  TFormatSettings settings = DefaultFormatSettings();
  ASSERT_TRUE(ApplySettingAssignment(settings, "LinesPerPage=20").ok());
  ASSERT_TRUE(ApplySettingAssignment(settings, "ALinkColor=#00FF00").ok());
  ASSERT_TRUE(ApplySettingAssignment(settings, "Afterword.Align=1").ok());
  ASSERT_TRUE(ApplySettingAssignment(settings, "Link2.Text=" + Sjis("リンク")).ok());
  ASSERT_TRUE(ApplySettingAssignment(settings, "WindowHeight=1000").ok());
  TFormatSettings expected = DefaultFormatSettings();
  expected.LinesPerPage = 20;
  expected.ALinkColor.Assign("#00FF00");
  expected.Afterword.Align = 1;
  expected.Link2.Text.Assign(Sjis("リンク"));
  expected.WindowHeight = 1000;
  // The expected record is built by setting members directly, so equal bytes prove that each
  // assignment wrote only its own member.
  EXPECT_TRUE(SameBytes(settings, expected));
}

// For every field, every test value must be accepted, print back unchanged through
// FormatSettingValue, and leave every other printed line as it was.
TEST(SettingFields, EveryFieldRoundTripsThroughItsText) {
  for (const SettingField& field : SettingFields()) {
    std::vector<std::string> values;
    switch (field.kind) {
      case SettingKind::kNumber:
        // Numbers are tried at both ends of their allowed range, so an off-by-one bound fails
        // here.
        values = {std::to_string(field.minimum), std::to_string(field.maximum)};
        break;
      case SettingKind::kColor:
        // The lower-case value checks that letters are kept as written and not normalized.
        values = {"#A0B1C2", "#ffffff"};
        break;
      case SettingKind::kText:
        if (field.form == TextForm::kAfterwordFile) {
          // 251 bytes plus ".TXT" make 255 bytes, the longest text that fits; the upper-case
          // extension must be accepted too, and an empty name is allowed.
          values = {Sjis("あとがき.txt"), "", std::string(251, 'a') + ".TXT"};
        } else if (field.form == TextForm::kImageFile) {
          // An empty name is accepted, and ".JPEG" shows that image extensions match without
          // regard to case.
          values = {Sjis("背景.png"), "", "x.JPEG"};
        } else {
          // A 255-byte text fits exactly, and a line feed or an '=' inside the value is kept as
          // part of the text.
          values = {Sjis("表示―テキスト"), "", std::string(255, 'z'), "a\nb=c"};
        }
        break;
    }
    for (const std::string& value : values) {
      TFormatSettings settings = DefaultFormatSettings();
      const std::vector<std::string> before = FormatSettingsAsLines(settings);
      // The name never holds '=', so the value is everything after the first '=' and "a\nb=c"
      // arrives whole.
      const SettingProblem problem = ApplySettingAssignment(settings, field.Name() + "=" + value);
      ASSERT_TRUE(problem.ok()) << field.Name() << "=" << testing::Utf8(value);
      // A successful assignment still reports which field it set.
      EXPECT_EQ(problem.field, &field);
      EXPECT_EQ(FormatSettingValue(field, settings), value) << field.Name();
      const std::vector<std::string> after = FormatSettingsAsLines(settings);
      for (std::size_t i = 0; i < after.size(); ++i) {
        // Lines and table entries are indexed together, which relies on FormatSettingsAsLines
        // giving one line per field in table order.
        if (&SettingFields()[i] != &field) EXPECT_EQ(after[i], before[i]) << field.Name();
      }
    }
  }
}

// Each bad assignment must report its fault, give a description that holds the expected text, and
// leave the record exactly at its defaults.
TEST(SettingFields, BadAssignmentsNameTheFieldAndWhatItAllows) {
  struct Case {
    std::string assignment;
    SettingFault fault;
    const char* mention;  // in the description
  };
  // Numbers too large for 32 bits count as out of range and not as "not a number"; an empty value,
  // a trailing space, a hex prefix or a lone sign are not numbers; an empty colour is a bad
  // colour; 256 bytes is one too many; names are case-sensitive; a missing '=' has a fault of its
  // own.
  const Case cases[] = {
      {"LinesPerPage=0", SettingFault::kOutOfRange, "LinesPerPage: 0 is out of range (allowed: 1..30)"},
      {"LinesPerPage=31", SettingFault::kOutOfRange, "1..30"},
      {"CharsPerLine=9", SettingFault::kOutOfRange, "CharsPerLine: 9 is out of range (allowed: 10..30)"},
      {"WindowWidth=1501", SettingFault::kOutOfRange, "100..1500"},
      {"WindowHeight=99", SettingFault::kOutOfRange, "100..1000"},
      {"FontSizePx=26", SettingFault::kOutOfRange, "5..25"},
      {"MainTitle.Size=8", SettingFault::kOutOfRange, "MainTitle.Size"},
      {"Afterword.Align=2", SettingFault::kOutOfRange, "0..1"},
      {"Link1Place=-1", SettingFault::kOutOfRange, "0..2"},
      {"RuleLength=99999999999", SettingFault::kOutOfRange, "0..100"},
      {"RuleLength=-99999999999", SettingFault::kOutOfRange, "0..100"},
      {"LinesPerPage=abc", SettingFault::kNotANumber, "LinesPerPage: not a decimal integer"},
      {"LinesPerPage=", SettingFault::kNotANumber, "1..30"},
      {"LinesPerPage=1 ", SettingFault::kNotANumber, "LinesPerPage"},
      {"LinesPerPage=0x10", SettingFault::kNotANumber, "LinesPerPage"},
      {"LinesPerPage=-", SettingFault::kNotANumber, "LinesPerPage"},
      {"BgColor=red", SettingFault::kBadColor, "BgColor"},
      {"BgColor=#12345678", SettingFault::kBadColor, "#RRGGBB"},
      {"TextColor=123456", SettingFault::kBadColor, "TextColor"},
      {"Link1.Color=", SettingFault::kBadColor, "Link1.Color"},
      {"MainTitle.Text=" + std::string(256, 'x'), SettingFault::kTooLong, "at most 255 bytes"},
      {"Afterword.Text=notes.htm", SettingFault::kBadAfterwordFile, ".txt"},
      {"Afterword.Text=notes", SettingFault::kBadAfterwordFile, "Afterword.Text"},
      {"BackgroundImage=bg.bmp", SettingFault::kBadImageFile, ".png"},
      {std::string("NextLinkText=a\0b", 16), SettingFault::kNulInText, "NUL"},
      {"Nope=1", SettingFault::kUnknownField, "unknown setting \"Nope\""},
      {"linesperpage=10", SettingFault::kUnknownField, "linesperpage"},
      {"LinesPerPage", SettingFault::kNoEqualsSign, "FIELD=VALUE"},
  };
  for (const Case& c : cases) {
    TFormatSettings settings = DefaultFormatSettings();
    const SettingProblem problem = ApplySettingAssignment(settings, c.assignment);
    EXPECT_EQ(problem.fault, c.fault) << c.assignment;
    const std::string description = DescribeSettingProblem(problem, c.assignment);
    EXPECT_NE(description.find(c.mention), std::string::npos) << description;
    // A refused assignment must write nothing, not even part of a value.
    EXPECT_TRUE(SameBytes(settings, DefaultFormatSettings())) << c.assignment;
  }
}

// A leading '+' is accepted on numbers, and only the first '=' separates the name from the value.
TEST(SettingFields, NumbersAcceptASignAndValuesMayHoldEqualsSigns) {
  TFormatSettings settings = DefaultFormatSettings();
  EXPECT_TRUE(ApplySettingAssignment(settings, "ColumnGap=+3").ok());
  EXPECT_EQ(settings.ColumnGap, 3);
  EXPECT_TRUE(ApplySettingAssignment(settings, "Link1Target=a.cgi?x=1").ok());
  EXPECT_EQ(settings.Link1Target.view(), "a.cgi?x=1");
}

// Assigning a shorter text must clear the rest of the 256-byte buffer, so "cdefgh" from the first
// value cannot linger behind the new NUL.
TEST(SettingFields, ANewTextLeavesZerosAfterItsNul) {
  TFormatSettings settings = DefaultFormatSettings();
  ASSERT_TRUE(ApplySettingAssignment(settings, "TopLinkText=abcdefgh").ok());
  ASSERT_TRUE(ApplySettingAssignment(settings, "TopLinkText=ab").ok());
  EXPECT_EQ(std::string(settings.TopLinkText.bytes, 256), "ab" + std::string(254, '\0'));
}

// Values a settings file cannot carry are still fine for a conversion.
TEST(SettingFields, UnstorableValuesAreAcceptedForAConversion) {
  TFormatSettings settings = DefaultFormatSettings();
  // 13, 1050 and a text holding a CR all pass the assignment rules; only CheckSettingsStorable and
  // WriteSettingsFile refuse them.
  EXPECT_TRUE(ApplySettingAssignment(settings, "LinesPerPage=13").ok());
  EXPECT_TRUE(ApplySettingAssignment(settings, "WindowWidth=1050").ok());
  EXPECT_TRUE(ApplySettingAssignment(settings, "MainTitle.Text=a\rb").ok());
}

// TextStyleMembers returns the seven member descriptors of a style in record order, index 0 being
// Text and index 2 being Align; passing true selects the Afterword rules, and FindSettingField
// must reflect the same difference.
TEST(SettingFields, TheAfterwordStyleDiffersFromTheOthersInAlignAndText) {
  const auto plain = TextStyleMembers(false);
  const auto afterword = TextStyleMembers(true);
  ASSERT_EQ(plain.size(), 7u);
  ASSERT_EQ(afterword.size(), 7u);
  EXPECT_EQ(plain[2].maximum, 2);
  EXPECT_EQ(afterword[2].maximum, 1);
  EXPECT_EQ(plain[0].form, TextForm::kAny);
  EXPECT_EQ(afterword[0].form, TextForm::kAfterwordFile);
  EXPECT_EQ(FindSettingField("Afterword.Align")->maximum, 1);
  EXPECT_EQ(FindSettingField("Link2.Align")->maximum, 2);
}

}  // namespace
}  // namespace zelvane
