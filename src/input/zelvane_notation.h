#pragma once
// Zelvane's own furigana notation, (base:reading), read from Unicode text: to tell a text in it
// from one in Aozora Bunko notation, and to hand its furigana to a structure sink.
#include <string_view>

#include "input/import_warnings.h"
#include "input/text_events.h"

namespace zelvane {

// True when line holds a notation as the composers lay one out and the importer writes it: "("
// then a base of 1 to 10 cells without "(", ":", ")", then ":", a reading without "(" and ")",
// and ")" on the same line.
//   HoldsZelvaneNotation(U"(漢字:かんじ)") == true; HoldsZelvaneNotation(U"(注) 本文") == false
bool HoldsZelvaneNotation(std::u32string_view line);

// Hands one line of a text in Zelvane's notation to sink as the composers show it: a notation
// that fits beside its base as Ruby, its "(" dropped otherwise (a "(" is never shown), control
// characters other than tab and form feed dropped. lineEnds as for AozoraReader::ReadLine.
//   ReadZelvaneLine(U"(漢字:かんじ)です", {1, 1}, true, sink);
//   // sink: Ruby("漢字", "かんじ"), Text("です"), LineEnd()
void ReadZelvaneLine(std::u32string_view line, SourcePosition start, bool lineEnds,
                     TextEventSink& sink);

// The cells of Unicode text as the composers count its Shift-JIS form (see notation_cells.h).
int NotationCellsOf(std::u32string_view text);

}  // namespace zelvane
