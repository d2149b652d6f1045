/*
 * Carries out file-system operations on names held in Shift-JIS, converting each with
 * SystemFileName before any system call. Failure shows as false, nullopt or a fault, with the
 * system's error code given through an optional out parameter. ReplaceFileAtomically writes
 * through an OutputStream into a temporary named with the pid and renames it over the target.
 * FileBeingReplaced instead keeps a descriptor on a randomly named sibling, so bytes can go at any
 * offset until Commit renames it or Discard unlinks it. ExpandFileName resolves names by their
 * text alone, while ReadFileInFolder resolves them with realpath and refuses any name that ends up
 * outside the folder.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "platform/encoding.h"
#include "platform/failure.h"
#include "platform/shift_jis_bytes.h"

namespace zelvane {
namespace {

// Passes on whether the call succeeded, storing the system's error code after a failure.
bool Noted(bool succeeded, int* error, int code) {
  // code is used only on failure, so callers may pass errno even when the call succeeded.
  if (!succeeded && error != nullptr) *error = code;
  return succeeded;
}

}  // namespace

bool MakeDirectory(std::string_view sjisName, int* error) {
  const auto name = SystemFileName(sjisName);
  if (!name) return Noted(false, error, kNameNotConvertible);
  // 0777 is narrowed by the umask.
  const bool made = ::mkdir(name->c_str(), 0777) == 0;
  return Noted(made, error, errno);
}

bool MakeDirectories(std::string_view sjisName, int* error, std::string* failedFolder) {
  // Trailing slashes are dropped but a lone "/" stays, so "a/b//" becomes "a/b".
  std::string name(sjisName);
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  // An empty name or an existing folder leaves nothing to make and gives true.
  if (name.empty() || IsDirectory(name)) return true;
  // Each level from the top, so that the first folder that cannot be made is the one named.
  for (std::size_t slash = name.find('/', 1);; slash = name.find('/', slash + 1)) {
    const std::string level = name.substr(0, slash);
    if (!IsDirectory(level)) {
      int code = 0;
      // Another conversion of a batch may make it at the same moment.
      if (!MakeDirectory(level, &code) && !IsDirectory(level)) {
        if (failedFolder != nullptr) *failedFolder = level;
        // A file in the folder's place: the system's word for what stands in the way.
        return Noted(false, error, code == EEXIST ? ENOTDIR : code);
      }
    }
    // The loop ends only once the whole name exists as a folder.
    if (slash == std::string::npos) return true;
  }
}

bool RenameFile(std::string_view sjisFrom, std::string_view sjisTo, int* error) {
  const auto from = SystemFileName(sjisFrom);
  const auto to = SystemFileName(sjisTo);
  if (!from || !to) return Noted(false, error, kNameNotConvertible);
  // On POSIX, std::rename replaces an existing target in one step.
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
  // write's own errors are not checked here; the result of Close decides whether the temporary is
  // kept.
  OutputStream output;
  if (!output.Open(temporary, mode)) {
    Noted(false, error, output.LastError());
    // The temporary was never made, so nothing is deleted.
    return ReplaceResult::kCannotCreate;
  }
  write(output);
  if (!output.Close()) {
    Noted(false, error, output.LastError());
    DeleteFile(temporary);
    return ReplaceResult::kWriteFailed;
  }
  // RenameFile fills error itself; the target is not touched before this rename, so any failure up
  // to here leaves it as it was.
  if (!RenameFile(temporary, sjisPath, error)) {
    DeleteFile(temporary);
    return ReplaceResult::kCannotReplace;
  }
  return ReplaceResult::kReplaced;
}

bool FileBeingReplaced::Create(std::string_view sjisName) {
  // A temporary still left from an earlier Create is closed and removed first, so one object can
  // be used again.
  Discard();
  error_ = 0;
  const auto name = SystemFileName(sjisName);
  if (!name) {
    error_ = kNameNotConvertible;
    return false;
  }
  name_ = *name;
  // The file it replaces keeps its permissions; a new one has what the umask leaves of rw-rw-rw-.
  struct stat existing {};
  // 07777 keeps the permission, set-id and sticky bits and drops the file-type bits; the owner is
  // not carried over.
  const mode_t mode = ::stat(name_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0666;
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  // Six of 62 letters make names such as "book.htm.aZ3k9Q". O_EXCL makes a name already taken fail
  // with EEXIST, and another is drawn, up to 100 times.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = name_ + ".";
    for (int i = 0; i < 6; ++i) temporary_ += kLetters[random() % (sizeof kLetters - 1)];
    descriptor_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor_ >= 0) return true;
    // Any error other than EEXIST ends the attempts at once.
    if (errno != EEXIST) break;
  }
  // After 100 collisions errno is still EEXIST.
  error_ = errno;
  temporary_.clear();
  return false;
}

bool FileBeingReplaced::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (descriptor_ < 0) return false;
  // Each call seeks first, so writes can land anywhere; a gap past the end reads back as zeros.
  if (::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    // error_ keeps only the first failure; later ones do not overwrite it.
    if (error_ == 0) error_ = errno;
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 bytes counts as no room (ENOSPC), so the loop cannot spin.
      if (error_ == 0) error_ = written < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool FileBeingReplaced::Commit() {
  if (descriptor_ < 0) return false;
  // close can report a deferred write error, so it is checked before the rename.
  const bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  // On either failure, Discard unlinks the temporary and the file under name_ is left as it was.
  if (!closed || std::rename(temporary_.c_str(), name_.c_str()) != 0) {
    if (error_ == 0) error_ = errno;
    Discard();
    return false;
  }
  // Cleared so that a later Discard or Create finds nothing to remove.
  temporary_.clear();
  return true;
}

void FileBeingReplaced::Discard() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void IgnoreFileSizeLimitSignal() {
  // With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of ending the
  // process, and IsOutOfRoom counts EFBIG as no room.
  std::signal(SIGXFSZ, SIG_IGN);
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  if (name.back() != '/') name.push_back('/');
  // The name goes back into Shift-JIS records, so a folder Shift-JIS cannot name will not do.
  const auto sjis = Utf8ToSjis(name);
  return sjis ? *sjis : "/tmp/";
}

std::optional<std::string> CreateTemporaryFile(int* error) {
  // mkstemps replaces the six X's and keeps the 4-byte ".txt" suffix; the folder goes back to
  // UTF-8 for the call.
  std::string pattern = SjisToUtf8(TemporaryFolder()).value_or("/tmp/") + "zelvane-XXXXXX.txt";
  const int descriptor = ::mkstemps(pattern.data(), 4);
  if (descriptor < 0) {
    Noted(false, error, errno);
    return std::nullopt;
  }
  ::close(descriptor);
  // The empty file stays for the caller. If its name cannot go back to Shift-JIS, the file is
  // removed and the result is nullopt with kNameNotConvertible.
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
  // Only regular files count: a folder or a device gives false.
  return name && ::stat(name->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ChangeDirectory(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  return name && ::chdir(name->c_str()) == 0;
}

std::optional<std::string> CurrentDirectory() {
  std::vector<char> buffer(4096);
  // A failed getcwd is retried with a buffer twice the size; once a try with more than 1 MiB has
  // failed, the result is nullopt.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  auto sjis = Utf8ToSjis(buffer.data());
  if (!sjis) return std::nullopt;
  // A trailing slash lets callers append a name directly.
  if (sjis->empty() || sjis->back() != '/') sjis->push_back('/');
  return sjis;
}

// Works on the text alone: no file is looked at, links are not followed, and ".." at the top stays
// at "/". For example, "..\a\.\b" in "/home/u" gives "/home/a/b".
std::string ExpandFileName(std::string_view sjisName, std::string_view workingDirectory) {
  // Unify separators first, leaving the second bytes of double-byte characters alone.
  std::string joined;
  // A leading backslash also makes the name absolute.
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
    // The second byte of a Shift-JIS pair can be 0x5C, the backslash byte, so pairs are copied
    // untouched.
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
  // start may equal rest.size() so the text after the last slash is taken as well.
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
  // A name ending in "." or ".." names a folder, so it also gets a trailing slash: "a/.." in "/w"
  // gives "/w/".
  const bool last_is_dots = [&] {
    std::string_view name(sjisName);
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
    const auto slash = name.find_last_of("/\\");
    const auto last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return last == "." || last == "..";
  }();
  // full ends in '/' only when it is the root alone.
  if ((trailing_separator || last_is_dots) && full.back() != '/') full.push_back('/');
  return full;
}

namespace {

// The name with "\\" as "/", or nullopt when it is absolute, climbs with "..", or holds a NUL.
std::optional<std::string> NameInsideFolder(std::string_view utf8Name) {
  std::string name(utf8Name);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Any ".." segment refuses the name, wherever it stands, even where it would stay inside:
    // "a/../b" gives nullopt.
    if (name.compare(start, end - start, "..") == 0) return std::nullopt;
    start = end + 1;
  }
  return name;
}

std::optional<std::string> RealPath(const std::string& name) {
  // realpath with a null buffer allocates its result with malloc, so free releases it.
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr),
                                                         &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

FolderFile FolderFileFailure(FolderFileFault fault, int error) {
  FolderFile file;
  file.fault = fault;
  file.error = error;
  return file;
}

FolderFile Unfound(int error) {
  // ENOTDIR and an unconvertible name count as missing; other errors, such as EACCES, count as
  // unreadable.
  const bool missing = error == ENOENT || error == ENOTDIR || error == kNameNotConvertible;
  return FolderFileFailure(missing ? FolderFileFault::kMissing : FolderFileFault::kUnreadable,
                           error);
}

// The bytes of the regular file open as descriptor (closed here; a negative one failed to open).
FolderFile ReadOpenedFile(int descriptor, std::uint64_t mostBytes) {
  // errno is still the one from open, since nothing has run since that call.
  if (descriptor < 0) return Unfound(errno);
  FolderFile file;
  struct stat info;
  if (::fstat(descriptor, &info) != 0) {
    file = FolderFileFailure(FolderFileFault::kUnreadable, errno);
  } else if (!S_ISREG(info.st_mode)) {
    // A folder gives EISDIR; a FIFO, a device or a socket gives error 0.
    file = FolderFileFailure(FolderFileFault::kUnreadable, S_ISDIR(info.st_mode) ? EISDIR : 0);
  } else if (static_cast<std::uint64_t>(info.st_size) > mostBytes) {
    file = FolderFileFailure(FolderFileFault::kTooLarge, 0);
  } else {
    file.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t read = 0;
    while (read < file.bytes.size()) {
      const ssize_t got = ::read(descriptor, file.bytes.data() + read, file.bytes.size() - read);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      read += static_cast<std::size_t>(got);
    }
    // A file that shrank after fstat ends short and is reported as unreadable with EIO.
    if (read != file.bytes.size()) file = FolderFileFailure(FolderFileFault::kUnreadable, EIO);
  }
  ::close(descriptor);
  return file;
}

}  // namespace

FolderFile ReadFileInFolder(std::string_view sjisFolder, std::string_view utf8Name,
                            std::uint64_t mostBytes) {
  // The name is checked before the disk is touched; an absolute name or one with ".." is kOutside
  // with error 0.
  const std::optional<std::string> name = NameInsideFolder(utf8Name);
  if (!name) return FolderFileFailure(FolderFileFault::kOutside, 0);
  const std::optional<std::string> folder = SystemFileName(sjisFolder);
  if (!folder || folder->empty()) return Unfound(kNameNotConvertible);
  // Both the folder and the name go through realpath, so links in each are followed before they
  // are compared.
  const std::optional<std::string> root = RealPath(*folder);
  if (!root) return Unfound(errno);
  const std::optional<std::string> real = RealPath(*root + "/" + *name);
  if (!real) return Unfound(errno);
  // Links are followed by realpath: where they end decides, not how the name is spelt.
  const std::string inside = root->back() == '/' ? *root : *root + "/";
  // The added slash keeps a sibling such as "/srv/book2" from passing as inside "/srv/book". The
  // folder itself, for the name ".", also fails this test.
  if (!real->starts_with(inside)) return FolderFileFailure(FolderFileFault::kOutside, 0);
  // No link is left in the resolved name; one put there since is not followed, and a FIFO
  // does not hold the reading up.
  return ReadOpenedFile(::open(real->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK),
                        mostBytes);
}

// Unlike ReadFileInFolder, it follows links and takes any name, a relative one against the current
// folder.
FolderFile ReadWholeFile(std::string_view sjisName, std::uint64_t mostBytes) {
  const std::optional<std::string> name = SystemFileName(sjisName);
  // An empty name is refused as not convertible rather than read as the current folder.
  if (!name || name->empty()) return Unfound(kNameNotConvertible);
  return ReadOpenedFile(::open(name->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), mostBytes);
}

}  // namespace zelvane
