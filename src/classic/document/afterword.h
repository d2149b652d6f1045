#pragma once
// The afterword block appended to every document right before its end.
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {

// Reads the afterword file (settings.Afterword.Text) from its start and writes its block.
// Returns 0, or -1 (nothing written) when the file cannot be opened or is empty.
WriterResult WriteAfterword(const TFormatSettings& settings, OutputStream& out);

}  // namespace zelvane
