#pragma once
// How a composer hands its finished pages to page-split mode, which lives above the composers.
#include "core/writer_result.h"

namespace zelvane {

// The composer calls PageDone for every page it completes, with its own record of the page (the
// grid, and for the browser composer the ruby layout beside it, as the page left them), then
// TextDone once the document's afterword is written. Page is the composer's record, which only
// its sinks read. A result other than kWriterSuccess stops the composing and becomes the
// composer's result; a sink that needs no more pages returns kComposingStopped:
//   if (page == lastWanted) return kComposingStopped;
template <class Page>
class PageSink {
 public:
  virtual ~PageSink() = default;
  // Page page is complete; last is 1 on the last page when no afterword follows.
  virtual WriterResult PageDone(const Page& composed, int page, int last) = 0;
  // The text and its afterword are written; afterwordPage is the number after the last page.
  virtual WriterResult TextDone(int afterwordPage) = 0;
};

}  // namespace zelvane
