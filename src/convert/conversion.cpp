#include "convert/conversion.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "convert/side_work.h"
#include "convert/text_likeness.h"
#include "core/messages_text.h"
#include "input/book_header.h"
#include "input/notation_check.h"
#include "input/shift_jis_check.h"
#include "modern/epub/epub_book.h"
#include "modern/epub/epub_xhtml.h"
#include "modern/html/modern_edition.h"
#include "platform/files.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

ImportOptions OptionsOf(const ConversionExtras& extras) {
  return {extras.encoding, extras.notation};
}

void AddWarnings(const ImportWarnings& warnings, bool withColumn, InputReport& report) {
  for (const ImportWarning& warning : warnings.kept()) {
    std::string line = std::to_string(warning.at.line);
    if (withColumn) line += ":" + std::to_string(warning.at.column);
    report.warnings.push_back(line + ": " + warning.message);
  }
  report.moreWarnings += warnings.more();
  for (std::size_t kind = 0; kind < kWarningKinds; ++kind) {
    report.moreOfKind[kind] += warnings.more(static_cast<WarningKind>(kind));
  }
}

// The warnings of the images the modern edition and the book could not show: both read the same
// images, so a warning both give is told once.
ImportWarnings ImageWarnings(const ModernEditionWriter* modern, const EpubBookWriter* book) {
  ImportWarnings warnings;
  std::vector<ImportWarning> told;
  for (const ImportWarnings* each :
       {modern ? &modern->ImageWarnings() : nullptr, book ? &book->ImageWarnings() : nullptr}) {
    if (each == nullptr) continue;
    for (const ImportWarning& warning : each->kept()) {
      bool again = false;
      for (const ImportWarning& before : told) {
        again = again || (before.at == warning.at && before.message == warning.message);
      }
      if (again) continue;
      told.push_back(warning);
      warnings.Add(warning.at, [&] { return warning.message; });
    }
  }
  warnings.SortByPlace();
  return warnings;
}

void Describe(const InputDetection& detected, InputReport& report) {
  report.encoding = EncodingName(detected.encoding);
  report.notation = NotationName(detected.notation);
}

// Passes messages on and remembers whether any said something failed.
class FailureNoting final : public MessageSink {
 public:
  explicit FailureNoting(MessageSink& messages) : messages_(messages) {}
  void ShowMessage(std::string_view text, MessageKind kind) override {
    if (kind == MessageKind::kFailure) failed = true;
    messages_.ShowMessage(text, kind);
  }
  void ShowFailure(std::string_view text, const Failure& failure) override {
    failed = true;
    messages_.ShowFailure(text, failure);
  }
  bool failed = false;

 private:
  MessageSink& messages_;
};

// Hands on the check of the input's Shift-JIS bytes before the first message that passes: that
// message waits until the text is read, unless it comes before the reading starts.
class CheckFirst final : public MessageSink {
 public:
  CheckFirst(MessageSink& messages, const ConversionExtras& extras)
      : messages_(messages), extras_(extras) {}
  void ShowMessage(std::string_view text, MessageKind kind) override {
    HandOn();
    messages_.ShowMessage(text, kind);
  }
  void ShowFailure(std::string_view text, const Failure& failure) override {
    HandOn();
    messages_.ShowFailure(text, failure);
  }
  // The reading thread: the check is fed from here on, and is whole once Read says so.
  ShiftJisCheck* Reading(bool shiftJis) {
    const std::lock_guard lock(mutex_);
    state_ = shiftJis && extras_.shiftJisChecked ? State::kReading : State::kUnchecked;
    return state_ == State::kReading ? &check_ : nullptr;
  }
  // The check the reading feeds, when it is wanted, for a thread that feeds it instead of the
  // reading thread (which still says when the reading starts, and the feeder when it is whole).
  ShiftJisCheck* Wanted(bool shiftJis) {
    return shiftJis && extras_.shiftJisChecked ? &check_ : nullptr;
  }
  void Read() {
    {
      const std::lock_guard lock(mutex_);
      if (state_ == State::kReading) state_ = State::kChecked;
    }
    read_.notify_all();
  }
  void HandOn() {
    std::unique_lock lock(mutex_);
    read_.wait(lock, [this] { return state_ != State::kReading; });
    if (state_ != State::kChecked) return;
    state_ = State::kHandedOn;
    lock.unlock();
    extras_.shiftJisChecked(check_);
  }

