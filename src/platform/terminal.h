#pragma once
// The terminal the command line runs in, for a progress line that is redrawn in place.
namespace zelvane {

// True when standard error is a terminal (not a file or a pipe).
bool StandardErrorIsTerminal();

// The width in columns of the terminal on standard error; 80 when it cannot be told.
int StandardErrorColumns();

}  // namespace zelvane
