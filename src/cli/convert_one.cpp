#include "cli/convert_one.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "convert/driver.h"
#include "convert/side_work.h"
#include "core/conversion_job.h"
#include "core/editions.h"
#include "core/messages_text.h"
#include "platform/encoding.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/translation.h"

namespace zelvane {
std::string ReportInput(const InputReport& report, const ConversionExtras& extras,
                        const std::string& input) {
  std::string lines;
  // What the design reads needs no word; anything else the detection chose is said, with the
  // options that would read the text as the design does.
  const bool pickedEncoding = extras.encoding == EncodingChoice::kAuto &&
                              !report.encoding.empty() &&
                              report.encoding != EncodingName(TextEncoding::kShiftJis);
  const bool pickedNotation = extras.notation == NotationChoice::kAuto &&
                              !report.notation.empty() &&
                              report.notation != NotationName(TextNotation::kZelvane);
  const std::string options = std::string(pickedEncoding ? "--encoding shift-jis" : "") +
                              (pickedEncoding && pickedNotation ? " " : "") +
                              (pickedNotation ? "--notation zelvane" : "");
  const std::string notation = pickedNotation ? Tr(report.notation.c_str()) : "";
  if (pickedEncoding && pickedNotation) {
    lines += "note: " +
             Tr("{}: read as {} in {}'s notation ({} to read it otherwise)",
                {input, report.encoding, notation, options}) +
             "\n";
  } else if (pickedEncoding) {
    lines += "note: " +
             Tr("{}: read as {} ({} to read it otherwise)", {input, report.encoding, options}) +
             "\n";
  } else if (pickedNotation) {
    lines += "note: " +
             Tr("{}: read in {}'s notation ({} to read it otherwise)", {input, notation, options}) +
             "\n";
  }
  if (report.titleFromFileName) {
    lines += "note: " +
             Tr("{}: the text names no title; the book takes the file's name (--title to give one)",
                {input}) +
             "\n";
  }
  for (const std::string& warning : report.warnings) {
    lines += "warning: " + input + ":" + warning + "\n";
  }
  // Of a kind a text holds many of, the first few places and then their count.
  static constexpr const char* kMoreOfKind[kWarningKinds] = {
      N_("{}: {} more warnings (--warnings=all lists them)"),
      N_("{}: {} more readings too long for the classic editions; they show them as text "
         "(--warnings=all lists them)")};
  for (std::size_t kind = 0; kind < kWarningKinds; ++kind) {
    if (report.moreOfKind[kind] == 0) continue;
    lines += "warning: " + Tr(kMoreOfKind[kind], {input, std::to_string(report.moreOfKind[kind])}) +
             "\n";
  }
  return lines;
}

std::optional<std::string> BoxText(const std::string& utf8, std::size_t limit,
                                   std::string_view what, std::string& error) {
  auto sjis = Utf8ToSjis(utf8);
  if (!sjis) {
    error = Tr("{} cannot be written in Shift-JIS: {}", {what, utf8});
    return std::nullopt;
  }
  if (sjis->size() > limit) {
    error = Tr("{} is {} Shift-JIS bytes; at most {} are allowed: {}",
               {what, std::to_string(sjis->size()), std::to_string(limit), utf8});
    return std::nullopt;
  }
  return sjis;
}

ConversionOutcome ConvertOneInput(const ConversionOrder& order, const ConversionContext& context,
                                  ConversionMessages& messages) {
  ConversionOutcome outcome;
  auto job = std::make_unique<TConversionJob>();
  std::memset(job.get(), 0, sizeof *job);
  job->ToolFolder.Assign(context.toolFolder);

  ConversionRequest request;
  request.InputText = order.input;
  request.OutputText = order.output;
  request.TitleText = order.title;
  request.WantIE = order.ie;
  request.WantNN = order.nn;
  request.OperaNoRuby = order.operaNoRuby;
  request.WantHorizontal = order.horizontal;
  if (!PrepareJob(*job, messages, request, context.workingDirectory)) {
    outcome.failed = true;
    return outcome;
  }
  // A folder named without extension would otherwise be reported as a missing NAME.txt.
  if (const std::string typed = ExpandFileName(order.input, context.workingDirectory);
      !FileExists(job->InputPath.view()) && IsDirectory(typed)) {
    std::string message(messages::kInputCannotOpen);
    message.append(order.input);
    messages.ShowFailure(message, {FailedOperation::kOpenToRead, order.input, EISDIR});
    outcome.failed = true;
    return outcome;
  }
  // The output folder is made as a batch's is; a failure names the folder that stood in the way.
  int error = 0;
  if (std::string folder; !MakeDirectories(job->OutputFolder.view(), &error, &folder)) {
    std::string message(messages::kOutputCannotOpen);
    message.append(folder);
    messages.ShowFailure(message, {FailedOperation::kCreate, folder, error});
    outcome.failed = true;
    return outcome;
  }
  const std::string input(job->InputPath.view());
  const std::string shownInput = SjisToUtf8Lossy(input);
  outcome.inputBytes = RegularFileSize(input).value_or(0);
  // The warnings about odd bytes are for an input read as the Shift-JIS it is; they come before
  // the conversion's messages.
  ConversionExtras extras = order.extras;
  extras.shiftJisChecked = [&](const ShiftJisCheck& check) {
    messages.Warn(check.Warning(shownInput));
  };
  InputReport report;
  ConvertWithExtras(context.settings, *job, extras, messages, report);
  messages.Warn(ReportInput(report, order.extras, shownInput));
  outcome.failed = messages.AnyFailure();
  if (outcome.failed) return outcome;

  for (std::string& name :
       WrittenFiles(context.settings, *job, order.extras.epub, order.extras.koboBook)) {
    outcome.written.push_back(std::move(name));
  }
  return outcome;
}

}  // namespace zelvane
