#pragma once
// The horizontal file: the input text in ordinary horizontal writing, escaped for HTML, with the
// ruby notation shown inline ("(漢字:かんじ)" as 漢字―かんじ―, or 漢字 alone with NoRubyPlain).
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace zelvane {

// Writes horizontalPath from inputPath. Returns 0, 1 (input cannot be opened), 2 (input empty),
// 3 (output cannot be created or written) with the failing name in job.FailedName, or -1 when
// the afterword was not written (the file is complete otherwise). Shows the completion message
// only for 0.
WriterResult WriteHorizontal(const TFormatSettings& settings, TConversionJob& job,
                             MessageSink& messages, const TextInput& inputPath,
                             std::string_view horizontalPath);

// The document over open streams: fills job.RelativeBackgroundPath against horizontalPath,
// then document start, the text from the input's position, afterword and document end.
// Returns 0 or the afterword's -1.
WriterResult WriteHorizontalDocument(const TFormatSettings& settings, TConversionJob& job,
                                     std::string_view horizontalPath, InputStream& input,
                                     OutputStream& out);

}  // namespace zelvane
