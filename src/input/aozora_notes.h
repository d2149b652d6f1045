#pragma once
// What one ［＃…］ note of an Aozora Bunko text asks for, read from the words between ［＃ and ］.
// Notes this reader does not know are kIgnored: they are dropped without a word.
#include <string>
#include <string_view>

#include "input/text_events.h"

namespace zelvane {

enum class NoteKind {
  kIgnored,
  kPageBreak,  // 改ページ, 改丁, 改見開き, 改段
  kNamedStructure,  // 「…」に傍点, 「…」は太字, 「…」は中見出し: text right before the note
  kRangeStart,  // 傍点, 太字, 縦中横, ここから太字 …: up to the matching end
  kRangeEnd,    // 傍点終わり, 縦中横終わり, ここで太字終わり …
  kLineIndent,  // ２字下げ: this line
  kBlockIndentStart,  // ここから２字下げ (、折り返して３字下げ): the lines up to the end
  kBlockIndentEnd,  // ここで字下げ終わり
};

struct AozoraNote {
  NoteKind kind = NoteKind::kIgnored;
  PageBreakKind pageBreak = PageBreakKind::kPage;
  Structure structure;
  std::u32string named;  // kNamedStructure: what stands between 「 and 」
};

//   ReadAozoraNote(U"「猫」に白ゴマ傍点") -> {kNamedStructure, dots kWhiteSesame, named U"猫"}
//   ReadAozoraNote(U"ここから２字下げ")   -> {kBlockIndentStart, indent 2, wrapIndent 2}
//   ReadAozoraNote(U"改丁")               -> {kPageBreak, kRecto}
AozoraNote ReadAozoraNote(std::u32string_view note);

}  // namespace zelvane
