#include "convert/conversion.h"

namespace zelvane {

InputReport DetectConversionInput(std::string_view, const ConversionExtras&) {
  InputReport report;
  report.encoding = "Shift-JIS";
  report.notation = "Zelvane";
  return report;
}

ConversionResult ConvertWithExtras(const TFormatSettings& settings, TConversionJob& job,
                                   const ConversionExtras&, MessageSink& messages,
                                   InputReport& report) {
  report = DetectConversionInput(job.InputPath.view(), {});
  return RunConversion(settings, job, messages);
}

}  // namespace zelvane
