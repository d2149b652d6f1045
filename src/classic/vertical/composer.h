#pragma once
// The standard file: the whole text in vertical writing for every browser, one pass over the
// input, one page at a time in the fixed page grid.
#include <string_view>

#include "classic/vertical/page_grid.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/page_sink.h"
#include "core/writer_result.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace zelvane {

// What the standard composer hands its pages to: the grid of each page it completes.
using StandardPageSink = PageSink<PageGrid>;

// Composes inputName into outputName (both opened as text) and returns the writer result:
// 0 done ("標準ファイル出力終了" shown), -1 afterword not written, 1 input cannot be opened,
// 2 input empty (no output file made), 3 output cannot be opened or its writing failed.
// On a failure job.FailedName holds the name; the caller shows the message.
// In page-split mode the caller passes pages: every page also goes first to pages->PageDone, and
// after the afterword pages->TextDone gives it a page of its own; a result other than 0 from
// either stops the reading and is returned.
WriterResult ComposeStandard(const TFormatSettings& settings, TConversionJob& job,
                             MessageSink& messages, const TextInput& inputName,
                             std::string_view outputName, StandardPageSink* pages = nullptr);

// The streaming core: from the document start to the document end, reading input from its
// current position to its end. outputName only serves to make the background image relative.
// Sets job.PageCount; returns 0, the afterword's -1, or what pages (may be null) returned.
// Opens and closes nothing.
WriterResult ComposeStandardStream(const TFormatSettings& settings, TConversionJob& job,
                                   InputStream& input, OutputStream& out,
                                   std::string_view outputName, StandardPageSink* pages = nullptr);

}  // namespace zelvane