 private:
  enum class State { kUnchecked, kReading, kChecked, kHandedOn };
  MessageSink& messages_;
  const ConversionExtras& extras_;
  std::mutex mutex_;
  std::condition_variable read_;
  State state_ = State::kUnchecked;
  ShiftJisCheck check_;
};

// The classic text's bytes as a stream reads them, each also fed once and in order to a check
// of the input's Shift-JIS bytes (none: nothing is fed). Where the classic text is the input as
// read, the check runs on the notation check's thread instead of the reading thread's.
class FeedingSource final : public ByteSource {
 public:
  FeedingSource(ByteSource& source, ShiftJisCheck* check) : source_(source), check_(check) {}
  std::string_view BytesFrom(std::uint64_t offset, std::uint64_t keepFrom) override {
    // A stream reads on from where it was: the gap is there only should one skip ahead.
    while (check_ != nullptr && fed_ < offset) {
      const std::string_view gap = source_.BytesFrom(fed_, fed_);
      if (gap.empty()) break;
      Feed(gap.substr(
          0, static_cast<std::size_t>(std::min<std::uint64_t>(gap.size(), offset - fed_))));
    }
    const std::string_view bytes = source_.BytesFrom(offset, keepFrom);
    if (check_ != nullptr && offset <= fed_ && fed_ < offset + bytes.size()) {
      Feed(bytes.substr(static_cast<std::size_t>(fed_ - offset)));
    }
    return bytes;
  }
  void Done() override { source_.Done(); }
  // The bytes no stream asked for (after the 0x1A that ends a text stream) are fed too.
  void FeedRest() {
    while (check_ != nullptr) {
      const std::string_view rest = source_.BytesFrom(fed_, fed_);
      if (rest.empty()) break;
      Feed(rest);
    }
  }

 private:
  void Feed(std::string_view bytes) {
    check_->Feed(bytes);
    fed_ += bytes.size();
  }

  ByteSource& source_;
  ShiftJisCheck* check_;
  std::uint64_t fed_ = 0;
};

void CheckNotationOf(std::string_view sjisPath, InputReport& report) {
  InputStream sjis;
  if (!sjis.Open(sjisPath, StreamMode::kText)) return;
  AddWarnings(CheckNotation(sjis), false, report);
}

// What the book takes from the text and the options beside its events: the title given or set
// wins, then the one the text's header names, then the file's name (said in the report).
EpubSource BookSource(const TFormatSettings& settings, const TConversionJob& job,
                      const ConversionExtras& extras, const std::optional<BookHeader>& header) {
  EpubSource source = EpubSourceOf(settings, job, job.InputPath.view(), header);
  if (!extras.author.empty()) {
    // As typed, it may hold bytes that are no UTF-8 or control characters: not in a page.
    const std::string author = XmlCharacters(extras.author);
    // Another author than the header's: the header's lines stay in the text.
    if (author != source.author) source.headerLines = 0;
    source.author = author;
  }
  source.cover = extras.cover;
  source.bodyFontChosen = extras.bodyFontChosen;
  return source;
}

// The same for the modern edition's title block.
ModernEditionOptions ModernOptions(const EpubSource& book) {
  ModernEditionOptions options;
  options.title = book.title;
  options.subtitle = book.subtitle;
  options.author = book.author;
  options.translator = book.translator;
  options.bodyFontChosen = book.bodyFontChosen;
  return options;
}

}  // namespace

