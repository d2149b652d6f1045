// A full disk on demand, loaded into the command line with LD_PRELOAD by the full-disk tests.
// Counts the writes to regular files (write and fwrite; standard output and error are not
// counted) and fails the one numbered ZELVANE_FAIL_WRITE with ENOSPC: only that one
// (ZELVANE_FAIL_MODE=once) or it and every later one (the disk stays full). At exit it writes
// the number of writes and, a line each, the files whose writes failed to ZELVANE_WRITE_LOG.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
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
char failedFiles[16384] = "";  // each file whose write failed, a line each
std::size_t failedLength = 0;
// The editions write from several threads at once: each write is counted and noted whole.
pthread_mutex_t counting = PTHREAD_MUTEX_INITIALIZER;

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
  char text[sizeof failedFiles + 32];
  const int length = std::snprintf(text, sizeof text, "%ld\n%s", writes, failedFiles);
  if (length > 0) RealWrite()(fd, text, static_cast<size_t>(length));
  ::close(fd);
}

bool CountedFails(int fd);

// True when this write to fd is to fail.
bool Fails(int fd) {
  struct stat status;
  if (fd <= 2 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  pthread_mutex_lock(&counting);
  const bool fails = CountedFails(fd);
  pthread_mutex_unlock(&counting);
  return fails;
}

bool CountedFails(int fd) {
  ++writes;
  if (failAt <= 0 || writes < failAt || (failOnce && writes > failAt)) return false;
  char link[64], name[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t got = readlink(link, name, sizeof name - 2);
  if (got <= 0) return true;
  name[got] = '\n';
  name[got + 1] = '\0';
  if (std::strstr(failedFiles, name) == nullptr &&
      failedLength + static_cast<std::size_t>(got) + 2 < sizeof failedFiles) {
    std::memcpy(failedFiles + failedLength, name, static_cast<std::size_t>(got) + 2);
    failedLength += static_cast<std::size_t>(got) + 1;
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
