#pragma once
// The page-control window of page-split mode: a small window beside the reading window whose
// buttons (images from the tool folder, or text links) go to the last, next, previous and first
// page, show the current page again, close both windows or jump to a typed page number. Its
// script reads the current page from the reading window's address.
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {

// Writes the window's page beside the output: outputPath with "p" before its extension
// ("/out/novelp.htm"). Pages run from NoTitlePage to PageCount. Page numbers read from an address
// or typed are taken as decimal numbers, never evaluated as script. Returns 0, or 3 with
// FailedName = its name.
WriterResult WritePageControlWindow(const TFormatSettings& settings, TConversionJob& job,
                                    std::string_view outputPath);

// "var terget = "BaseName";\n": the first script line of this window and of the launcher.
void WriteTargetVariable(const TConversionJob& job, OutputStream& out);

}  // namespace zelvane
