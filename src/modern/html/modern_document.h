#pragma once
// The page around the text of the modern edition: the head with its one style sheet (the fixed
// rules and those the settings make), the links, titles and rule before the text, and after it
// the afterword, the end links, the top link and the reading script. Every settings text is
// converted from Shift-JIS and escaped; no setting acts as mark-up, and no link leaves for a
// scheme other than http, https or mailto.
#include <string>
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {

// From <!DOCTYPE html> to <main>. pageName (Shift-JIS) is the page's own file: absolute link
// targets and the background image are made relative to it.
void WriteModernDocumentStart(const TFormatSettings& settings, const TConversionJob& job,
                              std::string_view pageName, OutputStream& out);

// From </main> to </html>. Returns kWriterSuccess, or kAfterwordNotWritten when settings name an
// afterword file that cannot be opened or is empty (the page is complete all the same).
WriterResult WriteModernDocumentEnd(const TFormatSettings& settings, std::string_view pageName,
                                    OutputStream& out);

// The page title (UTF-8, not escaped): the browser title of the job, else the main title, else
// the base name; line ends become blanks.
std::string ModernPageTitle(const TFormatSettings& settings, const TConversionJob& job);

}  // namespace zelvane
