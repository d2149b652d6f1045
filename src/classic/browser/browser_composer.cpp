#include "classic/browser/browser_composer.h"

#include <cstdint>
#include <memory>

#include "classic/browser/browser_emission.h"
#include "classic/browser/browser_pieces.h"
#include "classic/browser/ruby_layout.h"
#include "classic/document/afterword.h"
#include "classic/document/document_body.h"
#include "classic/document/document_head.h"
#include "classic/document/document_pieces.h"
#include "classic/vertical/composer_rules.h"
#include "classic/vertical/page_grid.h"
#include "core/messages_text.h"
#include "core/page_sink.h"
#include "core/text_utils.h"
#include "core/writer_result.h"

namespace zelvane {
namespace {

// The document start of one file, its background image made relative to that file.
void StartBrowserDocument(const TFormatSettings& settings, TConversionJob& job, TDocumentKind kind,
                          OutputStream& out, std::string_view name,
                          std::string_view nnTextLayerOpening) {
  FillRelativeBackground(settings, job, name);
  WriteDocumentStart(settings, job, kind, out, nnTextLayerOpening);
}

class BrowserComposer {
 public:
  BrowserComposer(const TFormatSettings& settings, const TConversionJob& job, BrowserPage& composed,
                  InputStream& input, OutputStream* ieOut, OutputStream* nnOut,
                  BrowserPageSink* pages)
      : settings_(settings),
        job_(job),
        composed_(composed),
        input_(input),
        ieOut_(ieOut),
        nnOut_(nnOut),
        pages_(pages) {}

  WriterResult Run() {
    ResetPageGrid(settings_, composed_.grid);
    ResetRubyRows(settings_, composed_.ruby);
    ReadText();
    FinishText();
    return result_;
  }

 private:
  // The reading loop; returns when the input ends or the composing must stop.
  void ReadText() {
    // Notations are read whole here: the runs stop at every "(" and never count cells.
    NotationState outside;
    for (;;) {
      PlaceSimpleRun(settings_, composed_.grid, input_, column_, row_, outside,
                     /*notationMarks=*/false);
      const int c = input_.Read();
      if (c == kEndOfInput) return;
      PendingCell cell;
      bool textEnds = false;
      if (c < 0x20) {
        if (c == '\n') {
          if (LineFeedFillsPage(settings_, input_, column_, row_) && !FinishPage()) return;
          continue;
        }
        if (c == '\f') {
          // A line feed right after the form feed is absorbed: the new page starts with text.
          if (FormFeedStartsPage(settings_, input_, /*dropLineFeed=*/true, column_, row_) &&
              !FinishPage()) {
            return;
          }
          continue;
        }
        if (c != '\t') continue;  // every other control byte is ignored
        cell.SetBlank();
      } else if (c == '(') {
        // Every "(" starts a notation, read whole; ":" and ")" outside one are ordinary.
        if (!ComposeNotation()) return;
        continue;
      } else {
        // A lead byte without its trail byte leaves one blank cell, then the text ends.
        textEnds = !ReadCharacterCell(input_, c, cell);
      }
      if (ApplyLineBreakRules(settings_, cell.lineBreakClass, column_, row_) && !FinishPage()) {
        return;
      }
      StoreCell(settings_, composed_.grid, cell, column_, row_);
      if (textEnds) return;
    }
  }

  // Reads the notation after a "(" and places it; false when the composing must stop.
  bool ComposeNotation() {
    ClearRubyNotation(composed_.ruby);
    int baseCount = 0, rubyCount = 0, basePlaced = 0, rubyPlaced = 0;
    const std::uint64_t afterParenthesis = input_.Mark();
    const int outcome = ReadRubyNotation(input_, composed_.ruby, baseCount, rubyCount);
    if (outcome == kRubyNotationTooLong) {
      // No text is lost: what the notation consumed is read again as ordinary text.
      input_.Seek(afterParenthesis);
      input_.Unmark();
      return true;
    }
    input_.Unmark();
    if (PlaceRubyNotation(settings_, composed_.grid, composed_.ruby, column_, row_, rubyPlaced,
                          basePlaced, rubyCount, baseCount) != 0) {
      // The page is full: the rest of the notation starts the next page.
      if (ApplyLineBreakRules(settings_, kNoBreakClass, column_, row_) && !FinishPage()) {
        return false;
      }
      PlaceRubyNotation(settings_, composed_.grid, composed_.ruby, column_, row_, rubyPlaced,
                        basePlaced, rubyCount, baseCount);
      ClearRubyNotation(composed_.ruby);
    }
    return outcome != kRubyNotationEndOfInput;
  }