WriterResult ImportFile(std::string_view sjisInput, std::string_view sjisOutput,
                        const ConversionExtras& extras, TConversionJob& job, InputReport& report) {
  report = {};
  InputStream raw;
  if (!raw.Open(sjisInput, StreamMode::kRaw)) {
    RecordFailure(job, FailedOperation::kOpenToRead, sjisInput, raw.LastError());
    return kInputCannotOpen;
  }
  OutputStream sjis;
  if (OpenWriterOutput(sjis, sjisOutput, job) != kWriterSuccess) return kOutputCannotOpen;
  const ImportResult imported = ImportText(raw, sjis, OptionsOf(extras));
  Describe(imported.detected, report);
  AddWarnings(imported.warnings, true, report);
  if (CloseWriterOutput(sjis, sjisOutput, job) != kWriterSuccess) return kOutputCannotOpen;
  CheckNotationOf(sjisOutput, report);
  return kWriterSuccess;
}

InputReport DetectConversionInput(std::string_view sjisInputPath, const ConversionExtras& extras) {
  InputReport report;
  InputDetection detected;
  InputStream raw;
  if (raw.Open(sjisInputPath, StreamMode::kRaw)) detected = DetectInput(raw, OptionsOf(extras));
  Describe(detected, report);
  return report;
}

