#pragma once
// zelvane convert: one input into OUTPUT, or with --out-dir a batch.
#include "cli/options.h"

namespace zelvane {

// Checks the texts against their box limits, loads the settings, finds the tool folder, warns
// about choices that do nothing, then converts. Returns the exit status.
int RunConvertCommand(const ConvertOptions& options);

}  // namespace zelvane
