#include "classic/paged/page_files.h"

#include <string>

#include "classic/browser/browser_emission.h"
#include "classic/browser/ruby_layout.h"
#include "classic/document/afterword.h"
#include "classic/document/document_body.h"
#include "classic/document/document_head.h"
#include "classic/document/document_pieces.h"
#include "classic/paged/paged_dispatch.h"
#include "classic/paged/paged_pieces.h"
#include "classic/paged/script_library.h"
#include "classic/vertical/page_emission.h"
#include "classic/vertical/page_grid.h"
#include "core/messages_text.h"
#include "core/text_utils.h"
#include "core/writer_result.h"
#include "platform/files.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

// Closes the text block of an NN page's layers (the body font tag and "<pre><tt><center>").
constexpr std::string_view kNNPageBlockEnd = "</center></tt></pre></font></div>\n";

// Rows 0 .. CharsPerLine, the hang row included: "　", the kept cells, "　\n".
void WritePageRows(const TFormatSettings& settings, const PageGrid& grid, OutputStream& out,
                   int skip) {
  WriteGridLines(settings, grid, out, skip, /*lineFeedAfterHangRow=*/true);
}

int SkippedColumns(const TFormatSettings& settings, const PageGrid& grid) {
  return settings.SkipBlankLines ? CountBlankColumns(settings, grid) : 0;
}

// "- n -": the page number as every page kind frames it.
void WritePageNumber(OutputStream& out, int page) {
  out.Write("- ");
  out.WriteNumber(page);
  out.Write(" -");
}

// BaseName, page, Extension: a page file as pages link to it.
void WritePageTarget(const TConversionJob& job, OutputStream& out, int page) {
  out.Write(job.BaseName.view());
  out.WriteNumber(page);
  out.Write(job.Extension.view());
}

// 次頁, 前頁: the texts of the links that stand in for links the settings leave without text.
constexpr std::string_view kFallbackNextText = "\x8E\x9F\x95\xC5";
constexpr std::string_view kFallbackPrevText = "\x91O\x95\xC5";

// A link to page where the settings give none, shown by a script only outside the reading
// window: beside the page-control window the page looks as it always has, while in a browser
// that blocked the windows (the pages are then read in the dispatch page's own window) the
// reader can still turn every page.
void WriteFallbackLink(const TConversionJob& job, OutputStream& out, int page,
                       std::string_view text) {
  out.Write(kScriptStart);
  out.Write("if(window.name != \"");
  out.Write(kReadingWindowName);
  out.Write("\"){\n");
  out.Write("\tdocument.write(\"<div align=\\\"right\\\"><font size=2><a href=\\\"");
  WritePageTarget(job, out, page);
  out.Write("\\\">");
  out.Write(text);
  out.Write("</a></font></div>\");\n");
  out.Write(kBlockEnd);
  out.Write(kScriptEnd);
}

bool WritesNextPageLink(const TFormatSettings& settings, int last) {
  return last == 1 ? !settings.TopLinkText.empty() : !settings.NextLinkText.empty();
}

// Page 1 has no title page before it when no title is set.
bool PageExists(const TFormatSettings& settings, int page) {
  return page != 0 || !HasNoTitle(settings);
}

bool WritesPrevPageLink(const TFormatSettings& settings, int page) {
  return !settings.PrevPageLinkText.empty() && PageExists(settings, page);
}

// Gives the standard page file's bytes to its plain version. Copied rather than renamed: the
// plain file an earlier conversion left is then written over, where a rename would free its
// blocks, and a file system that discards what it frees takes far longer for that than for
// the copy of a page. Without a page file no stale plain version is left either. A plain file
// that fails is the failure in job.FailedName.
enum class MovedAside { kMoved, kNoPageFile, kPlainFileFailed };
MovedAside MovePageAside(std::string_view pageFile, std::string_view plainFile,
                         TConversionJob& job) {
  InputStream in;
  if (!in.Open(pageFile, StreamMode::kRaw)) {
    DeleteFile(plainFile);
    return MovedAside::kNoPageFile;
  }
  OutputStream out;
  if (!out.Open(plainFile, StreamMode::kRaw)) {
    RecordFailure(job, FailedOperation::kCreate, plainFile, out.LastError());
    return MovedAside::kPlainFileFailed;
  }
  for (std::string_view bytes = in.Buffered(); !bytes.empty(); bytes = in.Buffered()) {
    out.Write(bytes);
    in.Skip(bytes.size());
  }
  if (out.Close()) return MovedAside::kMoved;
  RecordFailure(job, FailedOperation::kWrite, plainFile, out.LastError());
  return MovedAside::kPlainFileFailed;
}

}  // namespace

