#pragma once
// Checking a Shift-JIS text in Zelvane's notation the way the composers will read it, so that the
// user hears where a "(" will vanish or a reading will not stand beside its base. The text is not
// changed; each place gets one warning at its "(":
//   "(" opens no furigana notation and is not shown; write （ for a parenthesis
//     (no ":" before the ")", a base of more than 10 cells, or the text ends first)
//   reading of "承" is too long to stand beside its base and is shown as text
//     (more than three cells of reading for each cell of base)
// Cells are counted as notation_cells.h says; a notation may run over lines, as in the composers.
#include "input/import_warnings.h"
#include "platform/streams.h"

namespace zelvane {

// sjis is read as the composers read it: open it in text mode. It must be able to go back to a
// remembered position (a file or memory), as the composers' own input does.
//   "(注) 本文(漢字:かんじ)" -> one warning, at 1:1
ImportWarnings CheckNotation(InputStream& sjis, bool keepAll = false);

}  // namespace zelvane