ConversionResult ConvertWithExtras(const TFormatSettings& settings, TConversionJob& job,
                                   const ConversionExtras& extras, MessageSink& messages,
                                   InputReport& report) {
  report = {};
  const ImportOptions options = OptionsOf(extras);
  job.WantModernFile = extras.modern ? 1 : 0;
  job.ModernPath = extras.modern ? ModernEditionName(job) : PathText{};
  job.ModernImagesCopied = 0;
  CheckFirst checked(messages, extras);
  FailureNoting noted(checked);

  InputStream raw;
  const OpenedText text = OpenTextToRead(job.InputPath.view(), options, raw);
  Describe(text.detected, report);
  // An input that cannot be opened is left to the writers, which say so as they always have.
  if (!text.opened) return RunConversion(settings, job, noted, {}, {});
  // The start detection read costs nothing to read again; the refusal comes before any file is
  // written.
  if (!text.empty && !(extras.force && extras.encoding != EncodingChoice::kAuto)) {
    std::string sample(kDetectionSample, '\0');
    sample.resize(raw.ReadBlock(sample.data(), sample.size()));
    raw.Seek(0);
    const FailedOperation refusal =
        JudgeText(sample, text.detected, sample.size() < kDetectionSample);
    if (refusal != FailedOperation::kNone) {
      std::string message(messages::kInputCannotOpen);
      message.append(job.InputPath.view());
      noted.ShowFailure(message, {refusal, std::string(job.InputPath.view()), 0});
      return kConversionRan;
    }
  }

  // The modern editions are sinks of the same reading and write beside the classic ones, each
  // with a job of its own. An empty text gets none: the classic editions say it is empty.
  const auto modernJob = std::make_unique<TConversionJob>(job);
  const auto bookJob = std::make_unique<TConversionJob>(job);
  const auto koboJob = std::make_unique<TConversionJob>(job);
  const PathText bookName = EpubBookName(job);
  const PathText koboName = KoboBookName(job);
  std::optional<ModernEditionWriter> modern;
  std::optional<EpubBookWriter> book;
  std::optional<EpubBookWriter> kobo;
  std::optional<AfterHeader> modernText;
  std::size_t headerLines = 0;
  if ((extras.modern || extras.epub || extras.koboBook) && !text.empty) {
    const std::optional<BookHeader> header = ReadBookHeader(raw, text.detected);
    report.titleFromFileName = TitledAfterFile(settings, job, header);
    EpubSource source = BookSource(settings, job, extras, header);
    headerLines = source.headerLines;
    if (extras.modern) {
      modern.emplace(settings, *modernJob, job.ModernPath.view(), ModernOptions(source));
    }
    if (extras.epub) book.emplace(settings, *bookJob, bookName.view(), source);
    source.kobo = true;
    if (extras.koboBook) kobo.emplace(settings, *koboJob, koboName.view(), source);
  }
  // A Shift-JIS text in Zelvane's notation is its own classic text, byte for byte: its bytes are
  // checked beside the reading, by the notation check's thread.
  const bool shiftJis = text.detected.encoding == TextEncoding::kShiftJis;
  const bool checkedBeside = shiftJis && text.detected.notation == TextNotation::kZelvane;
  WriterResult modernResult = kWriterSuccess;
  WriterResult bookResult = kWriterSuccess;
  WriterResult koboResult = kWriterSuccess;
  ImportResult read;
  ImportWarnings notation;
  const ConversionResult result = RunConversion(
      settings, job, noted,
      [&](OutputStream& classic, ReadingPass pass) {
        raw.Seek(0);
        TextReaders readers;
        readers.classic = &classic;
        readers.classicAsRead = true;
        readers.allWarnings = extras.allWarnings;
        if (pass == ReadingPass::kClassicAgain) {
          ReadText(raw, text.detected, readers);
          return;
        }
        EventsToEach events;
        if (modern && (modernResult = modern->Start()) == kWriterSuccess) {
          // Its title block shows the header: the text goes on after it.
          if (headerLines != 0) {
            events.Add(modernText.emplace(modern->Text(), headerLines));
          } else {
            events.Add(modern->Text());
          }
        }
        if (book && (bookResult = book->Start()) == kWriterSuccess) events.Add(book->Text());
        if (kobo && (koboResult = kobo->Start()) == kWriterSuccess) events.Add(kobo->Text());
        if (!events.empty()) readers.events = &events;
        if (ShiftJisCheck* check = checked.Reading(shiftJis); check && !checkedBeside) {
          readers.rawBytes = [check](std::string_view bytes) { check->Feed(bytes); };
        }
        read = ReadText(raw, text.detected, readers);
        if (!checkedBeside) checked.Read();
        if (modern && modernResult == kWriterSuccess) modernResult = modern->Finish();
        if (book && bookResult == kWriterSuccess) bookResult = book->Finish();
        if (kobo && koboResult == kWriterSuccess) koboResult = kobo->Finish();
      },
      [&](ByteSource& classic) {
        FeedingSource bytes(classic, checkedBeside ? checked.Wanted(shiftJis) : nullptr);
        InputStream stream;
        stream.OpenSource(bytes, StreamMode::kText);
        notation = CheckNotation(stream, extras.allWarnings);
        bytes.FeedRest();
        stream.Close();
        if (checkedBeside) checked.Read();
      });
  checked.HandOn();
  AddWarnings(read.warnings, true, report);
  AddWarnings(ImageWarnings(modern ? &*modern : nullptr, book ? &*book : nullptr), true, report);
  AddWarnings(notation, false, report);
  job.ModernImagesCopied = modernJob->ModernImagesCopied;
  // A book that was not written took no title.
  if (result != kConversionRan || noted.failed) report.titleFromFileName = false;

  // After a failure (an input that cannot be read, a full disk) the run stops as it always has.
  if (result == kConversionRan && !noted.failed && modern) {
    if (modernResult == kWriterSuccess) {
      messages.ShowMessage(messages::kModernFileDone, MessageKind::kCompletion);
    } else {
      ReportWriterResult(modernResult, *modernJob, noted);
    }
  }
  const struct {
    bool wanted;
    WriterResult result;
    const TConversionJob& job;
    std::string_view done;
  } books[] = {{book.has_value(), bookResult, *bookJob, messages::kBookFileDone},
               {kobo.has_value(), koboResult, *koboJob, messages::kKoboBookFileDone}};
  for (const auto& each : books) {
    if (result != kConversionRan || noted.failed || !each.wanted) continue;
    if (each.result == kWriterSuccess) {
      messages.ShowMessage(each.done, MessageKind::kCompletion);
    } else {
      ReportWriterResult(each.result, each.job, noted);
    }
  }
  return result;
}

}  // namespace zelvane
