#include "core/writer_result.h"

namespace zelvane {

int OpenWriterInput(InputStream& input, std::string_view name, TConversionJob& job) {
  if (!input.Open(name, StreamMode::kText)) {
    AssignFailedName(job, name);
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

}  // namespace zelvane
