#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/encoding.h"
#include "platform/failure.h"
#include "platform/shift_jis_bytes.h"

namespace zelvane {
namespace {

// Passes on whether the call succeeded, storing the system's error code after a failure.
bool Noted(bool succeeded, int* error, int code) {
  if (!succeeded && error != nullptr) *error = code;
  return succeeded;
}

}  // namespace

bool MakeDirectory(std::string_view sjisName, int* error) {
  const auto name = SystemFileName(sjisName);
  if (!name) return Noted(false, error, kNameNotConvertible);
  const bool made = ::mkdir(name->c_str(), 0777) == 0;
  return Noted(made, error, errno);
}

bool RenameFile(std::string_view sjisFrom, std::string_view sjisTo, int* error) {
  const auto from = SystemFileName(sjisFrom);
  const auto to = SystemFileName(sjisTo);
  if (!from || !to) return Noted(false, error, kNameNotConvertible);
  const bool renamed = std::rename(from->c_str(), to->c_str()) == 0;
  return Noted(renamed, error, errno);
}

ReplaceResult ReplaceFileAtomically(std::string_view sjisPath, StreamMode mode,
                                    const std::function<void(OutputStream&)>& write, int* error) {
  // The process id keeps two programs saving the same file from sharing a temporary file.
  std::string temporary(sjisPath);
  temporary += ".";
  temporary += std::to_string(static_cast<long>(::getpid()));
  temporary += ".tmp";
  OutputStream output;
  if (!output.Open(temporary, mode)) {
    Noted(false, error, output.LastError());
    return ReplaceResult::kCannotCreate;
  }
  write(output);
  if (!output.Close()) {
    Noted(false, error, output.LastError());
    DeleteFile(temporary);
    return ReplaceResult::kWriteFailed;
  }
  if (!RenameFile(temporary, sjisPath, error)) {
    DeleteFile(temporary);
    return ReplaceResult::kCannotReplace;
  }
  return ReplaceResult::kReplaced;
}

void IgnoreFileSizeLimitSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  if (name.back() != '/') name.push_back('/');
  // The name goes back into Shift-JIS records, so a folder Shift-JIS cannot name will not do.
  const auto sjis = Utf8ToSjis(name);
  return sjis ? *sjis : "/tmp/";
}

std::optional<std::string> CreateTemporaryFile(int* error) {
  std::string pattern = SjisToUtf8(TemporaryFolder()).value_or("/tmp/") + "zelvane-XXXXXX.txt";
  const int descriptor = ::mkstemps(pattern.data(), 4);
  if (descriptor < 0) {
    Noted(false, error, errno);
    return std::nullopt;
  }
  ::close(descriptor);
  auto name = Utf8ToSjis(pattern);
  if (!name) {
    Noted(false, error, kNameNotConvertible);
    ::unlink(pattern.c_str());
  }
  return name;
}

bool DeleteFile(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  return name && ::unlink(name->c_str()) == 0;
}

bool IsDirectory(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  struct stat info;
  return name && ::stat(name->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  struct stat info;
  return name && ::stat(name->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ChangeDirectory(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  return name && ::chdir(name->c_str()) == 0;
}

std::optional<std::string> CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  auto sjis = Utf8ToSjis(buffer.data());
  if (!sjis) return std::nullopt;
  if (sjis->empty() || sjis->back() != '/') sjis->push_back('/');
  return sjis;
}

std::string ExpandFileName(std::string_view sjisName, std::string_view workingDirectory) {
  // Unify separators first, leaving the second bytes of double-byte characters alone.
  std::string joined;
  const bool absolute = !sjisName.empty() && (sjisName[0] == '/' || sjisName[0] == '\\');
  if (!absolute) {
    joined.assign(workingDirectory);
    joined.push_back('/');
  }
  joined.append(sjisName);
  std::string unified;
  unified.reserve(joined.size());
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const auto c = static_cast<unsigned char>(joined[i]);
    if (IsShiftJisLeadByte(c) && i + 1 < joined.size()) {
      unified.push_back(joined[i]);
      unified.push_back(joined[++i]);
    } else {
      unified.push_back(c == '\\' ? '/' : joined[i]);
    }
  }
  // Split into segments and resolve "." and ".." lexically.
  std::vector<std::string_view> segments;
  std::string_view rest(unified);
  const bool trailing_separator = !rest.empty() && rest.back() == '/';
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view segment = rest.substr(start, end - start);
    if (segment.empty() || segment == ".") {
      // repeated separator or current folder
    } else if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string full = "/";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) full.push_back('/');
    full.append(segments[i]);
  }
  const bool last_is_dots = [&] {
    std::string_view name(sjisName);
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
    const auto slash = name.find_last_of("/\\");
    const auto last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return last == "." || last == "..";
  }();
  if ((trailing_separator || last_is_dots) && full.back() != '/') full.push_back('/');
  return full;
}

}  // namespace zelvane
