// Runs a program with posix_spawn, its output sent to files of its working folder.
#include "cli/cli_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace zelvane::testing {

// The program name goes first in argv, and posix_spawn does not search PATH, so program must be a
// path. Standard output always goes to .stdout in cwd, and each run truncates it.
CliRun RunProgram(const std::string& program, const TempFolder& cwd,
                  std::vector<std::string> arguments, bool terminal,
                  const std::vector<std::string>& environment, const std::string& standardInput) {
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string out_path = cwd / ".stdout", err_path = cwd / ".stderr";
  int master = -1;
  std::string err_target = err_path;
  if (terminal) {
    // The pseudo-terminal's device name replaces the standard-error file. The child opens that
    // name O_RDWR|O_NOCTTY, so the program sees a terminal without taking it as its controlling
    // terminal.
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    err_target = ::ptsname(master);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order they were added, so the child changes to cwd before the opens
  // below.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.path().c_str());
  if (!standardInput.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, (cwd / standardInput).c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_target.c_str(),
                                   terminal ? O_RDWR | O_NOCTTY : O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> variables(environment);
  std::vector<char*> envp;
  // A variable given replaces the one of the same name: the first one found is the one used.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view inherited(*variable);
    // The name keeps its '='. For example, "LANG=C" gives "LANG=", which the given "LANGUAGE="
    // does not start with, so the two never replace each other. An entry without '=' gives an
    // empty name, which every given variable starts with.
    const std::string_view name = inherited.substr(0, inherited.find('=') + 1);
    bool replaced = false;
    for (const auto& given : variables) replaced = replaced || given.starts_with(name);
    if (!replaced) envp.push_back(*variable);
  }
  // The given entries come after the inherited ones that survived. They point into the local copy
  // variables, which lives until the spawn.
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  std::string terminal_bytes;
  if (terminal) {
    // Until the program has closed its end: then reading fails with EIO.
    char block[4096];
    // The terminal has to be drained before waitpid, or a program writing more than the terminal
    // holds could block while the test waits for it. The loop retries EINTR and stops at end of
    // file or at any other error, such as the EIO that follows the program closing its end.
    for (;;) {
      const ssize_t got = ::read(master, block, sizeof block);
      if (got > 0) {
        terminal_bytes.append(block, static_cast<std::size_t>(got));
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    ::close(master);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The status is -1 unless the program exited normally. err holds the terminal's bytes when
  // terminal was asked for, and the .stderr file otherwise.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(out_path),
          terminal ? terminal_bytes : ReadFileBytes(err_path)};
}

// Each image holds "GIF89a" followed by its own name, so a test can tell from the bytes which
// folder a copy came from.
void WriteToolImages(const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (const char* image :
       {"back.gif", "next.gif", "end.gif", "top.gif", "reload.gif", "close.gif"}) {
    WriteFileBytes(folder + "/" + image, std::string("GIF89a") + image);
  }
}

}  // namespace zelvane::testing
