#pragma once
// The conversion request: the names and flags of one conversion, every name derived from them,
// and the working areas the writers fill. One record, reused by every conversion.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/messages.h"

namespace zelvane {

using PathText = FixedText<300>;

// The file a writer failed on, with what failed and the system's error code. One field, so that
// whatever copies the name of a failure (from a copy of the job run on another core) copies all
// of it; a job cleared with memset holds no failure.
struct FailedFileText : PathText {
  FailedOperation operation;
  std::int32_t error;

  // The same failure under another name (the user's name for a temporary file).
  FailedFileText& operator=(const PathText& name) {
    static_cast<PathText&>(*this) = name;
    return *this;
  }
  void Clear() {
    PathText::Clear();
    operation = FailedOperation::kNone;
    error = 0;
  }
};

struct TConversionJob {
  PathText ToolFolder;  // with trailing "/"
  PathText SetupIniPath;
  std::int32_t WantIEFile;
  std::int32_t WantNNFile;
  std::int32_t OperaNoRuby;
  std::int32_t WantHorizontalFile;
  // The modern edition (base name + "m"), ModernPath = FormDerivedName(job, 'm'): written beside
  // the others, and the dispatch pages send browsers that set vertical writing themselves to it.
  std::int32_t WantModernFile;
  PathText ModernPath;
  // The modern edition copied images of the text into ModernImageFolderName (editions.h).
  std::int32_t ModernImagesCopied;
  PathText InputPath;
  PathText OutputPath;
  PathText OutputFolder;  // with trailing "/"
  PathText BaseName;
  FixedText<10> Extension;  // with its "."
  PathText HorizontalPath;
  FailedFileText FailedName;
  PathText EscapedTitle;
  std::int32_t NoTitlePage;
  std::int32_t PageCount;
  FixedText<256> RelativeBackgroundPath;
};

// What the main window's three edit boxes and four check boxes hold (Shift-JIS texts).
struct ConversionRequest {
  std::string_view InputText;
  std::string_view OutputText;
  std::string_view TitleText;
  int WantIE = 0;
  int WantNN = 0;
  int OperaNoRuby = 0;
  int WantHorizontal = 0;
};

// Checks the names, derives every output name and escapes the title into the job.
// On failure shows its message and returns false; no file is touched.
// workingDirectory: Shift-JIS, ending in "/"; relative output names are expanded against it.
// PrepareJob(job, msgs, {"memo", "out", ""}, "/home/u/") -> InputPath "memo.txt",
//   OutputPath "/home/u/out.htm", BaseName "out", Extension ".htm"
bool PrepareJob(TConversionJob& job, MessageSink& messages, const ConversionRequest& request,
                std::string_view workingDirectory);

// In place: "A".."Z" to lower case, and the text ends at its first space.
// Double-byte characters are left alone.
void LowerAndCutAtSpace(char* text);
// A copy of text, lowered and cut the same way: LoweredAndCut(".TXT x") == ".txt"
std::string LoweredAndCut(std::string_view text);
// In place: every single-byte character equal to from becomes to.
void ReplaceChar(char* text, char from, char to);

// Stores the failure of a writer: the operation, the file (cut to the field if need be) and the
// system's error code.
inline void RecordFailure(TConversionJob& job, FailedOperation operation, std::string_view name,
                          int error) {
  job.FailedName.Assign(name.substr(0, PathText::kCapacity));
  job.FailedName.operation = operation;
  job.FailedName.error = error;
}

// Stores the name of the file a writer failed on, when the system has nothing to add (an empty
// input).
inline void AssignFailedName(TConversionJob& job, std::string_view name) {
  RecordFailure(job, FailedOperation::kNone, name, 0);
}

// The failure the job holds, as a value for a message.
inline Failure FailureOf(const TConversionJob& job) {
  return {job.FailedName.operation, std::string(job.FailedName.view()), job.FailedName.error};
}

// The standard, IE and NN file names: folder + base + suffix + extension.
// FormDerivedName(job, 's') == "/out/novels.htm"
PathText FormDerivedName(const TConversionJob& job, char suffix);
// The name without its folder.
std::string_view BareName(std::string_view name);

}  // namespace zelvane
