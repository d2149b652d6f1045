#include "vertical/composer.h"

#include "core/messages_text.h"
#include "core/text_utils.h"
#include "core/writer_result.h"
#include "horizontal/afterword.h"
#include "vertical/document_body.h"
#include "vertical/document_head.h"
#include "vertical/glyph_table.h"
#include "vertical/page_emission.h"
#include "vertical/page_grid.h"
#include "vertical/ruby_skip.h"

namespace zelvane {
namespace {

// ｜: what the ":" and ")" of a ruby notation show.
constexpr int kRubyMark[2] = {0x81, 0x62};

// Limits of a ruby notation, in cells: base text before ":", and reading with its ":" mark.
constexpr int kMaxBaseCells = 10;
constexpr int kMaxRubyCells = 31;

enum RubyState { kOutsideRuby = 0, kInRubyBase = 1, kInRubyText = 2 };

void AssignName(PathText& field, std::string_view name) {
  field.Assign(name.substr(0, PathText::kCapacity));
}

bool IsNotationCharacter(int c) { return c == '(' || c == ':' || c == ')'; }

// Reads past the control bytes the loop would ignore anyway and gives back the first other byte
// (or end of input): only then does "more text follows" mean a visible page.
int PeekPastIgnoredBytes(InputStream& input) {
  for (;;) {
    const int c = input.Read();
    if (c == kEndOfInput) return c;
    if (c >= 0x20 || c == '\n' || c == '\f' || c == '\t') {
      input.PushBack(c);
      return c;
    }
  }
}

class StandardComposer {
 public:
  StandardComposer(const TFormatSettings& settings, TConversionJob& job, InputStream& input,
                   OutputStream& out)
      : settings_(settings),
        job_(job),
        input_(input),
        out_(out),
        linesPerPage_(settings.LinesPerPage),
        charsPerLine_(settings.CharsPerLine) {}

  int Run() {
    ResetPageGrid(job_, settings_);
    ReadText();
    FinishText();
    return result_;
  }

 private:
  // The reading loop; returns when the input ends or the composing must stop.
  void ReadText() {
    for (;;) {
      const int c = input_.Read();
      if (c == kEndOfInput) return;
      bool textEnds = false;
      if (c < 0x20) {
        if (c == '\n') {
          row_ = 0;
          ++column_;
          // A line feed that fills the last page makes no empty page after it.
          if (column_ >= linesPerPage_ && PeekPastIgnoredBytes(input_) != kEndOfInput) {
            if (!FinishPage()) return;
            column_ = 0;
          }
          continue;
        }
        if (c == '\f') {
          if (PeekPastIgnoredBytes(input_) == kEndOfInput) {
            // The end-of-text steps write this page, even when it is empty.
            column_ = linesPerPage_;
            row_ = charsPerLine_;
          } else {
            if (!FinishPage()) return;
            column_ = 0;
            row_ = 0;
          }
          continue;
        }
        if (c != '\t') continue;  // every other control byte is ignored
        SetCentred(kFullWidthSpace[0], kFullWidthSpace[1]);
      } else if (IsSingleByteCharacter(static_cast<unsigned char>(c))) {
        if (c == '(') {
          // Every "(" opens a notation afresh and is never shown.
          rubyState_ = kInRubyBase;
          baseCells_ = 0;
          rubyCells_ = 0;
          continue;
        }
        if (c == ':' && rubyState_ == kInRubyBase) {
          if (settings_.NoRubyPlain) {
            const SkipRubyOutcome outcome = SkipRubyText(input_, baseCells_);
            if (outcome == kRubySkipEndOfInput) return;
            // Skipped, or given up with the input back at the ":" to be read as text again.
            rubyState_ = kOutsideRuby;
            continue;
          }
          SetCentred(kRubyMark[0], kRubyMark[1]);
          rubyState_ = kInRubyText;
        } else if (c == ')' && rubyState_ == kInRubyText) {
          SetCentred(kRubyMark[0], kRubyMark[1]);
          rubyState_ = kOutsideRuby;
        } else {
          // Two single-byte characters share a cell; a notation character starts its own.
          int partner = input_.Read();
          if (partner == kEndOfInput ||
              !IsSingleByteCharacter(static_cast<unsigned char>(partner)) ||
              IsNotationCharacter(partner)) {
            input_.PushBack(partner);
            partner = ' ';
          }
          SetCentred(c, partner);
        }
      } else if (IsLeadByte(static_cast<unsigned char>(c))) {
        const int trail = input_.Read();
        if (trail == kEndOfInput) {
          // A lead byte without its trail byte leaves one blank cell, then the text ends.
          SetCentred(kFullWidthSpace[0], kFullWidthSpace[1]);
          textEnds = true;
        } else {
          wholeCell_ = LookupVerticalGlyph(c, trail, cell_, class_);
        }
      } else {
        // 0x80 and 0xFD..0xFF: one blank cell.
        SetCentred(kFullWidthSpace[0], kFullWidthSpace[1]);
      }
      if (!PlaceCell()) return;
      if (textEnds) return;
      CountRubyCell();
    }
  }

