#pragma once
// The five script files of a page folder: the browser-dependent style sheets and text-block
// wrappers that every page file includes instead of carrying them itself.
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {

inline constexpr std::string_view kHeadScriptFile = "shead.js";
inline constexpr std::string_view kBodyStartScriptFile = "sbodyst.js";
inline constexpr std::string_view kBodyEndScriptFile = "sbodyed.js";
inline constexpr std::string_view kFontScriptFile = "sfontst.js";
inline constexpr std::string_view kNNStyleScriptFile = "nncssh.js";

// "<script language="JavaScript" src="file"></script>\n"
void WriteScriptInclude(std::string_view file, OutputStream& out);

// Writes shead.js, sbodyst.js, sbodyed.js, sfontst.js and, with wantNN, nncssh.js into
// pageFolder (ending in "/"), each as text. Returns 0, or 3 with FailedName = the first file that
// cannot be created (the files before it stay, the later ones are not written). wantIE plays no
// part: the IE pages carry their style sheet.
WriterResult WriteScriptLibrary(const TFormatSettings& settings, TConversionJob& job,
                                std::string_view pageFolder, int wantIE, int wantNN);

// The statements of each file (no script element), for the tests.
void WriteHeadScript(const TFormatSettings& settings, OutputStream& out);
void WriteBodyStartScript(const TFormatSettings& settings, OutputStream& out);
void WriteBodyEndScript(OutputStream& out);
void WriteFontScript(const TFormatSettings& settings, OutputStream& out);
void WriteNNStyleScriptFile(OutputStream& out);

}  // namespace zelvane
