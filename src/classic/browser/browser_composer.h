#pragma once
// The IE file and the NN file: one pass over the input composes pages as the standard composer
// does, but reads each ruby notation whole and sets its reading beside the base text; every page
// goes into both files.
#include <string_view>

#include "classic/browser/browser_page.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/page_sink.h"
#include "core/writer_result.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace zelvane {

// What the browser composer hands its pages to in page-split mode: the grid, the ruby layout and
// the NN texts of each page it completes.
using BrowserPageSink = PageSink<BrowserPage>;

// Composes inputName into ieName (when WantIEFile) and nnName (when WantNNFile), all opened as
// text, and returns the writer result: 0 done ("ブラウザ別ファイル出力終了" shown), -1 afterword
// not written, 1 input cannot be opened, 2 input empty (no output file made), 3 an output file
// cannot be opened or its writing failed. On a failure job.FailedName holds the name. In page-split
// mode (PageBreak) the two names are not used: every page goes to pages->PageDone (the page files
// give a page with ruby its IE and NN versions), and its result other than 0 stops the reading.
WriterResult ComposeBrowserFiles(const TFormatSettings& settings, TConversionJob& job,
                                 MessageSink& messages, const TextInput& inputName,
                                 std::string_view ieName, std::string_view nnName,
                                 BrowserPageSink* pages = nullptr);

// The streaming core: the texts of the NN file, the document starts, every page, the afterwords
// and the document ends, reading input from its current position to its end. The names only
// serve to make the background image relative; a stream of a file that is not wanted may be
// null. Returns 0 or the afterword's -1. Opens and closes nothing. In page-split mode the streams
// are not used and every page goes to pages, as in ComposeBrowserFiles.
WriterResult ComposeBrowserStreams(const TFormatSettings& settings, TConversionJob& job,
                                   InputStream& input, OutputStream* ieOut, std::string_view ieName,
                                   OutputStream* nnOut, std::string_view nnName,
                                   BrowserPageSink* pages = nullptr);

// spacerBreaks ("<br>" CharsPerLine + 1 times and "\n") and, when WantNNFile, the three NN texts
// (in page-split mode the openings of the NN page files' two layers, and no layer head).
// Built before the NN document start, whose top anchor may need the text-layer opening.
void PrepareBrowserTexts(const TFormatSettings& settings, const TConversionJob& job,
                         BrowserTexts& texts);

}  // namespace zelvane
