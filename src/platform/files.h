#pragma once
// File operations on Shift-JIS names. A name is converted to UTF-8 right before the operating
// system sees it; a name that cannot be converted fails like a name that does not exist.
// Where a function takes `int* error`, a failure stores the system's error code there
// (kNameNotConvertible for a name the system never saw).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/streams.h"

namespace zelvane {

// False also when it exists already.
bool MakeDirectory(std::string_view sjisName, int* error = nullptr);
// Makes the folder and every missing folder above it; true when it is a folder at the end (made
// or there already). A failure names the folder that could not be made in failedFolder.
//   MakeDirectories("out/a/b/", &error, &failed)  // out/, out/a/, out/a/b/
bool MakeDirectories(std::string_view sjisName, int* error = nullptr,
                     std::string* failedFolder = nullptr);
// Replaces the target.
bool RenameFile(std::string_view sjisFrom, std::string_view sjisTo, int* error = nullptr);
bool DeleteFile(std::string_view sjisName);
bool IsDirectory(std::string_view sjisName);
bool FileExists(std::string_view sjisName);
bool ChangeDirectory(std::string_view sjisName);

enum class ReplaceResult {
  kReplaced,
  kCannotCreate,   // the temporary file could not be made; the target is untouched
  kWriteFailed,    // a write failed (disk full); the target is untouched
  kCannotReplace,  // the rename over the target failed; the target is untouched
};

// Writes a file so that a failure never leaves it cut short: write() fills a temporary file in
// the same folder (opened in mode), which is renamed over sjisPath only when every byte was
// written; on any failure the temporary file is removed and the old file keeps its bytes.
// error: the system's error code of the step that failed.
ReplaceResult ReplaceFileAtomically(std::string_view sjisPath, StreamMode mode,
                                    const std::function<void(OutputStream&)>& write,
                                    int* error = nullptr);

// A file written at offsets of the writer's choosing, for a writer that goes back over what it
// wrote (the book's archive fills in each entry's header after its data): made under a
// temporary name beside sjisName ("name.Ab12Cd", with the permissions a file of that name has,
// else the usual ones) and put in its place by Commit. Dropped without Commit, the temporary
// file goes and a file of that name is as it was. Writes go through write(), as every file's.
class FileBeingReplaced {
 public:
  FileBeingReplaced() = default;
  ~FileBeingReplaced() { Discard(); }
  FileBeingReplaced(const FileBeingReplaced&) = delete;
  FileBeingReplaced& operator=(const FileBeingReplaced&) = delete;

  // False when the temporary file cannot be made.
  bool Create(std::string_view sjisName);
  bool WriteAt(std::uint64_t offset, std::string_view bytes);
  // Closes the temporary file and renames it over the name; false when either fails (the
  // temporary file is gone then).
  bool Commit();
  void Discard();
  // The system's error code of the first step that failed; 0 when none did.
  int LastError() const { return error_; }

 private:
  std::string name_;  // in UTF-8, as the system sees them
  std::string temporary_;
  int descriptor_ = -1;
  int error_ = 0;
};

// A write past the file size limit (ulimit -f) then fails as on a full disk, with a message,
// instead of the signal ending the program with files half written. Called once at start-up.
void IgnoreFileSizeLimitSignal();

// The temporary folder in Shift-JIS with a trailing "/": $TMPDIR, else (or when Shift-JIS cannot
// name it) "/tmp/".
std::string TemporaryFolder();

// Creates an empty file of this user's own in the temporary folder ($TMPDIR, else /tmp) and
// returns its Shift-JIS name ("/tmp/zelvane-Ab12Cd.txt"), or nullopt when none can be made.
// The caller deletes it.
std::optional<std::string> CreateTemporaryFile(int* error = nullptr);

// The working directory in Shift-JIS with a trailing "/", or nullopt when Shift-JIS cannot hold it.
std::optional<std::string> CurrentDirectory();

// Expands a name to a full path against a working directory (Shift-JIS, ending in "/"):
// "\" outside double-byte characters is a separator like "/"; a name beginning with "/" is
// already full, any other is joined to the working directory; "." and ".." segments and
// repeated separators are removed lexically; a trailing "/" is kept.
// ExpandFileName("../a/./b.htm", "/home/u/x/") == "/home/u/a/b.htm"
std::string ExpandFileName(std::string_view sjisName, std::string_view workingDirectory);

// What ReadFileInFolder found.
enum class FolderFileFault : std::uint8_t {
  kNone,
  kOutside,     // an absolute name, a ".." segment, or a link that leads out of the folder
  kMissing,     // no such file (or no folder to look in)
  kUnreadable,  // no regular file, or it cannot be read: error says why
  kTooLarge,    // more than mostBytes
};

struct FolderFile {
  FolderFileFault fault = FolderFileFault::kNone;
  int error = 0;  // the system's error code of kMissing and kUnreadable, when it gave one
  std::string bytes;
};

// The bytes of the file that utf8Name (a name as a text writes it: "/" or "\" between folders)
// names inside the folder sjisFolder, read only when both the name and the file it leads to lie
// inside that folder, so that a text from elsewhere cannot have the reader's own files read.
//   ReadFileInFolder("/home/u/book/", "fig/1.png", 1 << 20).bytes  // /home/u/book/fig/1.png
//   ReadFileInFolder("/home/u/book/", "../.ssh/id", 1 << 20).fault == FolderFileFault::kOutside
FolderFile ReadFileInFolder(std::string_view sjisFolder, std::string_view utf8Name,
                            std::uint64_t mostBytes);

// The bytes of the regular file sjisName (one the user named), at most mostBytes of them; the
// faults as above, but for kOutside.
FolderFile ReadWholeFile(std::string_view sjisName, std::uint64_t mostBytes);

}  // namespace zelvane
