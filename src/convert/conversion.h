#pragma once
// A conversion as both front ends run it: the input read in its encoding and notation, the
// design's editions (RunConversion), then the editions for today's readers.
#include <cstdint>
#include <string>
#include <vector>

#include "convert/driver.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/messages.h"

namespace zelvane {

enum class EncodingChoice { kAuto, kShiftJis, kUtf8, kUtf16 };
enum class NotationChoice { kAuto, kZelvane, kAozora };

// What a conversion adds to the main window's four check boxes.
struct ConversionExtras {
  EncodingChoice encoding = EncodingChoice::kAuto;
  NotationChoice notation = NotationChoice::kAuto;
  bool modern = false;  // the modern edition, base name + "m"
  bool epub = false;    // the EPUB book, base name + ".epub"
};

// What was found in the input, and what became of it: the front ends show these.
struct InputReport {
  std::string encoding;  // "Shift-JIS", "UTF-8", "UTF-16LE", "UTF-16BE"
  std::string notation;  // "Zelvane", "Aozora"
  // "line:column: message" (UTF-8), the first ones of an import, then those of the notation check.
  std::vector<std::string> warnings;
  std::uint64_t moreWarnings = 0;  // beyond the ones listed
};

// Looks at the start of the input only (the desktop program shows what it finds before a
// conversion). sjisInputPath as PrepareJob left it in job.InputPath.
InputReport DetectConversionInput(std::string_view sjisInputPath, const ConversionExtras& extras);

// The whole conversion after PrepareJob: reads the input in its encoding and notation (a text that
// is not Shift-JIS in Zelvane's notation goes through a temporary Shift-JIS import first, so every
// design edition is exactly what that import gives), runs RunConversion, then writes the modern
// edition and the book that extras ask for. Messages as RunConversion shows them; report gets what
// the input held.
ConversionResult ConvertWithExtras(const TFormatSettings& settings, TConversionJob& job,
                                   const ConversionExtras& extras, MessageSink& messages,
                                   InputReport& report);

}  // namespace zelvane
