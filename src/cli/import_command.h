#pragma once
// zelvane import: a text in any encoding and notation into the Shift-JIS text in Zelvane's
// notation, for editing or for tools that read that form.
#include "cli/options.h"

namespace zelvane {

// Checks the names like the edit boxes would, imports, prints the warnings and any failure
// message (with its reason). Returns the exit status.
int RunImportCommand(const ImportCommandOptions& options);

}  // namespace zelvane
