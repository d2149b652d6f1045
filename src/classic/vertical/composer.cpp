#include "classic/vertical/composer.h"

#include "classic/document/afterword.h"
#include "classic/document/document_body.h"
#include "classic/document/document_head.h"
#include "classic/vertical/composer_rules.h"
#include "classic/vertical/page_emission.h"
#include "classic/vertical/page_grid.h"
#include "core/messages_text.h"
#include "core/page_sink.h"
#include "core/ruby_skip.h"
#include "core/text_utils.h"
#include "core/writer_result.h"

namespace zelvane {
namespace {

// ｜: what the ":" and ")" of a ruby notation show.
constexpr int kRubyMark[2] = {0x81, 0x62};

class StandardComposer {
 public:
  StandardComposer(const TFormatSettings& settings, TConversionJob& job, InputStream& input,
                   OutputStream& out, StandardPageSink* pages)
      : settings_(settings), job_(job), input_(input), out_(out), pages_(pages) {}

  WriterResult Run() {
    ResetPageGrid(settings_, grid_);
    ReadText();
    FinishText();
    return result_;
  }

 private:
  // The reading loop; returns when the input ends or the composing must stop.
  void ReadText() {
    for (;;) {
      PlaceSimpleRun(settings_, grid_, input_, column_, row_, notation_);
      const int c = input_.Read();
      if (c == kEndOfInput) return;
      PendingCell cell;
      bool textEnds = false;
      if (c < 0x20) {
        if (c == '\n') {
          if (LineFeedFillsPage(settings_, input_, column_, row_)) {
            if (!FinishPage()) return;
            column_ = 0;
          }
          continue;
        }
        if (c == '\f') {
          if (FormFeedStartsPage(settings_, input_, /*dropLineFeed=*/false, column_, row_)) {
            if (!FinishPage()) return;
            column_ = 0;
            row_ = 0;
          }
          continue;
        }
        if (c != '\t') continue;  // every other control byte is ignored
        cell.SetBlank();
      } else if (c == '(') {
        // Every "(" opens a notation afresh and is never shown.
        notation_ = {NotationState::kInBase, 0, 0};
        continue;
      } else if (c == ':' && notation_.state == NotationState::kInBase) {
        if (settings_.NoRubyPlain) {
          const SkipRubyOutcome outcome = SkipRubyText(input_, notation_.baseCells);
          if (outcome == kRubySkipEndOfInput) return;
          // Skipped, or given up with the input back at the ":" to be read as text again.
          notation_.state = NotationState::kOutside;
          continue;
        }
        cell.SetCentred(kRubyMark[0], kRubyMark[1]);
        notation_.state = NotationState::kInReading;
      } else if (c == ')' && notation_.state == NotationState::kInReading) {
        cell.SetCentred(kRubyMark[0], kRubyMark[1]);
        notation_.state = NotationState::kOutside;
      } else {
        // A lead byte without its trail byte leaves one blank cell, then the text ends.
        textEnds = !ReadCharacterCell(input_, c, cell);
      }
      if (!PlaceCell(cell)) return;
      if (textEnds) return;
      notation_.CountCell();
    }
  }

  // The line-break rules, the page check, then the pending cell into the grid.
  // False when the composing must stop.
  bool PlaceCell(const PendingCell& cell) {
    if (ApplyLineBreakRules(settings_, cell.lineBreakClass, column_, row_)) {
      if (!FinishPage()) return false;
      column_ = 0;
      row_ = 0;
    }
    StoreCell(settings_, grid_, cell, column_, row_);
    return true;
  }

  // The page-full steps. False when the composing must stop.
  bool FinishPage() {
    // Page-split mode writes the page file first; when it fails, this page is left to the
    // end-of-text steps, which still put it into the standard file.
    if (pages_ != nullptr) {
      result_ = pages_->PageDone(grid_, page_, 0);
      if (result_ != kWriterSuccess) return false;
    }
    EmitStandardPage(settings_, grid_, out_, page_);
    ++page_;
    return true;
  }

  void FinishText() {
    const bool hasAfterword = !settings_.Afterword.Text.empty();
    if (column_ != 0 || row_ != 0) {
      if (pages_ != nullptr && result_ == kWriterSuccess) {
        // Without an afterword this is the last page, whose next link leads to the first.
        result_ = pages_->PageDone(grid_, page_, hasAfterword ? 0 : 1);
      }
      EmitStandardPage(settings_, grid_, out_, page_);
    }
    if (result_ == kWriterSuccess && hasAfterword) {
      result_ = WriteAfterword(settings_, out_);
      if (result_ == kWriterSuccess && pages_ != nullptr) {
        ++page_;
        result_ = pages_->TextDone(page_);
      }
    }
    WriteDocumentEnd(settings_, job_, dkStandard, out_);
    job_.PageCount = page_;
  }

  const TFormatSettings& settings_;
  TConversionJob& job_;
  InputStream& input_;
  OutputStream& out_;
  StandardPageSink* const pages_;
  // Reset before the first page: left uninitialised here, it costs nothing to make.
  PageGrid grid_;

  int column_ = 0;
  int row_ = 0;
  int page_ = 1;
  WriterResult result_ = kWriterSuccess;
  NotationState notation_;
};

}  // namespace

WriterResult ComposeStandardStream(const TFormatSettings& settings, TConversionJob& job,
                                   InputStream& input, OutputStream& out,
                                   std::string_view outputName, StandardPageSink* pages) {
  FillRelativeBackground(settings, job, outputName);
  WriteDocumentStart(settings, job, dkStandard, out);
  return StandardComposer(settings, job, input, out, pages).Run();
}

WriterResult ComposeStandard(const TFormatSettings& settings, TConversionJob& job,
                             MessageSink& messages, const TextInput& inputName,
                             std::string_view outputName, StandardPageSink* pages) {
  const WriterResult result =
      WriteFileFromInput(job, inputName, outputName, [&](InputStream& input, OutputStream& out) {
        return ComposeStandardStream(settings, job, input, out, outputName, pages);
      });
  if (result == kWriterSuccess) {
    messages.ShowMessage(messages::kStandardFileDone, MessageKind::kCompletion);
  }
  return result;
}

}  // namespace zelvane
