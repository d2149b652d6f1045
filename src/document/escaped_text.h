#pragma once
// The text copier of the horizontal file and the afterword: HTML special characters escaped,
// "<BR>\n" per line, and (with ruby handling on) the ruby notation shown inline.
#include "core/format_settings.h"
#include "platform/streams.h"

namespace zelvane {

// Copies input from its current position to its end.
void WriteEscapedText(const TFormatSettings& settings, InputStream& input, OutputStream& out,
                      bool rubyHandling);

}  // namespace zelvane
