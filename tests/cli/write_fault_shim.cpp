// A full disk on demand, loaded into the command line with LD_PRELOAD by the full-disk tests.
// Counts the writes to regular files (write and fwrite; standard output and error are not
// counted) and fails the one numbered ZELVANE_FAIL_WRITE with ENOSPC: only that one
// (ZELVANE_FAIL_MODE=once) or it and every later one (the disk stays full). At exit it writes
// the number of writes and the file whose write failed to ZELVANE_WRITE_LOG.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long writes = 0;
long failAt = 0;
bool failOnce = false;
char failedFile[4096] = "";

using WriteFunction = ssize_t (*)(int, const void*, size_t);
using FwriteFunction = size_t (*)(const void*, size_t, size_t, FILE*);

WriteFunction RealWrite() {
  static auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  return real;
}

__attribute__((constructor)) void ReadSettings() {
  if (const char* at = std::getenv("ZELVANE_FAIL_WRITE")) failAt = std::atol(at);
  const char* mode = std::getenv("ZELVANE_FAIL_MODE");
  failOnce = mode != nullptr && std::strcmp(mode, "once") == 0;
}

__attribute__((destructor)) void WriteLog() {
  const char* log = std::getenv("ZELVANE_WRITE_LOG");
  if (log == nullptr) return;
  const int fd = ::open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  char text[4200];
  const int length = std::snprintf(text, sizeof text, "%ld\n%s\n", writes, failedFile);
  if (length > 0) RealWrite()(fd, text, static_cast<size_t>(length));
  ::close(fd);
}

// True when this write to fd is to fail.
bool Fails(int fd) {
  struct stat status;
  if (fd <= 2 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  ++writes;
  if (failAt <= 0 || writes < failAt || (failOnce && writes > failAt)) return false;
  if (failedFile[0] == '\0') {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t got = readlink(link, failedFile, sizeof failedFile - 1);
    failedFile[got > 0 ? got : 0] = '\0';
  }
  return true;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (size > 0 && Fails(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return RealWrite()(fd, data, size);
}

extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  static auto real = reinterpret_cast<FwriteFunction>(dlsym(RTLD_NEXT, "fwrite"));
  if (size * count > 0 && Fails(fileno(stream))) {
    errno = ENOSPC;
    return 0;
  }
  return real(data, size, count, stream);
}
