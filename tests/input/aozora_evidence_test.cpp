#include "input/aozora_evidence.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvane {
namespace {

// A run is taken whole only when none of its characters could be evidence, wherever in the run
// (and so wherever in a block of sixteen bytes) that character stands.
TEST(AozoraEvidence, QuietRunsAreTakenWholeAndOthersAreNot) {
  for (const char* mark : {"＃", "｜", "《", "》", "】"}) {
    for (std::size_t before = 0; before < 40; ++before) {
      std::string run;
      for (std::size_t k = 0; k < before; ++k) run += k % 3 == 0 ? "か" : k % 3 == 1 ? "a" : "漢";
      run += mark;
      run += "ー。";
      AozoraEvidence evidence;
      evidence.Add(U'本');
      EXPECT_FALSE(evidence.AddQuietRun(run)) << run;
    }
  }
  const struct {
    const char* run;
    bool quiet;
  } cases[] = {
      {"吾輩は猫である。［名前］（まだ）〈無い〉【見出し", true},
      {"――……", true},
      {"  －－－", false},  // the line may still be a rule
  };
  for (const auto& c : cases) {
    AozoraEvidence evidence;
    EXPECT_EQ(evidence.AddQuietRun(c.run), c.quiet) << c.run;
  }
}

// A run taken whole leaves the state as its characters one at a time would: its last character
// still counts for what follows.
TEST(AozoraEvidence, AQuietRunEndsWithItsLastCharacter) {
  AozoraEvidence evidence;
  ASSERT_TRUE(evidence.AddQuietRun("これは漢字"));
  EXPECT_EQ(evidence.last(), U'字');
  for (const char32_t c : std::u32string_view(U"《かんじ")) {
    EXPECT_EQ(evidence.Add(c), AozoraEvidence::Found::kNothing);
  }
  EXPECT_EQ(evidence.Add(U'》'), AozoraEvidence::Found::kReading);
  AozoraEvidence note;
  ASSERT_TRUE(note.AddQuietRun("前［"));
  note.Add(U'＃');
  EXPECT_EQ(note.Add(U'］'), AozoraEvidence::Found::kNote);
}

}  // namespace
}  // namespace zelvane
