#pragma once
// The standard file: the whole text in vertical writing for every browser, one pass over the
// input, one page at a time in the fixed page grid.
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace zelvane {

// Composes inputName into outputName (both opened as text) and returns the writer result:
// 0 done ("標準ファイル出力終了" shown), -1 afterword not written, 1 input cannot be opened,
// 2 input empty (no output file made), 3 output cannot be opened or its writing failed.
// On a failure job.FailedName holds the name; the caller shows the message.
// In page-split mode (PageBreak) every page also goes first into its page file in the page folder
// (OutputFolder + BaseName + "/", made by the driver), and the afterword gets a page of its own;
// a page file that cannot be made gives 3 and stops the reading.
int ComposeStandard(const TFormatSettings& settings, TConversionJob& job, MessageSink& messages,
                    std::string_view inputName, std::string_view outputName);

// The streaming core: from the document start to the document end, reading input from its
// current position to its end. outputName only serves to make the background image relative.
// Sets job.PageCount; returns 0, the afterword's -1, or in page-split mode the 3 of a page file.
// Opens and closes nothing but the page files.
int ComposeStandardStream(const TFormatSettings& settings, TConversionJob& job,
                          InputStream& input, OutputStream& out, std::string_view outputName);

}  // namespace zelvane
