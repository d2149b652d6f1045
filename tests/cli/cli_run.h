#pragma once
// For the command-line tests: runs a program as a user would and collects what it printed;
// the navigation images a page-split edition copies.
#include <string>
#include <vector>

#include "test_support.h"

namespace zelvane::testing {

struct CliRun {
  int status;  // exit status; -1 when a signal ended the program
  std::string out;
  std::string err;
};

// Runs program in cwd with arguments, and the environment of the tests plus environment
// ("NAME=value" entries); standardInput, when given, names a file of cwd read as standard input.
// With terminal, standard error is a pseudo-terminal whose bytes come
// back in err.
CliRun RunProgram(const std::string& program, const TempFolder& cwd,
                  std::vector<std::string> arguments, bool terminal = false,
                  const std::vector<std::string>& environment = {},
                  const std::string& standardInput = {});

// The six navigation images, each a few bytes of its own, in folder (made when missing).
void WriteToolImages(const std::string& folder);

}  // namespace zelvane::testing
