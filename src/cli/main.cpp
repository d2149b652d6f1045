// zelvane: the conversion of the desktop program, from a terminal or a script.
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "platform/files.h"
#include "platform/translation.h"

int main(int argc, char** argv) {
  zelvane::IgnoreFileSizeLimitSignal();
  zelvane::StartTranslation();
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return zelvane::RunCommandLine(arguments);
}
