#pragma once
// The result every composer and writer returns; the driver turns it into a message.

namespace zelvane {

enum WriterResult : int {
  kWriterSuccess = 0,
  kAfterwordNotWritten = -1,  // afterword file missing or empty: the document is complete otherwise
  kInputCannotOpen = 1,
  kInputEmpty = 2,
  kOutputCannotOpen = 3,
};

}  // namespace zelvane
