#include "cli/settings_command.h"

#include <cstdio>

#include "cli/commands.h"
#include "cli/settings_loading.h"
#include "cli/usage.h"
#include "core/messages_text.h"
#include "platform/encoding.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/translation.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"

namespace zelvane {

int ShowSettingsCommand(const std::optional<std::string>& file) {
  TFormatSettings settings = DefaultFormatSettings();
  if (file) {
    if (!ReadSettingsFrom(*file, settings)) return kExitFailure;
  } else {
    const auto workingDirectory = CurrentDirectory();
    if (!workingDirectory) {
      std::fprintf(stderr, "%s\n", SjisToUtf8Lossy(messages::kWorkingFolderNotShiftJis).c_str());
      return kExitFailure;
    }
    if (const int status =
            LoadConversionSettings({}, *workingDirectory, SettingsNote::kAlways, settings)) {
      return status;
    }
  }
  const SettingsText shown = FormatSettingsText(settings);
  std::fputs(shown.text.c_str(), stdout);
  for (const std::string& field : shown.unreadable) {
    const std::string warning =
        Tr("{} holds a line break or bytes Shift-JIS does not define; its line will not read "
           "back as it is",
           {field});
    std::fprintf(stderr, "warning: %s\n", warning.c_str());
  }
  return kExitSuccess;
}

int WriteSettingsCommand(const std::string& file, const std::optional<std::string>& from,
                         const std::optional<std::string>& fromText,
                         const std::vector<std::string>& assignments) {
  const auto target = Utf8ToSjis(file);
  if (!target) {
    return UsageError(Tr("FILE cannot be written in Shift-JIS: {}", {file}), "settings write");
  }
  TFormatSettings settings = DefaultFormatSettings();
  if (from && !ReadSettingsFrom(*from, settings)) return kExitFailure;
  if (fromText) {
    if (const int status = ApplySettingsTextArgument(*fromText, "--from-text", settings)) {
      return status;
    }
  }
  if (!ApplyAssignments(assignments, settings)) return kExitUsage;
  NormalizePageOptions(settings);
  std::fputs(SettingsWarnings(settings).c_str(), stderr);
  const SettingsWriteResult result = WriteSettingsFile(*target, settings);
  if (!result.ok()) {
    std::fprintf(stderr, "zelvane: %s: %s\n", file.c_str(),
                 DescribeSettingsWriteResult(result).c_str());
    if ((result.status == SettingsWriteStatus::kCannotOpen ||
         result.status == SettingsWriteStatus::kCannotReplace) &&
        result.error != 0) {
      std::fprintf(stderr, "reason: %s\n", ErrorText(result.error).c_str());
    }
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace zelvane