  // The page-full steps; the page is then reset and column and row are 0. False when the
  // composing must stop: in page-split mode a page file that cannot be made.
  bool FinishPage() {
    if (settings_.PageBreak) {
      if (!PassPage(0)) return false;
    } else {
      EmitBrowserPage(settings_, job_, composed_, column_, row_, page_, ieOut_, nnOut_);
    }
    ++page_;
    return true;
  }

  void FinishText() {
    const bool hasAfterword = !settings_.Afterword.Text.empty();
    if (settings_.PageBreak) {
      // The afterword page of the standard composer serves every browser: with an afterword the
      // last text page links on to it.
      if ((column_ != 0 || row_ != 0) && result_ == kWriterSuccess) {
        PassPage(hasAfterword ? 0 : 1);
      }
      return;
    }
    if (column_ != 0 || row_ != 0) {
      EmitBrowserPage(settings_, job_, composed_, column_, row_, page_, ieOut_, nnOut_);
    }
    if (result_ != kWriterSuccess) return;
    if (job_.WantIEFile && ieOut_ != nullptr) {
      if (hasAfterword) result_ = WriteAfterword(settings_, *ieOut_);
      WriteDocumentEnd(settings_, job_, dkIE, *ieOut_);
    }
    if (job_.WantNNFile && nnOut_ != nullptr) {
      if (hasAfterword) result_ = WriteAfterword(settings_, *nnOut_);
      WriteDocumentEnd(settings_, job_, dkNN, *nnOut_);
    }
  }

  // Page-split mode: the page goes to the page files; a page that fails is left as it is.
  bool PassPage(int last) {
    if (pages_ != nullptr) {
      result_ = pages_->PageDone(composed_, page_, last);
      if (result_ != kWriterSuccess) return false;
    }
    ResetBrowserPage(settings_, composed_, column_, row_);
    return true;
  }

  const TFormatSettings& settings_;
  const TConversionJob& job_;
  BrowserPage& composed_;
  InputStream& input_;
  OutputStream* const ieOut_;
  OutputStream* const nnOut_;
  BrowserPageSink* const pages_;

