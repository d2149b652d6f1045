#pragma once
// The result every composer and writer returns, and the one way writers open their input and
// open and close their outputs, so that a failure always names its file in FailedName.

#include <string>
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
  // A page sink has every page it wants (a preview): the composing ends at once, the document is
  // left unfinished and nothing is reported. Only a sink returns it.
  kComposingStopped = 4,
};

// The text a classic writer reads: the file name, or the reading of the text that every writer
// of a conversion shares (name then only names the input in messages).
struct TextInput {
  TextInput(std::string_view file) : name(file) {}
  TextInput(const char* file) : name(file) {}
  TextInput(const std::string& file) : name(file) {}
  TextInput(std::string_view input, ByteSource& reading) : name(input), shared(&reading) {}
  std::string_view name;
  ByteSource* shared = nullptr;
};

// Opens a writer's input as text and checks that it holds something: kWriterSuccess (the stream
// is at its first byte), or kInputCannotOpen / kInputEmpty with the name in job.FailedName.
WriterResult OpenWriterInput(InputStream& input, const TextInput& text, TConversionJob& job);

// Opens a writer's output file: kWriterSuccess, or kOutputCannotOpen with job.FailedName = name.
WriterResult OpenWriterOutput(OutputStream& out, std::string_view name, TConversionJob& job,
                              StreamMode mode = StreamMode::kText);

// Closes it: kWriterSuccess, or kOutputCannotOpen with job.FailedName = name when a write failed
// (a full disk leaves a broken file, which is no success).
WriterResult CloseWriterOutput(OutputStream& out, std::string_view name, TConversionJob& job);

// Closes it after a writer returned result: result, unless the close failed where nothing had
// failed before. The first failure keeps its name: on a full disk every later file fails too.
WriterResult CloseWriterOutputAfter(WriterResult result, OutputStream& out, std::string_view name,
                                    TConversionJob& job);

// The frame of a writer with one input and one output: opens both, runs
// write(InputStream&, OutputStream&) -> WriterResult, closes both. Returns what write returned, or
// the result of the open or close that failed (with its name in job.FailedName).
template <typename Write>
WriterResult WriteFileFromInput(TConversionJob& job, const TextInput& text,
                                std::string_view outputName, Write write) {
  InputStream input;
  if (const WriterResult opened = OpenWriterInput(input, text, job); opened != kWriterSuccess) {
    return opened;
  }
  OutputStream out;
  if (const WriterResult opened = OpenWriterOutput(out, outputName, job);
      opened != kWriterSuccess) {
    return opened;
  }
  const WriterResult result = write(input, out);
  input.Close();
  return CloseWriterOutputAfter(result, out, outputName, job);
}

}  // namespace zelvane
