#pragma once
// A failure as a value: what was being done, to which file, and the system's error code, so that
// a front end can say why in its own words without asking the disk again.
#include <cerrno>
#include <cstdint>
#include <string>

namespace zelvane {

// A fixed width: the job record holds one and is cleared with memset, which gives kNone.
enum class FailedOperation : std::int32_t {
  kNone,        // nothing known beyond the message itself (an empty input)
  kOpenToRead,  // opening a file to read
  kCreate,      // opening a file to write: creating or replacing it
  kWrite,       // writing, cutting or closing a file opened to write
  kReplace,     // renaming a finished file over the one it replaces
  // A name the conversion refuses before touching any file.
  kRefuseInputName,   // the input does not end in .txt
  kRefuseOutputName,  // the output does not end in .htm, .html, .shtm or .shtml
  kRefuseCharacter,   // a name holds a character no file name may hold
  // An input that does not look like text, refused before anything is written.
  kRefuseControlBytes,  // many control bytes (NUL and the like): binary data
  kRefuseUndecodable,   // many bytes invalid in the encoding found or given
};

// The error code a failure has when the system never saw the name: Shift-JIS could not be turned
// into the system's encoding. The system uses the same code for names it cannot store.
inline constexpr int kNameNotConvertible = EILSEQ;

struct Failure {
  FailedOperation operation = FailedOperation::kNone;
  std::string file;  // Shift-JIS, as the message names it; empty for a refusal without a name
  int error = 0;     // errno of the operation, 0 when there is none
};

}  // namespace zelvane
