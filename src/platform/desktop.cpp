/*
 * Joins a conversion to standard input, standard output and the desktop's browser through plain
 * POSIX calls. Names arrive in Shift-JIS and go through SystemFileName first; a name it rejects
 * reports kNameNotConvertible. CopyAll moves the bytes for both copying functions, and Noted turns
 * its error code into the bool result and the optional out parameter. OpenInBrowser forks, runs
 * xdg-open and waits for it, using a close-on-exec pipe to learn whether the exec itself failed.
 */
#include "platform/desktop.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/encoding.h"
#include "platform/failure.h"
#include "platform/file_status.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// Copies from one descriptor to another to the end; 0, or the error code of the step that failed.
int CopyAll(int from, int to) {
  // A 64 KiB buffer on the stack for each call.
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from, block, sizeof block);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write may take fewer bytes than asked, so the loop goes on from done until the whole block
    // is out; EINTR retries the same span.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, block + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += put;
    }
  }
}

// Stores code in *error only when code is nonzero and error was given; returns whether code was 0.
bool Noted(int code, int* error) {
  if (code != 0 && error != nullptr) *error = code;
  return code == 0;
}

}  // namespace

bool SpoolStandardInput(std::string_view sjisName, int* error) {
  const auto name = SystemFileName(sjisName);
  if (!name) return Noted(kNameNotConvertible, error);
  // 0600 lets only the owner read the spooled copy; O_TRUNC empties a file that is already there.
  const int file = ::open(name->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return Noted(errno, error);
  int code = CopyAll(STDIN_FILENO, file);
  // close can report a write the kernel deferred; its error counts only when the copy succeeded,
  // so the first error wins.
  if (::close(file) != 0 && code == 0) code = errno;
  return Noted(code, error);
}

bool CopyToStandardOutput(std::string_view sjisName, int* error) {
  const auto name = SystemFileName(sjisName);
  if (!name) return Noted(kNameNotConvertible, error);
  const int file = ::open(name->c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return Noted(errno, error);
  const int code = CopyAll(file, STDOUT_FILENO);
  ::close(file);
  return Noted(code, error);
}

std::string OpenInBrowser(std::string_view sjisName) {
  const auto name = SystemFileName(sjisName);
  if (!name) return Tr("xdg-open could not be started: {}", {ErrorText(kNameNotConvertible)});
  // The child tells an exec that failed through a pipe that closes on a successful one.
  int report[2];
  // Both ends close on exec. A successful execvp closes the child's write end, so the parent's
  // read returns 0; a failed one sends errno as an int first.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    return Tr("xdg-open could not be started: {}", {ErrorText(errno)});
  }
  const pid_t child = ::fork();
  if (child < 0) {
    const int code = errno;
    ::close(report[0]);
    ::close(report[1]);
    return Tr("xdg-open could not be started: {}", {ErrorText(code)});
  }
  if (child == 0) {
    ::close(report[0]);
    // The browser's chatter must not mix into a pipeline's output.
    const int null = ::open("/dev/null", O_WRONLY);
    // If /dev/null cannot be opened, standard output is left as it is.
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    char program[] = "xdg-open";
    char* const arguments[] = {program, const_cast<char*>(name->c_str()), nullptr};
    ::execvp(program, arguments);
    const int code = errno;
    // The parent treats anything shorter than a whole int as no report and judges by the exit
    // status instead.
    [[maybe_unused]] const ssize_t told = ::write(report[1], &code, sizeof code);
    ::_exit(127);
  }
  ::close(report[1]);
  int code = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &code, sizeof code);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  // The pipe has already closed by now, at exec or at exit; waitpid is retried on EINTR.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A whole int came through only when execvp failed, so that error is reported instead of the 127
  // exit status.
  if (got == static_cast<ssize_t>(sizeof code)) {
    return Tr("xdg-open could not be started: {}", {ErrorText(code)});
  }
  // A child ended by a signal is shown as status -1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return Tr("xdg-open exited with status {}",
              {std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)});
  }
  return {};
}

}  // namespace zelvane
