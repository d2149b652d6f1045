#pragma once
// zelvane settings show and settings write.
#include <optional>
#include <string>
#include <vector>

namespace zelvane {

// Prints every field of FILE, or without it of the settings a conversion here would use (saying
// where they came from), as FIELD=VALUE lines. Returns the exit status.
int ShowSettingsCommand(const std::optional<std::string>& file);

// Writes FILE from the defaults, from (a settings file) or fromText (a settings text or @FILE),
// with the assignments applied. Returns the exit status.
int WriteSettingsCommand(const std::string& file, const std::optional<std::string>& from,
                         const std::optional<std::string>& fromText,
                         const std::vector<std::string>& assignments);

}  // namespace zelvane
