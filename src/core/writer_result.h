#pragma once
// The result every composer and writer returns; the driver turns it into a message.

#include <string_view>

#include "core/conversion_job.h"
#include "platform/streams.h"

namespace zelvane {

enum WriterResult : int {
  kWriterSuccess = 0,
  kAfterwordNotWritten = -1,  // afterword file missing or empty: the document is complete otherwise
  kInputCannotOpen = 1,
  kInputEmpty = 2,
  kOutputCannotOpen = 3,
};

// Opens a writer's input as text and checks that it holds something: kWriterSuccess (the stream
// is at its first byte), or kInputCannotOpen / kInputEmpty with the name in job.FailedName.
int OpenWriterInput(InputStream& input, std::string_view name, TConversionJob& job);

}  // namespace zelvane
