#pragma once
// The sink that writes an imported text as the Shift-JIS text the composers read: furigana as
// (base:reading), a line end as a line feed, a page break as a form feed. Structure has no form
// in that text and is left out.
//
// So that nothing it writes opens a notation by accident, an ASCII "(" of the text becomes "（",
// and "(", ":", ")" inside a base or a reading become "（", "：", "）". Furigana the composers
// cannot set beside its base (a base over 10 cells, or a reading over three cells for each of
// the base's) is written as base（reading） with a warning. A warning about a character inside
// furigana names the place where its base starts.
//
// So that an imported text is never read as Aozora Bunko notation again, what it writes as text
// never holds evidence of it (aozora_evidence.h): where the marks left as text would make some,
// one of them is written as a look-alike, with a warning. A 《 that would open a reading becomes
// ≪ (漢字《かんじ》 left as text: 漢字≪かんじ》), the ＃ of a ［＃ becomes ♯, and the 】 that ends
// the legend's heading after a rule becomes ］. Every other 《 and ［ is written as it is.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input/aozora_evidence.h"
#include "input/import_warnings.h"
#include "input/shift_jis_encoder.h"
#include "input/text_events.h"
#include "platform/streams.h"

namespace zelvane {

//   ShiftJisNotationWriter writer(out, warnings);
//   writer.Ruby("漢字", "かんじ", {1, 1});  // writes "(漢字:かんじ)" in Shift-JIS
//   writer.Text("a(b", {1, 5});            // writes "a（b"
//   writer.Flush();
class ShiftJisNotationWriter final : public TextEventSink {
 public:
  ShiftJisNotationWriter(OutputStream& out, ImportWarnings& warnings);

  void Text(std::string_view utf8, SourcePosition at) override;
  void Gaiji(std::string_view utf8, std::string_view description, SourcePosition at) override;
  void Ruby(std::string_view base, std::string_view reading, SourcePosition at) override;
  void LineEnd() override;
  void PageBreak(PageBreakKind kind) override;
  void Open(const Structure&) override {}
  void Close(const Structure&) override {}
  // Writes what is still held: the writer gathers its output and writes it a few lines at a time.
  // Call it when the text has ended.
  void Flush();

 private:
  // The Shift-JIS form of utf8 as rules say, until the next call; with warn, a warning for each
  // character written as 〓 (described as `what` when it is not empty).
  std::string_view Encode(std::string_view utf8, const EncodeRules& rules, SourcePosition at,
                          bool counted, std::string_view what, bool warn = true);
  // Adds utf8 as text, each mark that would make evidence written as its look-alike.
  void AddText(std::string_view utf8, const EncodeRules& rules, SourcePosition at, bool counted,
               std::string_view what, bool warn = true);
  // Tells evidence_ what a notation added.
  void Follow(std::string_view utf8);
  // What an added character completed: a reading whose 《 was written as text takes ≪.
  void Completed(AozoraEvidence::Found found);

  static constexpr std::size_t kPendingBytes = 1 << 14;
  void FlushWhenFull();

  OutputStream& out_;
  ImportWarnings& warnings_;
  ShiftJisEncoder encoder_;
  std::vector<UnmappableCharacter> unmappable_;
  AozoraEvidence evidence_;  // of the line being written, as it will be read again
  // The 《 written as text that may still open a reading: its offset in pending_ (kept there
  // until the reading is decided) and its place; npos when there is none.
  std::size_t openMark_ = std::string::npos;
  SourcePosition openMarkAt_;
  // Kept from one event to the next, so that their room is not asked for again each time.
  std::string pending_;  // written to out_ when it holds kPendingBytes, and by Flush
};

}  // namespace zelvane
