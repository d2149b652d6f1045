#pragma once
// A conversion as both front ends run it: the input detected once and read once, in its encoding
// and notation, into the design's editions (RunConversion) and the editions for today's readers.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/driver.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "input/import.h"
#include "input/shift_jis_check.h"
#include "modern/epub/epub_book.h"
#include "modern/epub/epub_cover.h"
#include "platform/messages.h"

namespace zelvane {

// What a conversion adds to the main window's four check boxes.
struct ConversionExtras {
  EncodingChoice encoding = EncodingChoice::kAuto;
  NotationChoice notation = NotationChoice::kAuto;
  bool modern = false;    // the modern edition, base name + "m"
  bool epub = false;      // the EPUB book, base name + ".epub"
  bool koboBook = false;  // the same for Kobo's reader, base name + ".kepub.epub"
  // The books' author (UTF-8); empty: the one the text's header names, if any.
  std::string author;
  // The user chose the settings' BodyFont: its 0 asks the modern editions for gothic.
  bool bodyFontChosen = false;
  // Every warning is listed, not only the first few of each kind.
  bool allWarnings = false;
  // With an encoding chosen, an input that does not look like text in it is converted anyway.
  bool force = false;
  // The EPUB's cover; none: one drawn from the title and author.
  std::optional<EpubSource::Cover> cover;
  // Given, an input read as Shift-JIS is checked as it is read, and the check is handed here
  // once, before the conversion's first message (or at its end).
  std::function<void(const ShiftJisCheck&)> shiftJisChecked;
};

// What was found in the input, and what became of it: the front ends show these.
struct InputReport {
  std::string encoding;  // EncodingName: "Shift-JIS", "UTF-8", "UTF-16LE", "UTF-16BE"
  std::string notation;  // NotationName: "Zelvane", "Aozora Bunko"
  // "line:column: message" or "line: message" (UTF-8): those of the import, then those of the
  // notation check, each list cut after its first ImportWarnings::kKept.
  std::vector<std::string> warnings;
  std::uint64_t moreWarnings = 0;  // beyond the ones listed
  // Of which each kind (by WarningKind) holds this many.
  std::array<std::uint64_t, kWarningKinds> moreOfKind{};
  // The modern edition or the book took its title from the file's name: none was given or found.
  bool titleFromFileName = false;
};

// Looks at the start of the input only (the desktop program shows what it finds before a
// conversion). An input that cannot be opened reads as Shift-JIS in Zelvane's notation.
InputReport DetectConversionInput(std::string_view sjisInputPath, const ConversionExtras& extras);

// The whole conversion after PrepareJob: detects the input's encoding and notation once and reads
// it once; the design's editions compose its Shift-JIS text in Zelvane's notation (for a text in
// another encoding or notation exactly what its import gives), while the modern edition and the
// book that extras ask for are written from the same walk. Messages as RunConversion shows them,
// naming the input as the user gave it, then those of the modern edition and the book; report
// gets what the input held.
ConversionResult ConvertWithExtras(const TFormatSettings& settings, TConversionJob& job,
                                   const ConversionExtras& extras, MessageSink& messages,
                                   InputReport& report);

// The import on its own: the Shift-JIS text in Zelvane's notation of sjisInput (any encoding and
// notation), written to sjisOutput as text (CR LF). Converting sjisInput and converting what this
// writes give the same files. Returns kWriterSuccess, kInputCannotOpen, or kOutputCannotOpen with
// job.FailedName set; report as for a conversion (notation check included).
WriterResult ImportFile(std::string_view sjisInput, std::string_view sjisOutput,
                        const ConversionExtras& extras, TConversionJob& job, InputReport& report);

}  // namespace zelvane
