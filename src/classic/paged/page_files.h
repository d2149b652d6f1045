#pragma once
// Page-split mode: every page of the text in a file of its own in the page folder, the afterword
// on a page after the last one, and for a page that holds ruby an IE and an NN version beside a
// per-page dispatch page. Links between pages always name page files ("novel3.htm"), so a page
// with ruby is reached through its dispatch page.
#include <string_view>

#include "classic/browser/browser_composer.h"
#include "classic/browser/browser_page.h"
#include "classic/vertical/composer.h"
#include "classic/vertical/page_grid.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/page_sink.h"
#include "core/writer_result.h"
#include "platform/messages.h"
#include "platform/streams.h"

namespace zelvane {

// The argument of WritePageFileHead and WritePageFileEnd.
enum PageKind : int {
  kStandardPage = 0,
  kIEPage = 1,
  kNNPage = 2,
  kAfterwordPage = 3,
};

// Writes page n of grid into name, a standard page whose text block the script library opens and
// closes by browser. last is 1 on the last page when no afterword follows: its next link is then
// the top link. Returns 0, or 3 with FailedName = name.
WriterResult WritePageFile(const TFormatSettings& settings, TConversionJob& job,
                           const PageGrid& grid, std::string_view name, int page, int last);

// The afterword page n, the last page: the afterword block, the back link and the top link.
// Returns 0, or 3 with FailedName = name.
WriterResult WriteAfterwordPage(const TFormatSettings& settings, TConversionJob& job,
                                std::string_view name, int page);

// The page writer of the browser composer in page-split mode. For a page with ruby (composed):
// moves page file n aside to its plain version ("novels3.htm"; "ファイル削除エラー" when that
// fails), puts a per-page dispatch page in its place and writes the IE and NN versions that are
// wanted. Returns 0, or the 3 of a version that cannot be created. messages may be null (no
// message shown).
WriterResult EmitBrowserPageFiles(const TFormatSettings& settings, TConversionJob& job,
                                  const BrowserPage& composed, MessageSink* messages, int page,
                                  int last);

// What the standard composer hands its pages to in page-split mode: each page into its page file
// (WritePageFile), the afterword into the afterword page.
class StandardPageFiles final : public StandardPageSink {
 public:
  StandardPageFiles(const TFormatSettings& settings, TConversionJob& job)
      : settings_(settings), job_(job) {}
  WriterResult PageDone(const PageGrid& grid, int page, int last) override;
  WriterResult TextDone(int afterwordPage) override;

 private:
  const TFormatSettings& settings_;
  TConversionJob& job_;
};

// What the browser composer hands its pages to in page-split mode (EmitBrowserPageFiles); the
// afterword page of the standard composer serves every browser.
class BrowserPageFiles final : public BrowserPageSink {
 public:
  BrowserPageFiles(const TFormatSettings& settings, TConversionJob& job, MessageSink* messages)
      : settings_(settings), job_(job), messages_(messages) {}
  WriterResult PageDone(const BrowserPage& composed, int page, int last) override;
  WriterResult TextDone(int) override { return kWriterSuccess; }

 private:
  const TFormatSettings& settings_;
  TConversionJob& job_;
  MessageSink* const messages_;
};

// The IE (kind 1) or NN (kind 2) version of page n. Returns 0, or 3 with FailedName = name.
WriterResult WriteBrowserPageFile(const TFormatSettings& settings, TConversionJob& job,
                                  const BrowserPage& composed, std::string_view name, int page,
                                  int last, PageKind kind);

// The NN page's text layer and ruby layer, each a full-height table centred vertically; the ruby
// layer gets one spacer line for each line the text layer writes below its block.
void WriteNNPageFileBody(const TFormatSettings& settings, const TConversionJob& job,
                         const BrowserPage& composed, OutputStream& out, int page, int last);

// From "<html>" to the body tag; the style by kind (shead.js, the IE style sheet, nncssh.js,
// nothing for the afterword page). The caller has filled RelativeBackgroundPath.
void WritePageFileHead(const TFormatSettings& settings, const TConversionJob& job, PageKind kind,
                       OutputStream& out);

// last 0: the link to page n + 1 (NextLinkText); last 1: the link to the first page, 0 or 1 by
// NoTitlePage (TopLinkText). When that text is empty, nothing on the last page; on any other, a
// script that shows a link to page n + 1 outside the reading window (a browser that blocked it).
void WriteNextPageLink(const TFormatSettings& settings, const TConversionJob& job,
                       OutputStream& out, int page, int last);

// The link back to page m (PrevPageLinkText); nothing for page 0 when there is no title page.
// Without the text, a script that shows the link outside the reading window.
void WritePrevPageLink(const TFormatSettings& settings, const TConversionJob& job,
                       OutputStream& out, int page);

// The afterword page closes the Windows font face; every page ends "</body>" and "</html>".
void WritePageFileEnd(OutputStream& out, PageKind kind);

}  // namespace zelvane