void WritePageFileHead(const TFormatSettings& settings, const TConversionJob& job, PageKind kind,
                       OutputStream& out) {
  out.Write(kHeadStart);
  out.Write(job.EscapedTitle.view());
  out.Write(kTitleEnd);
  out.Write(kContentTypeMeta);
  if (kind == kStandardPage) {
    WriteScriptInclude(kHeadScriptFile, out);
  } else if (kind == kNNPage) {
    WriteScriptInclude(kNNStyleScriptFile, out);
  } else if (kind == kIEPage) {
    WriteIEStyleSheet(settings.BodyFont, out);
  }
  out.Write(kHeadEnd);
  WriteBodyTag(settings, job, out);
}

void WriteNextPageLink(const TFormatSettings& settings, const TConversionJob& job,
                       OutputStream& out, int page, int last) {
  if (!WritesNextPageLink(settings, last)) {
    if (last == 0) WriteFallbackLink(job, out, page + 1, kFallbackNextText);
    return;
  }
  out.Write(kSmallRightLinkStart);
  if (last == 1) {
    WritePageTarget(job, out, job.NoTitlePage);
    WriteSmallRightLinkEnd(settings.TopLinkText.view(), out);
  } else {
    WritePageTarget(job, out, page + 1);
    WriteSmallRightLinkEnd(settings.NextLinkText.view(), out);
  }
}

void WritePrevPageLink(const TFormatSettings& settings, const TConversionJob& job,
                       OutputStream& out, int page) {
  if (!PageExists(settings, page)) return;
  if (settings.PrevPageLinkText.empty()) {
    WriteFallbackLink(job, out, page, kFallbackPrevText);
    return;
  }
  out.Write(kSmallRightLinkStart);
  WritePageTarget(job, out, page);
  WriteSmallRightLinkEnd(settings.PrevPageLinkText.view(), out);
}

void WritePageFileEnd(OutputStream& out, PageKind kind) {
  if (kind == kAfterwordPage) WriteWindowsFontEndScript(out);
  out.Write(kBodyEnd);
  out.Write(kHtmlEnd);
}

WriterResult WritePageFile(const TFormatSettings& settings, TConversionJob& job,
                           const PageGrid& grid, std::string_view name, int page, int last) {
  OutputStream out;
  if (OpenWriterOutput(out, name, job) != kWriterSuccess) return kOutputCannotOpen;
  FillRelativeBackground(settings, job, name);
  WritePageFileHead(settings, job, kStandardPage, out);
  out.Write(kFullPageTableStart);
  WriteBaseFontElement(dkStandard, settings.FontSizeNoCss, settings.FontSizeMode, out);
  WriteScriptInclude(kFontScriptFile, out);
  WriteScriptInclude(kBodyStartScriptFile, out);
  out.Write("<noscript><center><pre><tt></noscript>\n");
  WritePageRows(settings, grid, out, SkippedColumns(settings, grid));
  if (settings.PageNumbers) {
    out.Write(kLineFeed);
    WritePageNumber(out, page);
  }
  WriteScriptInclude(kBodyEndScriptFile, out);
  out.Write("<noscript></tt></pre></center></noscript>\n");
  WritePrevPageLink(settings, job, out, page - 1);
  WriteNextPageLink(settings, job, out, page, last);
  out.Write(kFullPageTableEnd);
  WritePageFileEnd(out, kStandardPage);
  return CloseWriterOutput(out, name, job);
}

WriterResult WriteAfterwordPage(const TFormatSettings& settings, TConversionJob& job,
                                std::string_view name, int page) {
  OutputStream out;
  if (OpenWriterOutput(out, name, job) != kWriterSuccess) return kOutputCannotOpen;
  FillRelativeBackground(settings, job, name);
  WritePageFileHead(settings, job, kAfterwordPage, out);
  // The standard file has just received the same block: its result was looked at there.
  WriteAfterword(settings, out);
  WritePrevPageLink(settings, job, out, page - 1);
  WriteNextPageLink(settings, job, out, page, 1);
  WritePageFileEnd(out, kAfterwordPage);
  return CloseWriterOutput(out, name, job);
}

