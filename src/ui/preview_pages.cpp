#include "ui/preview_pages.h"

#include <cstring>
#include <memory>

#include "classic/vertical/composer.h"
#include "classic/vertical/page_emission.h"
#include "core/conversion_job.h"
#include "core/page_sink.h"

namespace zelvane {
namespace {

class PreviewSink final : public StandardPageSink {
 public:
  PreviewSink(const TFormatSettings& settings, int first, int count, PreviewPages& shown)
      : settings_(settings), first_(first), end_(first + count), shown_(shown) {}

  // Keeps pages first .. end - 1 and stops at the one after them, which tells that there is one.
  WriterResult PageDone(const PageGrid& grid, int page, int /*last*/) override {
    highest_ = page;
    if (page >= end_) {
      shown_.hasNext = true;
      return kComposingStopped;
    }
    if (page >= first_) {
      PreviewPage& copy = shown_.pages.emplace_back();
      copy.number = page;
      copy.skip = settings_.SkipBlankLines ? CountBlankColumns(settings_, grid) : 0;
      std::memcpy(copy.grid.data(), grid.rows, sizeof grid.rows);
    }
    return kWriterSuccess;
  }
  WriterResult TextDone(int /*afterwordPage*/) override { return kWriterSuccess; }

  int highest() const { return highest_; }

 private:
  const TFormatSettings& settings_;
  const int first_;
  const int end_;
  PreviewPages& shown_;
  int highest_ = 0;
};

}  // namespace

std::string_view PreviewPage::Row(const TFormatSettings& settings, int row) const {
  return std::string_view(grid.data() + row * kGridRowBytes,
                          static_cast<std::size_t>(settings.LinesPerPage * kCellBytes));
}

std::string_view PreviewPage::Cell(const TFormatSettings& settings, int column, int row) const {
  return Row(settings, row)
      .substr(static_cast<std::size_t>((settings.LinesPerPage - 1 - column) * kCellBytes),
              kCellBytes);
}

bool CanPreview(const TFormatSettings& settings) {
  return settings.LinesPerPage >= 1 && settings.LinesPerPage <= 30 && settings.CharsPerLine >= 10 &&
         settings.CharsPerLine <= 30 && settings.ColumnGap >= 0 && settings.ColumnGap <= 9;
}

PreviewPages ComposePreviewPages(const TFormatSettings& settings, InputStream& input, int first,
                                 int count) {
  PreviewPages shown;
  if (!CanPreview(settings) || count < 1) return shown;
  if (first < 1) first = 1;
  // The record of a conversion that writes nothing but this one document, to memory.
  const auto job = std::make_unique<TConversionJob>();
  OutputStream document;
  document.OpenMemory(StreamMode::kText);
  PreviewSink sink(settings, first, count, shown);
  const WriterResult result =
      ComposeStandardStream(settings, *job, input, document, std::string_view(), &sink);
  document.Close();
  if (result != kComposingStopped) shown.lastPage = sink.highest();
  return shown;
}

PreviewPages ComposePreviewFile(const TFormatSettings& settings, std::string_view sjisName,
                                int first, int count) {
  const auto job = std::make_unique<TConversionJob>();
  InputStream input;
  if (const WriterResult opened = OpenWriterInput(input, sjisName, *job);
      opened != kWriterSuccess) {
    PreviewPages refused;
    refused.result = opened;
    return refused;
  }
  return ComposePreviewPages(settings, input, first, count);
}

}  // namespace zelvane