  int column_ = 0;
  int row_ = 0;
  int page_ = 1;
  WriterResult result_ = kWriterSuccess;
};

}  // namespace

void PrepareBrowserTexts(const TFormatSettings& settings, const TConversionJob& job,
                         BrowserTexts& texts) {
  texts.spacerBreaks.Clear();
  for (int row = 0; row <= settings.CharsPerLine; ++row) texts.spacerBreaks.Append(kBreak);
  texts.spacerBreaks.Append(kLineFeed);
  if (!job.WantNNFile) return;
  texts.nnLayerHead.Clear();
  texts.nnTextLayerOpening.Clear();
  texts.nnRubyLayerOpening.Clear();
  if (settings.PageBreak) {
    // The layers of an NN page file: full-height tables whose text blocks carry the body font.
    // Each layer's opening: its table, its text block, the body font, the preformatted block.
    const auto open = [&settings](FixedText<256>& opening, std::string_view table,
                                  std::string_view block) {
      opening.Append(table);
      opening.Append(block);
      AppendBodyFontTag(settings.BodyFont, opening);
      opening.Append(kPagedNNPreOpen);
    };
    open(texts.nnTextLayerOpening,
         "<layer Z-INDEX=\"1\"><table width=\"100%\" height=\"100%\" class=\"tl0\">"
         "<tr><td valign=\"middle\">\n",
         kDivTx16);
    open(texts.nnRubyLayerOpening,
         "<ilayer LEFT=\"0\" TOP=\"7\" Z-INDEX=\"2\"><table width=\"100%\" height=\"100%\" "
         "class=\"tl1\"><tr><td valign=\"middle\">\n",
         kDivRub6);
    return;
  }
  texts.nnLayerHead.Append(kTextLayerStart);
  texts.nnLayerHead.Append(kLayerTableStart);
  texts.nnLayerHead.Append(kDivTx16);
  texts.nnTextLayerOpening.Append(texts.nnLayerHead.view());
  texts.nnTextLayerOpening.Append(kNNPreOpen);
  texts.nnRubyLayerOpening.Append(kRubyLayerStart);
  texts.nnRubyLayerOpening.Append(kLayerTableStart);
  texts.nnRubyLayerOpening.Append(kDivRub6);
  texts.nnRubyLayerOpening.Append(kNNPreOpen);
}

WriterResult ComposeBrowserStreams(const TFormatSettings& settings, TConversionJob& job,
                                   InputStream& input, OutputStream* ieOut, std::string_view ieName,
                                   OutputStream* nnOut, std::string_view nnName,
                                   BrowserPageSink* pages) {
  // Made once for the whole text: every page is laid out in it again.
  const auto composed = std::make_unique<BrowserPage>();
  PrepareBrowserTexts(settings, job, composed->texts);
  if (settings.PageBreak) {
    // Page-split mode writes page files of its own and no whole document.
    return BrowserComposer(settings, job, *composed, input, nullptr, nullptr, pages).Run();
  }
  const std::string_view nnTextLayerOpening = composed->texts.nnTextLayerOpening.view();
  if (job.WantIEFile && ieOut != nullptr) {
    StartBrowserDocument(settings, job, dkIE, *ieOut, ieName, nnTextLayerOpening);
  }
  if (job.WantNNFile && nnOut != nullptr) {
    StartBrowserDocument(settings, job, dkNN, *nnOut, nnName, nnTextLayerOpening);
  }
  return BrowserComposer(settings, job, *composed, input, ieOut, nnOut, nullptr).Run();
}

WriterResult ComposeBrowserFiles(const TFormatSettings& settings, TConversionJob& job,
                                 MessageSink& messages, const TextInput& inputName,
                                 std::string_view ieName, std::string_view nnName,
                                 BrowserPageSink* pages) {
  InputStream input;
  if (const WriterResult opened = OpenWriterInput(input, inputName, job);
      opened != kWriterSuccess) {
    return opened;
  }
  // Page-split mode writes no whole IE or NN file: the pages get versions of their own.
  const bool wholeIE = job.WantIEFile && !settings.PageBreak;
  const bool wholeNN = job.WantNNFile && !settings.PageBreak;
  OutputStream ieOut, nnOut;
  if (wholeIE && OpenWriterOutput(ieOut, ieName, job) != kWriterSuccess) return kOutputCannotOpen;
  if (wholeNN && OpenWriterOutput(nnOut, nnName, job) != kWriterSuccess) {
    // The IE file, made first, keeps the document start it holds at this point.
    // The IE document start reads none of the NN texts.
    if (wholeIE) StartBrowserDocument(settings, job, dkIE, ieOut, ieName, {});
    return kOutputCannotOpen;
  }
  WriterResult result = ComposeBrowserStreams(settings, job, input, wholeIE ? &ieOut : nullptr,
                                              ieName, wholeNN ? &nnOut : nullptr, nnName, pages);
  input.Close();
  // When both fail, the IE name is the one reported.
  if (wholeIE) result = CloseWriterOutputAfter(result, ieOut, ieName, job);
  if (wholeNN) result = CloseWriterOutputAfter(result, nnOut, nnName, job);
  if (result == kWriterSuccess) {
    messages.ShowMessage(messages::kBrowserFilesDone, MessageKind::kCompletion);
  }
  return result;
}

}  // namespace zelvane
