#include "cli/import_command.h"

#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/convert_one.h"
#include "cli/terminal_messages.h"
#include "cli/usage.h"
#include "convert/conversion.h"
#include "convert/front_end.h"
#include "core/conversion_job.h"
#include "core/messages_text.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace zelvane {

int RunImportCommand(const ImportCommandOptions& options) {
  std::string error;
  const auto input = BoxText(options.input, kNameBoxLimit, "INPUT", error);
  if (!input) return UsageError(error, "import");
  const auto output = BoxText(options.output, kNameBoxLimit, "OUTPUT", error);
  if (!output) return UsageError(error, "import");
  const auto workingDirectory = CurrentDirectory();
  if (!workingDirectory) {
    std::fprintf(stderr, "%s\n", SjisToUtf8Lossy(messages::kWorkingFolderNotShiftJis).c_str());
    return kExitFailure;
  }
  const std::string inputPath = ExpandFileName(*input, *workingDirectory);
  const std::string outputPath = ExpandFileName(*output, *workingDirectory);

  ConversionExtras extras;
  extras.encoding = options.encoding;
  extras.notation = options.notation;
  auto job = std::make_unique<TConversionJob>();
  InputReport report;
  const WriterResult result = ImportFile(inputPath, outputPath, extras, *job, report);
  TerminalMessages messages(/*quiet=*/true);
  messages.Warn(ReportInput(report, extras, options.input));
  ReportWriterResult(result, *job, messages);
  return messages.AnyFailure() ? kExitFailure : kExitSuccess;
}

}  // namespace zelvane
