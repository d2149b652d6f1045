#pragma once
// Helpers shared by the tests: Shift-JIS literals from UTF-8 source, temporary folders, files.
#include <memory>
#include <string>
#include <string_view>

#include "core/conversion_job.h"
#include "platform/streams.h"

namespace zelvane::testing {

// The Shift-JIS bytes of a UTF-8 text (for readable test tables; production code keeps bytes).
std::string Sjis(std::string_view utf8);
// The UTF-8 text of Shift-JIS bytes, for failure messages.
std::string Utf8(std::string_view sjis);

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Full path with a trailing "/" (ASCII, so it is the same in UTF-8 and Shift-JIS).
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + std::string(name); }

 private:
  std::string path_;
};

void WriteFileBytes(const std::string& utf8Path, std::string_view bytes);
std::string ReadFileBytes(const std::string& utf8Path);
bool PathExists(const std::string& utf8Path);

// A conversion record with every byte zero, as at start-up (on the heap: it is large).
inline std::unique_ptr<TConversionJob> EmptyJob() { return std::make_unique<TConversionJob>(); }

// What write(out) writes to a raw memory stream.
template <typename Write>
std::string CaptureOutput(Write write) {
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  write(out);
  out.Close();
  return out.Captured();
}

// Source tree path of a test fixture: FixturePath("golden/a.txt").
std::string FixturePath(std::string_view relative);

}  // namespace zelvane::testing
