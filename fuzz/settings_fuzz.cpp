// Feeds arbitrary bytes to the settings file reader. A read either fails and leaves the record
// exactly as it was, or yields settings that pass every check, are normalized, read back the
// same after a save, and survive "settings show" followed by the same lines as --set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/format_settings.h"
#include "platform/streams.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"

namespace {

using namespace zelvane;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool SameBytes(const TFormatSettings& a, const TFormatSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TFormatSettings settings;
  std::memset(&settings, 0x5A, sizeof settings);  // no read can produce this record
  const TFormatSettings before = settings;

  InputStream input;
  input.OpenMemory(bytes, StreamMode::kText);
  const SettingsReadResult result = ReadSettingsStream(input, settings);
  if (!result.ok()) {
    Require(SameBytes(settings, before));
    Require(!DescribeSettingsReadResult(result).empty());
    if (result.status == SettingsReadStatus::kInvalidValue) {
      Require(result.check.first.field != nullptr && result.check.failedChecks > 0);
    }
    return 0;
  }

  Require(ValidateSettings(settings).ok());
  TFormatSettings normalized = settings;
  NormalizePageOptions(normalized);
  Require(SameBytes(normalized, settings));
  for (const SettingField& field : SettingFields()) {
    if (field.kind == SettingKind::kNumber) continue;
    const char* text = reinterpret_cast<const char*>(&settings) + field.recordOffset;
    const std::size_t length = strnlen(text, field.width);
    Require(length < field.width);
    for (std::size_t i = length; i < field.width; ++i) Require(text[i] == '\0');
  }

  // Saved and read again: the same record, unless a value has no stored form.
  const SettingsWriteResult storable = CheckSettingsStorable(settings);
  Require(storable.status != SettingsWriteStatus::kInvalidValue);
  if (storable.ok()) {
    OutputStream output;
    output.OpenMemory(StreamMode::kText);
    WriteSettingsImage(output, MakeSettingsImage(settings));
    output.Close();
    const std::string saved = output.Captured();
    TFormatSettings again = before;
    InputStream reread;
    reread.OpenMemory(saved, StreamMode::kText);
    Require(ReadSettingsStream(reread, again).ok());
    Require(SameBytes(again, settings));
  } else {
    Require(storable.status == SettingsWriteStatus::kUnstorableValue);
    Require(storable.problem.field != nullptr);
  }

  // Every shown line is accepted back as an assignment and rebuilds the record.
  TFormatSettings rebuilt = DefaultFormatSettings();
  for (const std::string& line : FormatSettingsAsLines(settings)) {
    Require(ApplySettingAssignment(rebuilt, line).ok());
  }
  NormalizePageOptions(rebuilt);
  Require(SameBytes(rebuilt, settings));
  return 0;
}
