#pragma once
// Runs one conversion after PrepareJob: decides which files are written under which names, calls
// the writers in order, stops at the first hard failure and turns writer results into messages.
#include <string>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/messages.h"

namespace zelvane {

// What RunConversion returns: kConversionRan after a run that reached the writers (also when a
// writer failed and its message was shown); the paged steps stop the run before any text is read.
enum ConversionResult : int {
  kConversionRan = 0,
  kTitlePageFailed = 3,
  kImageCopyFailed = 4,
  kDispatchFailed = 5,
};

ConversionResult RunConversion(const TFormatSettings& settings, TConversionJob& job,
                               MessageSink& messages);

// The image folder of page-split mode: the folder "tool" in the output folder, shared by every
// edition written there ("/out/tool/").
std::string ImageFolderName(const TConversionJob& job);

// Shows the driver's message for a writer result (none for 0 and for codes it does not know).
void ReportWriterResult(int result, const TConversionJob& job, MessageSink& messages);

}  // namespace zelvane
