#pragma once
// Runs the design's editions of one conversion after PrepareJob: decides which files are written
// under which names, runs the writers, each on a core of its own, from one reading of the text,
// stops at the first hard failure and turns writer results into messages.
#include <functional>
#include <string>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace zelvane {

// What RunConversion returns: kConversionRan after a run that reached the writers (also when a
// writer failed and its message was shown); the paged steps stop the run before any text is read.
enum ConversionResult : int {
  kConversionRan = 0,
  kTitlePageFailed = 3,
  kImageCopyFailed = 4,
  kDispatchFailed = 5,
};

// Hands the classic text (Shift-JIS in Zelvane's notation) to classic as it reads it: for every
// reader of the text, or once more for the IE and NN versions of a page-split edition's pages
// (the classic text alone, nothing else then).
enum class ReadingPass { kEveryReader, kClassicAgain };
using ClassicReading = std::function<void(OutputStream& classic, ReadingPass pass)>;
// Reads the classic text beside the writers (the notation check), from its bytes as they were
// written; it opens its own stream on them, which tells them Done when it closes.
using ClassicCheck = std::function<void(ByteSource& classic)>;

// Writes every classic edition the job asks for: the frame around the text first (page-split
// files, dispatch pages: a failure there stops the run before any text is read), then read runs
// on a core of its own and every writer composes from what it reads, each on its own core, while
// check reads it too; the IE and NN versions of a page-split edition's pages follow from a second
// pass. Without read, each writer reads job.InputPath itself (it cannot be opened).
ConversionResult RunConversion(const TFormatSettings& settings, TConversionJob& job,
                               MessageSink& messages, const ClassicReading& read,
                               const ClassicCheck& check);
// The same for job.InputPath as the design reads it: Shift-JIS in Zelvane's notation.
ConversionResult RunConversion(const TFormatSettings& settings, TConversionJob& job,
                               MessageSink& messages);

// Shows the driver's message for a writer result (none for 0 and for codes it does not know).
void ReportWriterResult(int result, const TConversionJob& job, MessageSink& messages);

}  // namespace zelvane
