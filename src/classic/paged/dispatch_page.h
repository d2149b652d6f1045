#pragma once
// The page under the output name when IE or NN files are wanted (page-split mode off): its script
// sends each browser to the file made for it, with a timed refresh and a plain link to the
// standard file for browsers without scripting.
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {

// Writes the dispatch page to path (as text). standard, nn and ie are the three documents' names
// without folder, as the page links to them. Which browsers are tested follows WantIEFile,
// WantNNFile and OperaNoRuby (Opera gets the standard file instead of the NN file). Fills
// job.RelativeBackgroundPath for its body tag. Returns 0, or 3 with job.FailedName = path when
// the file cannot be created or its writing failed.
WriterResult WriteDispatchPage(const TFormatSettings& settings, TConversionJob& job,
                               std::string_view path, std::string_view standard,
                               std::string_view nn, std::string_view ie);

// With job.WantModernFile, the script that runs first in a dispatch page: a browser that sets
// vertical writing itself stops reading the page and goes to the modern edition (the bare name of
// job.ModernPath); any other reads on to the design's own checks. Nothing without the flag.
void WriteModernEditionRedirect(const TConversionJob& job, OutputStream& out);

// The script's if/else chain, first line indented by indent tabs: Windows browsers go to the NN
// file (Opera: plain instead with OperaNoRuby), the IE file, the NN file as WantIEFile and
// WantNNFile ask, every other one to plain; every other system to plain.
void WriteBrowserChain(const TConversionJob& job, int indent, std::string_view plain,
                       std::string_view ie, std::string_view nn, OutputStream& out);

}  // namespace zelvane
