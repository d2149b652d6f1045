#include "cli/usage.h"

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

constexpr std::string_view kConvertSynopsis =
    "  zelvane convert INPUT OUTPUT [--title TEXT] [--ie] [--nn] [--opera-no-ruby] [--horizontal]\n"
    "                  [--modern] [--epub] [--epub-kobo] [--author TEXT] [--cover IMAGE]\n"
    "                  [--encoding ENC [--force]] [--notation NOTATION] [--open]\n"
    "                  [--settings FILE | --settings-text TEXT] [--set FIELD=VALUE]...\n"
    "                  [--tool-folder DIR] [-q|--quiet] [--warnings summary|all]\n";
constexpr std::string_view kImportSynopsis =
    "  zelvane import INPUT OUTPUT [--encoding ENC] [--notation NOTATION]\n";
constexpr std::string_view kSettingsShowSynopsis = "  zelvane settings show [FILE]\n";
constexpr std::string_view kSettingsWriteSynopsis =
    "  zelvane settings write FILE [--from FILE | --from-text TEXT] [--set FIELD=VALUE]...\n";
constexpr std::string_view kVersionSynopsis = "  zelvane --help | --version\n";

// Made when asked for, after StartTranslation: its words are in the user's language.
std::string ConvertSynopsis() {
  return std::string(kConvertSynopsis) + "  zelvane convert INPUT... --out-dir DIR [-j N] [" +
         Tr("the same options") + "]\n  (" +
         Tr("INPUT - reads standard input; OUTPUT - with --modern alone writes it to standard "
            "output") +
         ")\n";
}

}  // namespace

std::string Synopsis(std::string_view command) {
  if (command == "convert") return ConvertSynopsis();
  if (command == "import") return std::string(kImportSynopsis);
  if (command == "settings") {
    return std::string(kSettingsShowSynopsis) + std::string(kSettingsWriteSynopsis);
  }
  if (command == "settings show") return std::string(kSettingsShowSynopsis);
  if (command == "settings write") return std::string(kSettingsWriteSynopsis);
  // Every synopsis in the order the program's help lists them.
  return ConvertSynopsis() + std::string(kImportSynopsis) + std::string(kSettingsShowSynopsis) +
         std::string(kSettingsWriteSynopsis) + std::string(kVersionSynopsis);
}

int UsageError(std::string_view text, std::string_view command) {
  const std::string synopsis = Synopsis(command);
  const std::string help =
      command.empty() ? "zelvane --help" : "zelvane " + std::string(command) + " --help";
  const std::string see = Tr("See '{}'.", {help});
  std::fprintf(stderr, "zelvane: error: %.*s\n%s\n%s%s\n", static_cast<int>(text.size()),
               text.data(), Tr("Usage:"), synopsis.c_str(), see.c_str());
  return kExitUsage;
}

}  // namespace zelvane
