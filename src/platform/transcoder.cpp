/*
 * Wraps one iconv handle. The constructor opens it, Convert runs a single iconv call over as much
 * input as fits and maps errno to a TranscodeStop, and Finish flushes what the conversion holds
 * back and then resets it. A handle that failed to open stays null: Convert then reports kInvalid
 * with nothing read, and Finish does nothing.
 */
#include "platform/transcoder.h"

#include <iconv.h>

#include <cerrno>

namespace zelvane {
namespace {

iconv_t Handle(void* handle) {
  return static_cast<iconv_t>(handle);
}

TranscodeStop StopFor(int error) {
  switch (error) {
    case EILSEQ: return TranscodeStop::kInvalid;
    case EINVAL: return TranscodeStop::kIncomplete;
    case E2BIG: return TranscodeStop::kOutputFull;
    default: return TranscodeStop::kInvalid;
  }
}

}  // namespace

Transcoder::Transcoder(const char* from, const char* to) {
  // iconv_open takes the target encoding first, hence to before from.
  const iconv_t handle = iconv_open(to, from);
  if (handle != reinterpret_cast<iconv_t>(-1)) handle_ = handle;
}

Transcoder::~Transcoder() {
  if (handle_ != nullptr) iconv_close(Handle(handle_));
}

TranscodeStep Transcoder::Convert(std::string_view input, char* output, std::size_t capacity) {
  TranscodeStep step;
  if (handle_ == nullptr) {
    step.stop = TranscodeStop::kInvalid;
    return step;
  }
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output;
  std::size_t outLeft = capacity;
  const std::size_t result = iconv(Handle(handle_), &in, &inLeft, &out, &outLeft);
  step.read = input.size() - inLeft;
  step.written = capacity - outLeft;
  // read and written still count the progress made up to the stop, so a caller knows where the
  // character that stopped the conversion starts.
  if (result == static_cast<std::size_t>(-1)) step.stop = StopFor(errno);
  return step;
}

TranscodeStep Transcoder::Finish(char* output, std::size_t capacity) {
  TranscodeStep step;
  if (handle_ == nullptr) return step;
  char* out = output;
  std::size_t outLeft = capacity;
  const std::size_t result = iconv(Handle(handle_), nullptr, nullptr, &out, &outLeft);
  step.written = capacity - outLeft;
  if (result == static_cast<std::size_t>(-1)) {
    step.stop = StopFor(errno);
    iconv(Handle(handle_), nullptr, nullptr, nullptr, nullptr);  // reset even when it failed
  }
  return step;
}

}  // namespace zelvane
