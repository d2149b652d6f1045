#pragma once
// zelvane convert INPUT... --out-dir DIR: every input into DIR/BASE.htm, several at once, each
// exactly as converting it alone into that name would.
#include <string>
#include <string_view>

#include "cli/convert_one.h"
#include "cli/options.h"

namespace zelvane {

// The base name a batch gives the output of an input: the input's file name without its folder
// and extension ("/" and "\" both end a folder).
// BatchBaseName("texts/novel.txt") == "novel", BatchBaseName("memo") == "memo"
std::string BatchBaseName(std::string_view utf8Input);

// Converts options.inputs with the choices of common and the shared context, options.jobs at
// once (0: one a processor core). Refuses before converting anything (a usage error) when two
// inputs would write the same file. On a terminal, and unless quiet, one progress line on
// standard error is redrawn as inputs start and finish. A failed input does not stop the others;
// at the end every failure is listed with its messages, in the order of the inputs. Returns the
// exit status: 1 when any input failed.
int RunBatch(const ConvertOptions& options, const ConversionOrder& common,
             const ConversionContext& context);

}  // namespace zelvane
