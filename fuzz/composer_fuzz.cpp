// Composes arbitrary bytes into a standard file with settings taken from the first four bytes:
// LinesPerPage, CharsPerLine, flags, ColumnGap. The rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/format_settings.h"
#include "vertical/composer.h"

namespace {

constexpr std::size_t kSettingBytes = 4;

enum SettingFlag : std::uint8_t {
  kNoRubyPlain = 1,
  kSkipBlankLines = 2,
  kNextLink = 4,
  kPrevLink = 8,
  kRawInput = 16,  // CR and 0x1A reach the composer too
  kTextOutput = 32,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelvane;
  if (size < kSettingBytes) return 0;
  TFormatSettings settings = DefaultFormatSettings();
  settings.LinesPerPage = 1 + data[0] % 30;
  settings.CharsPerLine = 10 + data[1] % 21;
  const std::uint8_t flags = data[2];
  settings.ColumnGap = data[3] % 10;
  settings.NoRubyPlain = (flags & kNoRubyPlain) ? 1 : 0;
  settings.SkipBlankLines = (flags & kSkipBlankLines) ? 1 : 0;
  if (flags & kNextLink) settings.NextLinkText.Assign("next");
  if (flags & kPrevLink) settings.PrevPageLinkText.Assign("prev");

  const std::string_view text(reinterpret_cast<const char*>(data) + kSettingBytes,
                              size - kSettingBytes);
  auto job = std::make_unique<TConversionJob>();
  InputStream input;
  input.OpenMemory(text, (flags & kRawInput) ? StreamMode::kRaw : StreamMode::kText);
  OutputStream out;
  out.OpenMemory((flags & kTextOutput) ? StreamMode::kText : StreamMode::kRaw);
  const int result = ComposeStandardStream(settings, *job, input, out, "/out/novel.htm");
  out.Flush();

  // Without an afterword the document always ends whole.
  const std::string_view end = (flags & kTextOutput) ? "</html>\r\n" : "</html>\n";
  const std::string& written = out.Captured();
  if (result != 0 || written.size() < end.size() ||
      written.compare(written.size() - end.size(), end.size(), end) != 0 || job->PageCount < 1) {
    std::abort();
  }
  return 0;
}