  void SetCentred(int first, int second) {
    cell_[0] = static_cast<unsigned char>(first);
    cell_[1] = static_cast<unsigned char>(second);
    wholeCell_ = 0;
  }

  // The line-break rules, the page check, then the pending cell into the grid.
  // False when the composing must stop.
  bool PlaceCell() {
    if (row_ == charsPerLine_ - 1 && class_ == kOpeningMark) {
      row_ = 0;
      ++column_;
    }
    // Only one closing mark may hang below a full column.
    if (row_ >= charsPerLine_ && !(row_ == charsPerLine_ && class_ == kClosingMark)) {
      row_ = 0;
      ++column_;
    }
    if (column_ >= linesPerPage_) {
      if (!FinishPage()) return false;
      column_ = 0;
      row_ = 0;
    }
    char* bytes = job_.PageGrid[row_] + (linesPerPage_ - 1 - column_) * kCellBytes;
    if (wholeCell_) {
      for (int i = 0; i < kCellBytes; ++i) bytes[i] = static_cast<char>(cell_[i]);
    } else {
      bytes[1] = static_cast<char>(cell_[0]);
      bytes[2] = static_cast<char>(cell_[1]);
    }
    ++row_;
    class_ = kNoBreakClass;
    wholeCell_ = 0;
    return true;
  }

  void CountRubyCell() {
    if (rubyState_ == kInRubyBase) {
      if (++baseCells_ > kMaxBaseCells) rubyState_ = kOutsideRuby;
    } else if (rubyState_ == kInRubyText) {
      if (++rubyCells_ > kMaxRubyCells) rubyState_ = kOutsideRuby;
    }
  }

  // The page-full steps. False when the composing must stop.
  bool FinishPage() {
    // Page-split mode writes the page file first (WritePageFile, page, last 0); a failure stores
    // its result and returns false, leaving this page to the end-of-text steps.
    EmitStandardPage(settings_, job_, out_, page_);
    ++page_;
    return true;
  }

  void FinishText() {
    if (column_ != 0 || row_ != 0) {
      // Page-split mode writes the last page file here (while result_ is 0).
      EmitStandardPage(settings_, job_, out_, page_);
    }
    if (result_ == kWriterSuccess && !settings_.Afterword.Text.empty()) {
      result_ = WriteAfterword(settings_, out_);
      // Page-split mode adds the afterword page (page + 1) here when that succeeded.
    }
    WriteDocumentEnd(settings_, job_, dkStandard, out_);
    job_.PageCount = page_;
  }

  const TFormatSettings& settings_;
  TConversionJob& job_;
  InputStream& input_;
  OutputStream& out_;
  const int linesPerPage_;
  const int charsPerLine_;

  int column_ = 0;
  int row_ = 0;
  int page_ = 1;
  int result_ = kWriterSuccess;
  int rubyState_ = kOutsideRuby;
  int baseCells_ = 0;
  int rubyCells_ = 0;
  int cell_[4] = {0x20, 0x20, 0x20, 0x20};
  int wholeCell_ = 0;
  int class_ = kNoBreakClass;
};

}  // namespace

int ComposeStandardStream(const TFormatSettings& settings, TConversionJob& job,
                          InputStream& input, OutputStream& out, std::string_view outputName) {
  job.RelativeBackgroundPath = settings.BackgroundImage;
  MakeRelativeLink(outputName, job.RelativeBackgroundPath);
  WriteDocumentStart(settings, job, dkStandard, out);
  return StandardComposer(settings, job, input, out).Run();
}

int ComposeStandard(const TFormatSettings& settings, TConversionJob& job, MessageSink& messages,
                    std::string_view inputName, std::string_view outputName) {
  InputStream input;
  if (!input.Open(inputName, StreamMode::kText)) {
    AssignName(job.FailedName, inputName);
    return kInputCannotOpen;
  }
  const int first = input.Read();
  if (first == kEndOfInput) {
    AssignName(job.FailedName, inputName);
    return kInputEmpty;
  }
  input.PushBack(first);
  OutputStream out;
  if (!out.Open(outputName, StreamMode::kText)) {
    AssignName(job.FailedName, outputName);
    return kOutputCannotOpen;
  }
  int result = ComposeStandardStream(settings, job, input, out, outputName);
  input.Close();
  // A write that failed (disk full) leaves a broken file: not a success.
  if (!out.Close()) {
    AssignName(job.FailedName, outputName);
    result = kOutputCannotOpen;
  }
  if (result == kWriterSuccess) {
    messages.ShowMessage(messages::kStandardFileDone, MessageKind::kCompletion);
  }
  return result;
}

}  // namespace zelvane
