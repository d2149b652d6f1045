#pragma once
// Writing one composed page, with its ruby rows, into the IE file and the NN file.
// IE: one preformatted block; a row with ruby becomes four div lines (upper ruby, middle ruby,
// characters, lower ruby) whose classes add up to the height of one plain line.
// NN: stacked layers: the characters, the ruby rows (or line breaks alone), and a base layer.
#include "classic/browser/browser_page.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/streams.h"

namespace zelvane {

// Writes page n of composed into the files that are wanted (WantIEFile, WantNNFile; the stream
// of a file that is not wanted may be null), then clears the ruby rows (when the page held ruby)
// and the page grid, and sets column and row to 0.
void EmitBrowserPage(const TFormatSettings& settings, const TConversionJob& job,
                     BrowserPage& composed, int& column, int& row, int page, OutputStream* ieOut,
                     OutputStream* nnOut);

// Clears the ruby rows (when the page held ruby) and the page grid; column and row become 0.
void ResetBrowserPage(const TFormatSettings& settings, BrowserPage& composed, int& column,
                      int& row);

// The IE block of the page, from "<center><pre><tt>" to "</tt></pre></center>\n".
void WriteIEPageBody(const TFormatSettings& settings, const BrowserPage& composed,
                     OutputStream& out);

// The NN layers of the page, from the rows of the text layer (opened by the caller) to the
// "</center>\n" that closes the page.
void WriteNNPageBody(const TFormatSettings& settings, const BrowserPage& composed,
                     OutputStream& out);

// The ruby rows of the NN ruby layer, slots 0 .. 3 x CharsPerLine + 2: "\n" for a row not in
// use, else "　", " " on a page narrower than 24 columns, bytes 8 x skip .. 8 x LinesPerPage - 1,
// "　\n". Shared by the NN file and the NN page files.
void WriteNNRubyRows(const TFormatSettings& settings, const RubyLayout& ruby, OutputStream& out,
                     int skip);

}  // namespace zelvane
