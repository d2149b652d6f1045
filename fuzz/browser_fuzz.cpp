// Composes arbitrary bytes into the IE and NN files with settings taken from the first four bytes:
// LinesPerPage, CharsPerLine, flags, ColumnGap and more flags. The rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "browser/browser_composer.h"
#include "core/format_settings.h"

namespace {

constexpr std::size_t kSettingBytes = 4;

enum SettingFlag : std::uint8_t {
  kSkipBlankLines = 1,
  kNextLink = 2,
  kPrevLink = 4,
  kRawInput = 8,  // CR and 0x1A reach the composer too
  kTextOutput = 16,
  kNoIE = 32,
  kNoNN = 64,
  kTopLink = 128,
};

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelvane;
  if (size < kSettingBytes) return 0;
  TFormatSettings settings = DefaultFormatSettings();
  settings.LinesPerPage = 1 + data[0] % 30;
  settings.CharsPerLine = 10 + data[1] % 21;
  const std::uint8_t flags = data[2];
  settings.ColumnGap = data[3] % 10;
  settings.BodyFont = (data[3] / 10) % 2;
  settings.SkipBlankLines = (flags & kSkipBlankLines) ? 1 : 0;
  if (flags & kNextLink) settings.NextLinkText.Assign("next");
  if (flags & kPrevLink) settings.PrevPageLinkText.Assign("prev");
  if (flags & kTopLink) settings.TopLinkText.Assign("top");

  const std::string_view text(reinterpret_cast<const char*>(data) + kSettingBytes,
                              size - kSettingBytes);
  const auto compose = [&](int noRubyPlain, std::string& ieText, std::string& nnText,
                           TConversionJob& job) {
    settings.NoRubyPlain = noRubyPlain;
    std::memset(&job, 0xA5, sizeof(TConversionJob));  // the record is reused: no clean start
    job.WantIEFile = (flags & kNoIE) ? 0 : 1;
    job.WantNNFile = (flags & kNoNN) && !(flags & kNoIE) ? 0 : 1;
    job.RelativeBackgroundPath.Clear();
    InputStream input;
    input.OpenMemory(text, (flags & kRawInput) ? StreamMode::kRaw : StreamMode::kText);
    const StreamMode outputMode = (flags & kTextOutput) ? StreamMode::kText : StreamMode::kRaw;
    OutputStream ie, nn;
    ie.OpenMemory(outputMode);
    nn.OpenMemory(outputMode);
    const int result =
        ComposeBrowserStreams(settings, job, input, &ie, "/out/noveli.htm", &nn, "/out/noveln.htm");
    ie.Close();
    nn.Close();
    ieText = ie.Captured();
    nnText = nn.Captured();
    return result;
  };
  auto job = std::make_unique<TConversionJob>();
  std::string ieText, nnText, iePlain, nnPlain;
  // NoRubyPlain only concerns the standard and horizontal files.
  compose(1, iePlain, nnPlain, *job);
  const int result = compose(0, ieText, nnText, *job);
  if (ieText != iePlain || nnText != nnPlain) std::abort();

  // Without an afterword both documents always end whole, and a file that is not wanted stays
  // empty; the page is left clean for the next call.
  const std::string_view end = (flags & kTextOutput) ? "</html>\r\n" : "</html>\n";
  if (result != 0) std::abort();
  if (job->WantIEFile ? !EndsWith(ieText, end) : !ieText.empty()) std::abort();
  if (job->WantNNFile ? !EndsWith(nnText, end) : !nnText.empty()) std::abort();
  if (job->PageHasRuby != 0) std::abort();
  for (int slot = 0; slot < 3 * settings.CharsPerLine + 3; ++slot) {
    if (job->RubyRowUsed[slot] != 0 || job->RubyRows[slot][0] != '\n') std::abort();
  }
  return 0;
}
