#pragma once
// The document events one reading of a text gives (ReadText, import.h), in Unicode, whatever the
// encoding and notation it was written in: the Shift-JIS writer of the classic text, the modern
// edition and the EPUB book are sinks of the same walk. Text reaches every sink as UTF-8, so a
// character Shift-JIS cannot hold is still intact here, and a bad byte of the input is 〓.
//
// 吾輩《わがはい》は猫である［＃「猫である」に傍点］ gives
//   Ruby("吾輩", "わがはい"), Text("は"), Open(sesame dots), Text("猫である"), Close(sesame dots),
//   LineEnd()
#include <cstdint>
#include <string_view>
#include <vector>

#include "input/import_warnings.h"

namespace zelvane {

enum class PageBreakKind : std::uint8_t {
  kPage,    // 改ページ, or a form feed of the text
  kRecto,   // 改丁: the next odd (left-hand) page
  kSpread,  // 改見開き: the next spread
  kColumn,  // 改段: the next column of a page set in columns
};

enum class StructureKind : std::uint8_t {
  kEmphasisDots,  // 傍点 and its forms, marks beside each character
  kSideLine,      // 傍線 and its forms
  kBold,          // 太字
  kItalic,        // 斜体
  kHeading,       // 大見出し, 中見出し, 小見出し
  kUpright,       // 縦中横: set across the column
  kIndent,        // 字下げ
  kKaeriten,      // 返り点 (［＃二］, ［＃レ］): its characters are the mark
  kOkurigana,     // 訓点送り仮名 (［＃（ノ）］): its characters are the kana
  kAlignEnd,      // 地付き, 地から N 字上げ: the line (or the rest of it) at the foot
  kLineLength,    // 字詰め: lines of at most `cells` characters
  kCentredPage,   // ページの左右中央: a page of its own, centred
  kFontSize,      // N 段階大きな文字 (step > 0), N 段階小さな文字 (step < 0)
  kSuperscript,   // 上付き小文字
  kSubscript,     // 下付き小文字
  kSmallRight,    // 行右小書き
  kSmallLeft,     // 行左小書き
  kBox,           // 罫囲み
  kHorizontal,    // 横組み
  kWarichu,       // 割り注: two small lines within the column
  kNoteBreak,     // ［＃改行］ inside a 割り注: the second line starts; holds nothing
  kCaption,       // キャプション
};

enum class HeadingForm : std::uint8_t {
  kOwnLine,  // 大見出し: the line is the heading
  kRunIn,    // 同行大見出し: the text after it goes on in the same line
  kWindow,   // 窓大見出し: set in a box at the head of the lines beside it
};

enum class EmphasisDots : std::uint8_t {
  kSesame,          // 傍点
  kWhiteSesame,     // 白ゴマ傍点
  kFilledCircle,    // 丸傍点
  kWhiteCircle,     // 白丸傍点
  kFilledTriangle,  // 黒三角傍点
  kWhiteTriangle,   // 白三角傍点
  kDoubleCircle,    // 二重丸傍点
  kBullseye,        // 蛇の目傍点
  kCross,           // ばつ傍点
};

enum class SideLineStyle : std::uint8_t {
  kSolid,   // 傍線
  kDouble,  // 二重傍線
  kChain,   // 鎖線
  kDashed,  // 破線
  kWavy,    // 波線
};

struct Structure {
  StructureKind kind = StructureKind::kBold;
  EmphasisDots dots = EmphasisDots::kSesame;   // kEmphasisDots
  SideLineStyle line = SideLineStyle::kSolid;  // kSideLine
  bool leftSide = false;                       // kEmphasisDots, kSideLine: 左に…
  int headingLevel = 0;  // kHeading: 1 大見出し, 2 中見出し, 3 小見出し
  HeadingForm headingForm = HeadingForm::kOwnLine;  // kHeading
  int indent = 0;      // kIndent: cells before the first line of a paragraph
  int wrapIndent = 0;  // kIndent: cells before the lines it wraps into
  int cells = 0;       // kAlignEnd: cells left free at the foot; kLineLength: cells a line
  int step = 0;        // kFontSize: steps larger (> 0) or smaller (< 0)
  // kIndent, kAlignEnd, kLineLength, kCentredPage, kFontSize, kBox, kHorizontal, kCaption: whole
  // lines up to its Close (ここから…), else within or from the start of this line only.
  bool block = false;
  friend bool operator==(const Structure&, const Structure&) = default;
};

// An illustration (［＃挿絵（fig1.png、横320×縦240）入る］).
struct ImageNote {
  std::string_view file;  // as the note names it: relative to the text's folder
  int width = 0;          // pixels as noted; 0 when the note gives none
  int height = 0;
  std::string_view caption;  // 「…」のキャプション付きの図; empty when there is none
  std::string_view text;     // what stands for it where no image is shown: ［挿絵］
  SourcePosition at;
};

// Opens and closes nest: a Close always ends the innermost open structure. Every structure but a
// block indent opens and closes within one line (one that runs on over lines is closed before the
// LineEnd and opened again after it); a block indent opens and closes only between lines. A line
// that held nothing but notes (［＃改ページ］ alone, say) gives no LineEnd.
class TextEventSink {
 public:
  virtual ~TextEventSink() = default;
  // A run of text within one line (no line end, no form feed); at is its first character.
  virtual void Text(std::string_view utf8, SourcePosition at) = 0;
  // A character written as a note (※［＃「口＋世」、U+5466、…］): utf8 is the character (more than
  // one code point for a few, か゚ among them), empty when the note gives no code; description is
  // what the note says of it (「口＋世」).
  virtual void Gaiji(std::string_view utf8, std::string_view description, SourcePosition at) = 0;
  // Furigana: reading beside base. at is the first character of the base. A character written
  // as a note inside either comes as its character, 〓 when the note gives no code.
  virtual void Ruby(std::string_view base, std::string_view reading, SourcePosition at) = 0;
  // Furigana on the left of base (［＃「X」の左に「Y」のルビ］), with the right-hand reading
  // when it has one too. A sink that has no left side shows one of them as furigana.
  virtual void LeftRuby(std::string_view base, std::string_view right, std::string_view left,
                        SourcePosition at) {
    Ruby(base, right.empty() ? left : right, at);
  }
  // An illustration. A sink that shows no images shows its text instead.
  virtual void Image(const ImageNote& image) { Text(image.text, image.at); }
  // A link: text to show, target an http or https address, or "#page-N" for page N of the text
  // (pages end at page breaks, the first is 1). A sink that has no links shows the text.
  virtual void Link(std::string_view text, std::string_view target, SourcePosition at) {
    (void)target;
    Text(text, at);
  }
  virtual void LineEnd() = 0;
  virtual void PageBreak(PageBreakKind kind) = 0;
  virtual void Open(const Structure& structure) = 0;
  virtual void Close(const Structure& structure) = 0;
};

// Events that go nowhere: the sink of a writer that could not start.
class IgnoredText final : public TextEventSink {
 public:
  void Text(std::string_view, SourcePosition) override {}
  void Gaiji(std::string_view, std::string_view, SourcePosition) override {}
  void Ruby(std::string_view, std::string_view, SourcePosition) override {}
  void LineEnd() override {}
  void PageBreak(PageBreakKind) override {}
  void Open(const Structure&) override {}
  void Close(const Structure&) override {}
};

// Every event to each of several sinks, in the order they were added.
class EventsToEach final : public TextEventSink {
 public:
  void Add(TextEventSink& sink) { sinks_.push_back(&sink); }
  bool empty() const { return sinks_.empty(); }
  void Text(std::string_view utf8, SourcePosition at) override {
    for (TextEventSink* sink : sinks_) sink->Text(utf8, at);
  }
  void Gaiji(std::string_view utf8, std::string_view description, SourcePosition at) override {
    for (TextEventSink* sink : sinks_) sink->Gaiji(utf8, description, at);
  }
  void Ruby(std::string_view base, std::string_view reading, SourcePosition at) override {
    for (TextEventSink* sink : sinks_) sink->Ruby(base, reading, at);
  }
  void LeftRuby(std::string_view base, std::string_view right, std::string_view left,
                SourcePosition at) override {
    for (TextEventSink* sink : sinks_) sink->LeftRuby(base, right, left, at);
  }
  void Image(const ImageNote& image) override {
    for (TextEventSink* sink : sinks_) sink->Image(image);
  }
  void Link(std::string_view text, std::string_view target, SourcePosition at) override {
    for (TextEventSink* sink : sinks_) sink->Link(text, target, at);
  }
  void LineEnd() override {
    for (TextEventSink* sink : sinks_) sink->LineEnd();
  }
  void PageBreak(PageBreakKind kind) override {
    for (TextEventSink* sink : sinks_) sink->PageBreak(kind);
  }
  void Open(const Structure& structure) override {
    for (TextEventSink* sink : sinks_) sink->Open(structure);
  }
  void Close(const Structure& structure) override {
    for (TextEventSink* sink : sinks_) sink->Close(structure);
  }

 private:
  std::vector<TextEventSink*> sinks_;
};

}  // namespace zelvane
