#pragma once
// The synopsis of each command, as its help and its usage errors show it.
#include <string_view>

namespace zelvane {

inline constexpr std::string_view kConvertSynopsis =
    "  zelvane convert INPUT OUTPUT [--title TEXT] [--ie] [--nn] [--opera-no-ruby] [--horizontal]\n"
    "                  [--modern] [--epub] [--epub-kobo] [--author TEXT] [--cover IMAGE]\n"
    "                  [--encoding ENC [--force]] [--notation NOTATION] [--open]\n"
    "                  [--settings FILE | --settings-text TEXT] [--set FIELD=VALUE]...\n"
    "                  [--tool-folder DIR] [-q|--quiet] [--warnings summary|all]\n"
    "  zelvane convert INPUT... --out-dir DIR [-j N] [the same options]\n"
    "  (INPUT - reads standard input; OUTPUT - with --modern alone writes it to standard output)\n";
inline constexpr std::string_view kImportSynopsis =
    "  zelvane import INPUT OUTPUT [--encoding ENC] [--notation NOTATION]\n";
inline constexpr std::string_view kSettingsShowSynopsis = "  zelvane settings show [FILE]\n";
inline constexpr std::string_view kSettingsWriteSynopsis =
    "  zelvane settings write FILE [--from FILE | --from-text TEXT] [--set FIELD=VALUE]...\n";
inline constexpr std::string_view kVersionSynopsis = "  zelvane --help | --version\n";

// Prints "zelvane: error: TEXT", the synopsis of the command and where its help is, on standard
// error; returns the exit status of a usage error. command is "convert", "settings write", ...,
// or empty for the program as a whole.
int UsageError(std::string_view text, std::string_view command);

// The synopsis lines of a command (all of them for the empty command).
std::string_view Synopsis(std::string_view command);

}  // namespace zelvane