void WriteNNPageFileBody(const TFormatSettings& settings, const TConversionJob& job,
                         const BrowserPage& composed, OutputStream& out, int page, int last) {
  const int skip = SkippedColumns(settings, composed.grid);
  out.Write(composed.texts.nnTextLayerOpening.view());
  WritePageRows(settings, composed.grid, out, skip);
  out.Write(kNNPageBlockEnd);
  if (settings.PageNumbers) {
    out.Write("<center>");
    WritePageNumber(out, page);
    out.Write("</center>\n");
  }
  WritePrevPageLink(settings, job, out, page - 1);
  WriteNextPageLink(settings, job, out, page, last);
  out.Write(kFullPageTableEnd);
  out.Write("</layer>\n");

  out.Write(composed.texts.nnRubyLayerOpening.view());
  out.Write(kLineFeed);
  WriteNNRubyRows(settings, composed.ruby, out, skip);
  out.Write(kNNPageBlockEnd);
  // One spacer line for each line written below the text block, so both layers centre alike.
  const bool spacers[] = {settings.PageNumbers != 0, WritesPrevPageLink(settings, page - 1),
                          WritesNextPageLink(settings, last)};
  for (const bool spacer : spacers) {
    if (spacer) out.Write("\x81@<br>\n");  // 　<br>
  }
  out.Write(kFullPageTableEnd);
  out.Write("</ilayer>\n");
}

WriterResult WriteBrowserPageFile(const TFormatSettings& settings, TConversionJob& job,
                                  const BrowserPage& composed, std::string_view name, int page,
                                  int last, PageKind kind) {
  OutputStream out;
  if (OpenWriterOutput(out, name, job) != kWriterSuccess) return kOutputCannotOpen;
  FillRelativeBackground(settings, job, name);
  WritePageFileHead(settings, job, kind, out);
  if (kind == kIEPage) {
    out.Write(kFullPageTableStart);
    WriteIEPageBody(settings, composed, out);
    if (settings.PageNumbers) {
      WritePageNumber(out, page);
      out.Write(kLineBreak);
    }
    WritePrevPageLink(settings, job, out, page - 1);
    WriteNextPageLink(settings, job, out, page, last);
    out.Write(kFullPageTableEnd);
  } else {
    WriteNNPageFileBody(settings, job, composed, out, page, last);
  }
  WritePageFileEnd(out, kind);
  return CloseWriterOutput(out, name, job);
}

WriterResult EmitBrowserPageFiles(const TFormatSettings& settings, TConversionJob& job,
                                  const BrowserPage& composed, MessageSink* messages, int page,
                                  int last) {
  if (composed.ruby.pageHasRuby) {
    // The standard page moves aside to its plain version; the page file becomes the page that
    // sends each browser to its version.
    const std::string pageFile = PageFileName(job, "", page);
    const std::string plainFile = PageFileName(job, "s", page);
    // A plain version or page dispatch that failed does not stop the versions, which are still
    // wanted, but it is the failure reported, with its name: on a full disk the later files
    // fail as well.
    WriterResult failed = kWriterSuccess;
    FailedFileText firstFailure{};
    const auto note = [&](WriterResult result) {
      if (failed != kWriterSuccess || result == kWriterSuccess) return;
      failed = result;
      firstFailure = job.FailedName;
    };
    switch (MovePageAside(pageFile, plainFile, job)) {
      case MovedAside::kMoved: break;
      case MovedAside::kNoPageFile:
        if (messages != nullptr) {
          messages->ShowMessage(messages::kFileDeleteError, MessageKind::kFailure);
        }
        break;
      case MovedAside::kPlainFileFailed: note(kOutputCannotOpen); break;
    }
    note(WritePageDispatch(settings, job, pageFile, PageBareName(job, "s", page),
                           PageBareName(job, "i", page), PageBareName(job, "n", page)));
    WriterResult versions = kWriterSuccess;
    if (job.WantIEFile) {
      versions = WriteBrowserPageFile(settings, job, composed, PageFileName(job, "i", page), page,
                                      last, kIEPage);
    }
    if (job.WantNNFile && versions == kWriterSuccess) {
      versions = WriteBrowserPageFile(settings, job, composed, PageFileName(job, "n", page), page,
                                      last, kNNPage);
    }
    note(versions);
    if (failed != kWriterSuccess) job.FailedName = firstFailure;
    return failed;
  }
  return kWriterSuccess;
}

WriterResult StandardPageFiles::PageDone(const PageGrid& grid, int page, int last) {
  return static_cast<WriterResult>(
      WritePageFile(settings_, job_, grid, PageFileName(job_, {}, page), page, last));
}

WriterResult StandardPageFiles::TextDone(int afterwordPage) {
  return static_cast<WriterResult>(
      WriteAfterwordPage(settings_, job_, PageFileName(job_, {}, afterwordPage), afterwordPage));
}

WriterResult BrowserPageFiles::PageDone(const BrowserPage& composed, int page, int last) {
  return static_cast<WriterResult>(
      EmitBrowserPageFiles(settings_, job_, composed, messages_, page, last));
}

}  // namespace zelvane
