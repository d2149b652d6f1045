#pragma once
// Reading a text in Aozora Bunko notation, line by line, into text events: furigana
// (｜base《reading》, or the run of kanji or of one class of characters before 《, or a note
// naming its base), characters written as notes (※［＃…］), accented letters (〔e'〕), images,
// page breaks and every structure the notes ask for (aozora_notes.h). A note's own characters
// that belong to the text (返り点, 訓点送り仮名) stay in the line. Notes for whoever checks the
// source (ママ, 底本では) are left out quietly; a note this reader does not know, or one that names
// text it cannot find, is left out with a warning; no note removes a character of the text. The
// legend block at the top (between two rules of dashes, holding 【テキスト中に現れる記号について】)
// is dropped, and so are control characters other than tab and form feed (the composers ignore
// them, and 0x1A would end their text).
//
// Memory stays flat: a line is kept until its end (so that a note may name text before it on the
// same line), the legend block is kept up to kLongestLegend characters, nothing else is kept.
// Lines are read as UTF-8, as they come: the runs of text between notations pass through whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/aozora_images.h"
#include "input/gaiji.h"
#include "input/import_warnings.h"
#include "input/notation_line_reader.h"
#include "input/text_events.h"

namespace zelvane {

//   AozoraReader reader(sink, warnings);
//   reader.ReadLine("吾輩《わがはい》は猫である", 1, 1, true);
//   reader.Finish();
//   // sink: Ruby("吾輩", "わがはい"), Text("は猫である"), LineEnd()
class AozoraReader final : public NotationLineReader {
 public:
  static constexpr std::size_t kLongestLegend = 1 << 16;  // characters
  static constexpr std::size_t kLegendStartLines = 30;    // the legend opens within these

  AozoraReader(TextEventSink& sink, ImportWarnings& warnings);
  ~AozoraReader();
  AozoraReader(const AozoraReader&) = delete;
  AozoraReader& operator=(const AozoraReader&) = delete;

  void ReadLine(std::string_view line, std::uint64_t lineNumber, std::uint64_t firstColumn,
                bool lineEnds) override;
  // The same line as code points.
  void ReadLine(std::u32string_view line, std::uint64_t lineNumber, std::uint64_t firstColumn,
                bool lineEnds);
  // The text ended.
  void Finish() override;

  // A ［ of a line and the ］ that closes it (npos when the line leaves it open), as offsets.
  struct BracketPair {
    std::size_t open;
    std::size_t close;
  };

 private:
  struct Item;
  struct BlockEvent {
    bool open;
    Structure structure;
  };
  struct FlatPiece {
    std::size_t item;
    std::size_t start;  // offset in flat_
  };

  void ReadBodyLine(std::string_view line, std::uint64_t lineNumber, std::uint64_t firstColumn,
                    bool lineEnds);
  void ReplayLegend();

  std::string_view TextOf(const Item& item) const;
  std::size_t CloseOf(std::size_t open);
  std::size_t RubyEnd(std::size_t start);
  void AddText(std::size_t begin, std::size_t size, std::size_t characters, SourcePosition at);
  void AddGaiji(std::string_view note, SourcePosition at);
  void AddRubyMark(std::size_t begin, SourcePosition at);
  bool AddRuby(std::size_t readingBegin, std::size_t readingSize);
  void AddNote(std::string_view note, SourcePosition at);
  void AddImage(const ImageNoteWords& words, SourcePosition at);
  // Where a named text stands among the line's items: from byte startOffset of items_[startItem]
  // to just before byte endOffset of items_[endItem].
  struct NamedRange {
    std::size_t startItem;
    std::size_t startOffset;
    std::size_t endItem;
    std::size_t endOffset;
  };
  std::optional<NamedRange> FindNamed(std::string_view named);
  void AddNamedStructure(const Structure& structure, const NamedRange& range);
  bool AddNamedRuby(std::u32string_view reading, bool left, const NamedRange& range);
  Item RubyOf(std::u32string_view reading, bool left);
  static bool IsBaseText(const Item& item);
  void AppendToBase(Item& ruby, const Item& item, std::size_t from);
  bool RubyAfter(std::size_t mark, Item ruby);
  void EndBlock(std::size_t k, std::vector<BlockEvent>& blockEvents);
  // 〔…〕 from byte open to byte close of the line, when it holds the accent notation.
  bool AddAccents(std::size_t open, std::size_t close, SourcePosition at);
  int AddStructure(const Structure& structure);
  // Appends text to out with each character written as a note resolved and the other notes and
  // dropped control characters left out; false when text held none of them.
  bool ResolveNotes(std::string_view text, SourcePosition at, bool warn, std::string& out);
  void SplitText(std::size_t item, std::size_t offset);
  void BreakSplitNotes();
  void FlushLine(bool lineEnds);

  TextEventSink& sink_;
  ImportWarnings& warnings_;
  GaijiReader gaiji_;

  // The current line.
  std::string_view line_;
  std::vector<Item> items_;
  std::string arena_;  // the text of kGaiji and kRuby items, which is not the line's
  std::vector<BracketPair> brackets_;
  bool bracketsFound_ = false;
  std::size_t bracketsScanned_ = 0;    // bytes looked at for a ］ since the line began
  std::vector<Structure> structures_;  // of the current line's Open and Close items
  struct HeldImage {
    std::string file;
    std::string caption;
    std::string text;
    int width = 0;
    int height = 0;
  };
  std::vector<HeldImage> images_;  // of the current line's kImage items
  std::vector<int> openRanges_;    // structures opened by a range note, not yet ended
  std::vector<BlockEvent> blockBefore_;
  std::vector<BlockEvent> blockAfter_;
  bool lineHasNote_ = false;
  bool lineHasContent_ = false;
  bool lineHasSplitNote_ = false;  // a 割り注 opens in the line
  bool rubyMarkPending_ = false;   // a ｜ waits for its reading

  // Room kept from line to line.
  std::vector<BracketPair> noteBrackets_;
  std::vector<std::size_t> openBrackets_;
  std::vector<Item> others_;
  std::vector<int> open_;
  std::string flat_;
  std::vector<FlatPiece> flatPieces_;
  std::string named_;
  std::string unused_;
  std::u32string note32_;
  GaijiCharacter gaijiRead_;
  std::string utf8Line_;

  // Across lines.
  std::vector<Structure> carriedRanges_;  // ranges still open at the end of the last line
  std::vector<Structure> openBlocks_;     // ここから… blocks, innermost last

  // The legend block: its lines while it is not known to be one.
  enum class LegendState { kLooking, kInside, kDone };
  LegendState legend_ = LegendState::kLooking;
  struct HeldLine {
    std::string text;
    std::uint64_t lineNumber;
  };
  std::vector<HeldLine> held_;
  std::size_t heldCharacters_ = 0;
  bool heldMarker_ = false;
};

}  // namespace zelvane
