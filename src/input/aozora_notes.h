#pragma once
// What one ［＃…］ note of an Aozora Bunko text asks for, read from the words between ［＃ and ］.
// Notes this reader does not know are kUnknown, for the reader to warn about.
#include <string>
#include <string_view>

#include "input/text_events.h"

namespace zelvane {

enum class NoteKind {
  kUnknown,    // not a note this reader knows: warned about, its words left out
  kEditorial,  // for whoever checks the source (ママ, 底本では…): nothing to show
  kPageBreak,  // 改ページ, 改丁, 改見開き, 改段
  kNamedStructure,  // 「…」に傍点, 「…」は太字, 「…」は中見出し: text right before the note
  kNamedRuby,  // 「X」に「Y」の注記, 「X」の左に「Y」のルビ: furigana over text before it
  kRangeStart,      // 傍点, 太字, 縦中横, ここから太字 …: up to the matching end
  kRangeEnd,        // 傍点終わり, 縦中横終わり, ここで太字終わり …
  kRubyRangeStart,  // 注記付き, 左にルビ付き: the base of furigana given at its end
  kRubyRangeEnd,    // 「Y」の注記付き終わり, 左に「Y」のルビ付き終わり
  kLineStructure,  // ２字下げ, 地付き, 地から２字上げ: this line (the rest of it, within one)
  kBlockStart,  // ここから２字下げ, ここから地付き, ページの左右中央 …: lines up to the end
  kBlockEnd,    // ここで字下げ終わり, ここで地付き終わり …
  kInsertedText,  // 返り点 (二, レ) and 訓点送り仮名 (（ノ）): characters of the note's own
  kNoteBreak,  // 改行: the second line of a 割り注
};

struct AozoraNote {
  NoteKind kind = NoteKind::kUnknown;
  PageBreakKind pageBreak = PageBreakKind::kPage;
  Structure structure;
  std::u32string named;    // kNamedStructure, kNamedRuby: what stands between 「 and 」
  std::u32string reading;  // kNamedRuby, kRubyRangeEnd: the furigana
  bool left = false;       // kNamedRuby, kRubyRangeStart, kRubyRangeEnd: on the left side
  // kInsertedText: where its characters stand in the note (（ノ） gives ノ).
  std::size_t insertedStart = 0;
  std::size_t insertedSize = 0;
};

// Whether a Close of `ended` (a range end note: 大きな文字終わり gives no step) ends `open`.
bool EndsRange(const Structure& ended, const Structure& open);

//   ReadAozoraNote(U"「猫」に白ゴマ傍点") -> {kNamedStructure, dots kWhiteSesame, named U"猫"}
//   ReadAozoraNote(U"ここから２字下げ")   -> {kBlockIndentStart, indent 2, wrapIndent 2}
//   ReadAozoraNote(U"改丁")               -> {kPageBreak, kRecto}
//   ReadAozoraNote(U"一レ")               -> {kInsertedText, kKaeriten, inserted 0..2}
AozoraNote ReadAozoraNote(std::u32string_view note);

}  // namespace zelvane
