#include "cli/usage.h"

#include <cstdio>
#include <string>

#include "cli/commands.h"

namespace zelvane {
namespace {

// Every synopsis in the order the program's help lists them.
const std::string kProgramSynopsis = std::string(kConvertSynopsis) + std::string(kImportSynopsis) +
                                     std::string(kSettingsShowSynopsis) +
                                     std::string(kSettingsWriteSynopsis) +
                                     std::string(kVersionSynopsis);

const std::string kSettingsSynopsis =
    std::string(kSettingsShowSynopsis) + std::string(kSettingsWriteSynopsis);

}  // namespace

std::string_view Synopsis(std::string_view command) {
  if (command == "convert") return kConvertSynopsis;
  if (command == "import") return kImportSynopsis;
  if (command == "settings") return kSettingsSynopsis;
  if (command == "settings show") return kSettingsShowSynopsis;
  if (command == "settings write") return kSettingsWriteSynopsis;
  return kProgramSynopsis;
}

int UsageError(std::string_view text, std::string_view command) {
  const std::string_view synopsis = Synopsis(command);
  const std::string help =
      command.empty() ? "zelvane --help" : "zelvane " + std::string(command) + " --help";
  std::fprintf(stderr, "zelvane: error: %.*s\nUsage:\n%.*sSee '%s'.\n",
               static_cast<int>(text.size()), text.data(), static_cast<int>(synopsis.size()),
               synopsis.data(), help.c_str());
  return kExitUsage;
}

}  // namespace zelvane
