#pragma once
// The entry pages of page-split mode: the title page (page 0), the dispatch page under the output
// name that opens the reading window on the launcher, the launcher that sends that window to the
// first page and opens the page-control window, and the per-page dispatch page of a page with
// ruby.
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"

namespace zelvane {

// Page 0 in pageFolder ("novel0.htm") with the title blocks and a link to page 1. Nothing is
// written when the three title texts are empty (HasNoTitle). Returns 0, or 3 with FailedName =
// its full name when it cannot be created.
WriterResult WriteTitlePage(const TFormatSettings& settings, TConversionJob& job,
                            std::string_view pageFolder, std::string_view baseName,
                            std::string_view extension);

// The dispatch page folder + base + extension and the launcher folder + base + "f" + extension.
// Reads NoTitlePage (the first page), PageWindow and WantModernFile: a browser that blocks the
// reading window goes on from the dispatch page to the modern edition, or else to the first page.
// Returns 0, or 3 with FailedName = the dispatch page's full name or the launcher's bare name.
WriterResult WritePagedDispatch(const TFormatSettings& settings, TConversionJob& job,
                                std::string_view outputFolder, std::string_view baseName,
                                std::string_view extension);

// The per-page dispatch page written over pageFile: each browser goes to its version of the page
// (plain, ie, nn: bare names in the page folder). Returns 0, or 3 with FailedName = pageFile.
WriterResult WritePageDispatch(const TFormatSettings& settings, TConversionJob& job,
                               std::string_view pageFile, std::string_view plain,
                               std::string_view ie, std::string_view nn);

}  // namespace zelvane
