// Composes arbitrary bytes into a standard file with settings taken from the first four bytes:
// LinesPerPage, CharsPerLine, flags, ColumnGap. The rest is the text. With the page-split flag
// every page also goes into its page file in a folder of this process under the temporary folder.
// Every input is composed twice, the second time read one byte at a time, and must give the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/format_settings.h"
#include "core/writer_result.h"
#include "fuzz_support.h"
#include "classic/paged/page_files.h"
#include "platform/streams.h"
#include "classic/vertical/composer.h"

namespace {

constexpr std::size_t kSettingBytes = 4;

enum SettingFlag : std::uint8_t {
  kNoRubyPlain = 1,
  kSkipBlankLines = 2,
  kNextLink = 4,
  kPrevLink = 8,
  kRawInput = 16,  // CR and 0x1A reach the composer too
  kTextOutput = 32,
  kPageSplit = 64,
  kAfterword = 128,  // page-split runs only: an afterword page after the last one
};

// The output folder of page-split runs, made once, with an afterword file; its page folder is
// emptied before each run.
const std::string& PagedOutputFolder() {
  static const zelvane::fuzzing::ScratchFolder folder;
  static const bool afterwordWritten = [] {
    zelvane::OutputStream out;
    if (!out.Open(folder.path + "afterword.txt", zelvane::StreamMode::kText)) std::abort();
    out.Write("after\n");
    return out.Close();
  }();
  (void)afterwordWritten;
  return folder.path;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string ReadAll(const std::string& name) {
  zelvane::InputStream in;
  if (!in.Open(name, zelvane::StreamMode::kRaw)) return {};
  std::string bytes;
  char block[4096];
  for (std::size_t size; (size = in.ReadBlock(block, sizeof block)) != 0;) bytes.append(block, size);
  return bytes;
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
  settings.NoRubyPlain = (flags & kNoRubyPlain) ? 1 : 0;
  settings.SkipBlankLines = (flags & kSkipBlankLines) ? 1 : 0;
  if (flags & kNextLink) settings.NextLinkText.Assign("next");
  if (flags & kPrevLink) settings.PrevPageLinkText.Assign("prev");

  const std::string_view text(reinterpret_cast<const char*>(data) + kSettingBytes,
                              size - kSettingBytes);
  const bool paged = (flags & kPageSplit) != 0;
  if (paged) {
    settings.PageBreak = 1;
    NormalizePageOptions(settings);
    if (flags & kAfterword) settings.Afterword.Text.Assign(PagedOutputFolder() + "afterword.txt");
  }
  const auto pageFile = [&](int page) {
    return PagedOutputFolder() + "novel/novel" + std::to_string(page) + ".htm";
  };
  // Everything one run gives; window is the input's (1: no run of bytes taken at once).
  struct Composition {
    std::string output;
    int result;
    int pageCount;
    std::vector<std::string> pageFiles;  // pages 1 to one beyond the last
    bool operator==(const Composition&) const = default;
  };
  const auto compose = [&](std::size_t window) {
    auto job = std::make_unique<TConversionJob>();
    if (paged) {
      const std::string& folder = PagedOutputFolder();
      std::error_code ignored;
      for (const auto& entry : std::filesystem::directory_iterator(folder + "novel", ignored)) {
        std::filesystem::remove(entry.path(), ignored);
      }
      job->OutputFolder.Assign(folder);
      job->BaseName.Assign("novel");
      job->Extension.Assign(".htm");
      job->NoTitlePage = 1;
    }
    InputStream input;
    input.OpenMemory(text, (flags & kRawInput) ? StreamMode::kRaw : StreamMode::kText, window);
    OutputStream out;
    out.OpenMemory((flags & kTextOutput) ? StreamMode::kText : StreamMode::kRaw);
    StandardPageFiles pages(settings, *job);
    Composition composition;
    composition.result = ComposeStandardStream(settings, *job, input, out, "/out/novel.htm",
                                               paged ? &pages : nullptr);
    out.Flush();
    composition.output = out.Captured();
    composition.pageCount = job->PageCount;
    if (paged) {
      for (int page = 1; page <= job->PageCount + 1; ++page) {
        composition.pageFiles.push_back(ReadAll(pageFile(page)));
      }
    }
    return composition;
  };
  const Composition whole = compose(kWholeMemory);

  // The document always ends whole (the afterword file exists and is not empty).
  const std::string_view end = (flags & kTextOutput) ? "</html>\r\n" : "</html>\n";
  if (whole.result != kWriterSuccess || !EndsWith(whole.output, end) || whole.pageCount < 1) {
    std::abort();
  }
  if (paged) {
    // Every page has its page file, ending whole, and none lies beyond the last. Only the last
    // text page may be missing: when nothing was placed after the page before it (a text of
    // ignored bytes has no page at all, and its afterword page is page 2).
    const int lastTextPage = whole.pageCount - ((flags & kAfterword) ? 1 : 0);
    for (int page = 1; page <= whole.pageCount; ++page) {
      const std::string& bytes = whole.pageFiles[page - 1];
      if (bytes.empty() && page == lastTextPage) continue;
      if (!EndsWith(bytes, "</html>\r\n")) std::abort();
    }
    if (std::filesystem::exists(pageFile(whole.pageCount + 1))) std::abort();
  }
  // The runs the composer takes from the buffer give what reading byte by byte gives.
  if (!(compose(1) == whole)) std::abort();
  return 0;
}
