// Composes arbitrary bytes into the IE and NN files with settings taken from the first four bytes:
// LinesPerPage, CharsPerLine, flags, ColumnGap and more flags. The rest is the text. In page-split
// mode (chosen by the fourth byte) the standard composer first writes the page files into a folder
// of this process under the temporary folder, then the browser composer adds the versions of the
// pages with ruby. Outside page-split mode every input is also read one byte at a time, which
// must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <string_view>

#include "classic/browser/browser_composer.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "fuzz_support.h"
#include "classic/paged/page_files.h"
#include "platform/messages.h"
#include "classic/vertical/composer.h"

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

const std::string& PagedOutputFolder() {
  static const zelvane::fuzzing::ScratchFolder folder;
  return folder.path;
}

// The ruby rows of a page agree with pageHasRuby, and every row not in use is clean: nothing of
// an earlier page is left in them.
bool RubyRowsAgree(const zelvane::RubyLayout& ruby, int charsPerLine) {
  bool used = false;
  for (int slot = 0; slot < 3 * charsPerLine + 3; ++slot) {
    if (ruby.rowUsed[slot] != 0) {
      used = true;
    } else if (ruby.rows[slot][0] != '\n') {
      return false;
    }
  }
  return used == (ruby.pageHasRuby != 0);
}

// Checks every page the browser composer hands on, then passes it to the page files.
class CheckedPages final : public zelvane::BrowserPageSink {
 public:
  CheckedPages(zelvane::BrowserPageSink& pages, int charsPerLine)
      : pages_(pages), charsPerLine_(charsPerLine) {}
  zelvane::WriterResult PageDone(const zelvane::BrowserPage& composed, int page,
                                 int last) override {
    if (!RubyRowsAgree(composed.ruby, charsPerLine_)) std::abort();
    return pages_.PageDone(composed, page, last);
  }
  zelvane::WriterResult TextDone(int afterwordPage) override {
    return pages_.TextDone(afterwordPage);
  }

 private:
  zelvane::BrowserPageSink& pages_;
  const int charsPerLine_;
};

// Page-split mode: the page files, then the browser versions beside them. Pages may be numbered
// differently by the two composers (a line feed inside a notation), which only costs a message.
void ComposePaged(zelvane::TFormatSettings& settings, std::string_view text, std::uint8_t flags) {
  using namespace zelvane;
  settings.PageBreak = 1;
  NormalizePageOptions(settings);
  const std::string& folder = PagedOutputFolder();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "novel", ignored)) {
    std::filesystem::remove(entry.path(), ignored);
  }
  auto job = std::make_unique<TConversionJob>();
  std::memset(job.get(), 0xA5, sizeof(TConversionJob));  // the record is reused: no clean start
  job->OutputFolder.Assign(folder);
  job->BaseName.Assign("novel");
  job->Extension.Assign(".htm");
  job->EscapedTitle.Clear();
  job->RelativeBackgroundPath.Clear();
  job->NoTitlePage = 1;
  job->WantIEFile = (flags & kNoIE) ? 0 : 1;
  job->WantNNFile = (flags & kNoNN) && !(flags & kNoIE) ? 0 : 1;
  const StreamMode inputMode = (flags & kRawInput) ? StreamMode::kRaw : StreamMode::kText;
  InputStream standardInput;
  standardInput.OpenMemory(text, inputMode);
  OutputStream standard;
  standard.OpenMemory(StreamMode::kRaw);
  StandardPageFiles standardPages(settings, *job);
  if (ComposeStandardStream(settings, *job, standardInput, standard, folder + "novels.htm",
                            &standardPages) != kWriterSuccess) {
    std::abort();
  }
  InputStream input;
  input.OpenMemory(text, inputMode);
  RecordingMessages messages;
  BrowserPageFiles browserPages(settings, *job, &messages);
  CheckedPages checked(browserPages, settings.CharsPerLine);
  if (ComposeBrowserStreams(settings, *job, input, nullptr, "", nullptr, "", &checked) !=
      kWriterSuccess) {
    std::abort();
  }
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
  if ((data[3] / 20) % 2 == 1) {
    ComposePaged(settings, text, flags);
    return 0;
  }
  // window is the input's: 1 reads one byte at a time.
  const auto compose = [&](int noRubyPlain, std::size_t window, std::string& ieText,
                           std::string& nnText, TConversionJob& job) {
    settings.NoRubyPlain = noRubyPlain;
    std::memset(&job, 0xA5, sizeof(TConversionJob));  // the record is reused: no clean start
    job.WantIEFile = (flags & kNoIE) ? 0 : 1;
    job.WantNNFile = (flags & kNoNN) && !(flags & kNoIE) ? 0 : 1;
    job.RelativeBackgroundPath.Clear();
    InputStream input;
    input.OpenMemory(text, (flags & kRawInput) ? StreamMode::kRaw : StreamMode::kText, window);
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
  std::string ieText, nnText, iePlain, nnPlain, ieByByte, nnByByte;
  // NoRubyPlain only concerns the standard and horizontal files.
  compose(1, kWholeMemory, iePlain, nnPlain, *job);
  // Reading one byte at a time gives the same bytes.
  const int resultByByte = compose(0, 1, ieByByte, nnByByte, *job);
  const int result = compose(0, kWholeMemory, ieText, nnText, *job);
  if (ieText != iePlain || nnText != nnPlain) std::abort();
  if (ieText != ieByByte || nnText != nnByByte || result != resultByByte) std::abort();

  // Without an afterword both documents always end whole, and a file that is not wanted stays
  // empty.
  const std::string_view end = (flags & kTextOutput) ? "</html>\r\n" : "</html>\n";
  if (result != kWriterSuccess) std::abort();
  if (job->WantIEFile ? !EndsWith(ieText, end) : !ieText.empty()) std::abort();
  if (job->WantNNFile ? !EndsWith(nnText, end) : !nnText.empty()) std::abort();
  return 0;
}
