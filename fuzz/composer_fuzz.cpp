// Composes arbitrary bytes into a standard file with settings taken from the first four bytes:
// LinesPerPage, CharsPerLine, flags, ColumnGap. The rest is the text. With the page-split flag
// every page also goes into its page file in a folder of this process under the temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "core/format_settings.h"
#include "fuzz_support.h"
#include "platform/streams.h"
#include "paged/page_files.h"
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
  auto job = std::make_unique<TConversionJob>();
  const bool paged = (flags & kPageSplit) != 0;
  if (paged) {
    settings.PageBreak = 1;
    NormalizePageOptions(settings);
    const std::string& folder = PagedOutputFolder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "novel", ignored)) {
      std::filesystem::remove(entry.path(), ignored);
    }
    job->OutputFolder.Assign(folder);
    job->BaseName.Assign("novel");
    job->Extension.Assign(".htm");
    job->NoTitlePage = 1;
    if (flags & kAfterword) settings.Afterword.Text.Assign(folder + "afterword.txt");
  }
  InputStream input;
  input.OpenMemory(text, (flags & kRawInput) ? StreamMode::kRaw : StreamMode::kText);
  OutputStream out;
  out.OpenMemory((flags & kTextOutput) ? StreamMode::kText : StreamMode::kRaw);
  StandardPageFiles pages(settings, *job);
  const int result = ComposeStandardStream(settings, *job, input, out, "/out/novel.htm",
                                           paged ? &pages : nullptr);
  out.Flush();

  // The document always ends whole (the afterword file exists and is not empty).
  const std::string_view end = (flags & kTextOutput) ? "</html>\r\n" : "</html>\n";
  if (result != 0 || !EndsWith(out.Captured(), end) || job->PageCount < 1) std::abort();
  if (paged) {
    // Every page has its page file, ending whole, and none lies beyond the last. Only the last
    // text page may be missing: when nothing was placed after the page before it (a text of
    // ignored bytes has no page at all, and its afterword page is page 2).
    const auto pageFile = [&](int page) {
      return PagedOutputFolder() + "novel/novel" + std::to_string(page) + ".htm";
    };
    const int lastTextPage = job->PageCount - ((flags & kAfterword) ? 1 : 0);
    for (int page = 1; page <= job->PageCount; ++page) {
      const std::string bytes = ReadAll(pageFile(page));
      if (bytes.empty() && page == lastTextPage) continue;
      if (!EndsWith(bytes, "</html>\r\n")) std::abort();
    }
    if (std::filesystem::exists(pageFile(job->PageCount + 1))) std::abort();
  }
  return 0;
}
