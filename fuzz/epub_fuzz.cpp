// Any bytes through a notation reader (Zelvane's, or Aozora Bunko's when the first byte says so)
// into an EPUB book in a folder of its own, with settings texts taken from the input too. The
// book must be written, open as a zip archive with its mimetype first and stored, and every XML
// file in it must be well-formed: no text of the input or of the settings acting as mark-up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "../tests/epub/xml_check.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "fuzz_support.h"
#include "input/text_decoder.h"
#include "modern/epub/epub_archive.h"
#include "modern/epub/epub_book.h"
#include "input/import.h"
#include "platform/streams.h"

namespace {

using namespace zelvane;

constexpr std::size_t kSettingBytes = 2;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zelvane::fuzzing::ScratchFolder folder;
  if (size < kSettingBytes) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::string_view text = all.substr(kSettingBytes);
  const bool aozora = (data[0] & 1) != 0;

  // Settings texts are Shift-JIS as stored: the same bytes serve as titles and the browser title.
  TFormatSettings settings = DefaultFormatSettings();
  const std::string_view setting = text.substr(0, std::min<std::size_t>(text.size(), 40));
  if ((data[0] & 2) != 0) settings.MainTitle.Text.Assign(setting);
  if ((data[0] & 4) != 0) settings.SubTitle.Text.Assign(setting);
  settings.MainTitle.Align = data[1] % 5 - 1;
  settings.BodyFont = (data[1] >> 3) & 1;
  settings.ColumnGap = data[1] >> 4;
  auto job = std::make_unique<TConversionJob>();
  if ((data[0] & 8) != 0) job->EscapedTitle.Assign(setting);
  job->OutputFolder.Assign(folder.path);
  job->BaseName.Assign("novel");
  const std::string bookName = EpubBookName(*job).c_str();

  // The title page, the drawn cover, the header left out of the text and the Kobo mark-up take
  // bytes of the text too, well-formed or not.
  EpubSource source;
  source.title = std::string(text.substr(0, std::min<std::size_t>(text.size(), 24)));
  if (aozora) source.author = source.title;
  source.headerLines = (data[1] >> 1) & 3;
  source.kobo = (data[0] & 16) != 0;
  source.modified = 1700000000;
  const WriterResult result = WriteEpubBook(
      settings, *job,
      [&](TextEventSink& sink) {
        InputStream input;
        input.OpenMemory(text, StreamMode::kRaw);
        InputDetection detected;
        detected.encoding = TextEncoding::kUtf8;
        detected.notation = aozora ? TextNotation::kAozora : TextNotation::kZelvane;
        TextReaders readers;
        readers.events = &sink;
        ReadText(input, detected, readers);
      },
      bookName, source);
  Require(result == kWriterSuccess);

  const auto entries = ReadEpubArchive(bookName);
  Require(entries.has_value() && entries->size() >= 6);
  Require((*entries)[0].name == "mimetype" && (*entries)[0].stored &&
          (*entries)[0].extraFields == 0 && (*entries)[0].bytes == "application/epub+zip");
  int parts = 0;
  for (const EpubArchiveEntry& entry : *entries) {
    if (entry.name.ends_with(".xhtml") || entry.name.ends_with(".opf") ||
        entry.name.ends_with(".xml")) {
      Require(zelvane::testing::XmlProblem(entry.bytes).empty());
    }
    if (entry.name.starts_with("item/xhtml/")) ++parts;
  }
  Require(parts >= 1);
  return 0;
}
