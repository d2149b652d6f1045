#include "convert/conversion.h"

#include <optional>

#include "convert/side_work.h"
#include "core/messages_text.h"
#include "input/notation_check.h"
#include "modern/epub/epub_book.h"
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

// Messages that name the temporary import name the input as the user gave it instead.
class InputNameMessages final : public MessageSink {
 public:
  InputNameMessages(MessageSink& messages, std::string_view temporary, std::string_view input)
      : messages_(messages), temporary_(temporary), input_(input) {}
  void ShowMessage(std::string_view text, MessageKind kind) override {
    std::string shown(text);
    if (const std::size_t at = shown.find(temporary_); at != std::string::npos) {
      shown.replace(at, temporary_.size(), input_);
    }
    messages_.ShowMessage(shown, kind);
  }
  void ShowFailure(std::string_view text, const Failure& failure) override {
    std::string shown(text);
    if (const std::size_t at = shown.find(temporary_); at != std::string::npos) {
      shown.replace(at, temporary_.size(), input_);
    }
    Failure named = failure;
    if (named.file == temporary_) named.file = input_;
    messages_.ShowFailure(shown, named);
  }

 private:
  MessageSink& messages_;
  std::string temporary_;
  std::string input_;
};

// The Shift-JIS text in Zelvane's notation of a text that is not, in a new temporary file; or
// nullopt with the file that could not be made or written in failedName.
std::optional<std::string> ImportToTemporaryFile(InputStream& raw, const ImportOptions& options,
                                                 InputReport& report, std::string& failedName) {
  std::optional<std::string> temporary = CreateTemporaryFile();
  if (!temporary) {
    failedName = TemporaryFolder();
    return std::nullopt;
  }
  OutputStream sjis;
  bool written = sjis.Open(*temporary, StreamMode::kText);
  if (written) {
    const ImportResult imported = ImportText(raw, sjis, options);
    AddWarnings(imported.warnings, true, report);
    written = sjis.Close();
  }
  if (!written) {
    failedName = *temporary;
    DeleteFile(*temporary);
    return std::nullopt;
  }
  return temporary;
}

void CheckNotationOf(std::string_view sjisPath, InputReport& report) {
  InputStream sjis;
  if (!sjis.Open(sjisPath, StreamMode::kText)) return;
  AddWarnings(CheckNotation(sjis), false, report);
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
  const PathText input = job.InputPath;
  job.WantModernFile = extras.modern ? 1 : 0;
  job.ModernPath = extras.modern ? ModernEditionName(job) : PathText{};

  InputDetection detected;
  std::optional<std::string> imported;
  {
    InputStream raw;
    // An input that cannot be opened is left to the writers, which say so as they always have.
    if (raw.Open(input.view(), StreamMode::kRaw)) {
      detected = DetectInput(raw, options);
      if (detected.encoding != TextEncoding::kShiftJis ||
          detected.notation != TextNotation::kZelvane) {
        raw.Seek(0);  // detection read the start
        std::string failedName;
        imported = ImportToTemporaryFile(raw, options, report, failedName);
        if (!imported) {
          // Nowhere to put the import (a full temporary folder): that file is the one named.
          std::string message(messages::kOutputCannotOpen);
          message.append(failedName);
          messages.ShowFailure(message, {FailedOperation::kNone, failedName, 0});
          return kConversionRan;
        }
      }
    }
  }
  Describe(detected, report);

  ConversionResult result;
  FailureNoting noted(messages);
  // The notation check reads the text on its own: it runs beside the conversion, its warnings
  // after the import's.
  const std::string checked(imported ? std::string_view(*imported) : input.view());
  InputReport notation;
  {
    SideWork check([&] { CheckNotationOf(checked, notation); });
    if (imported) {
      job.InputPath.Assign(*imported);
      InputNameMessages named(noted, *imported, input.view());
      result = RunConversion(settings, job, named);
      job.InputPath = input;
      if (job.FailedName.view() == *imported) job.FailedName = input;
    } else {
      result = RunConversion(settings, job, noted);
    }
  }
  if (imported) DeleteFile(*imported);
  report.warnings.insert(report.warnings.end(), notation.warnings.begin(), notation.warnings.end());
  report.moreWarnings += notation.moreWarnings;

  // After a failure (an input that cannot be read, a full disk) the run stops as it always has.
  if (result == kConversionRan && !noted.failed && extras.modern) {
    const WriterResult modern =
        WriteModernEditionOfFile(settings, job, input.view(), options, job.ModernPath.view());
    if (modern == kWriterSuccess) {
      messages.ShowMessage(messages::kModernFileDone, MessageKind::kCompletion);
    } else {
      ReportWriterResult(modern, job, noted);
    }
  }
  if (result == kConversionRan && !noted.failed && extras.epub) {
    const WriterResult book =
        WriteEpubBookOfFile(settings, job, input.view(), options, EpubBookName(job).view());
    if (book == kWriterSuccess) {
      messages.ShowMessage(messages::kBookFileDone, MessageKind::kCompletion);
    } else {
      ReportWriterResult(book, job, noted);
    }
  }
  return result;
}

}  // namespace zelvane
