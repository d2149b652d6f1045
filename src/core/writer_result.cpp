#include "core/writer_result.h"

namespace zelvane {

WriterResult OpenWriterInput(InputStream& input, const TextInput& text, TConversionJob& job) {
  const std::string_view name = text.name;
  if (text.shared != nullptr) {
    input.OpenSource(*text.shared, StreamMode::kText);
  } else if (!input.Open(name, StreamMode::kText)) {
    RecordFailure(job, FailedOperation::kOpenToRead, name, input.LastError());
    return kInputCannotOpen;
  }
  const int first = input.Read();
  if (first == kEndOfInput) {
    input.Close();
    AssignFailedName(job, name);
    return kInputEmpty;
  }
  input.PushBack(first);
  return kWriterSuccess;
}

WriterResult OpenWriterOutput(OutputStream& out, std::string_view name, TConversionJob& job,
                              StreamMode mode) {
  if (out.Open(name, mode)) return kWriterSuccess;
  RecordFailure(job, FailedOperation::kCreate, name, out.LastError());
  return kOutputCannotOpen;
}

WriterResult CloseWriterOutput(OutputStream& out, std::string_view name, TConversionJob& job) {
  if (out.Close()) return kWriterSuccess;
  RecordFailure(job, FailedOperation::kWrite, name, out.LastError());
  return kOutputCannotOpen;
}

WriterResult CloseWriterOutputAfter(WriterResult result, OutputStream& out, std::string_view name,
                                    TConversionJob& job) {
  const bool named =
      result == kInputCannotOpen || result == kInputEmpty || result == kOutputCannotOpen;
  if (out.Close() || named) return result;
  RecordFailure(job, FailedOperation::kWrite, name, out.LastError());
  return kOutputCannotOpen;
}

}  // namespace zelvane
