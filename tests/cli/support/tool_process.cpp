/*
 * Starts the tool binary with posix_spawn, taking standard input from /dev/null and sending the
 * other two streams to given paths. BackgroundTool owns one such process until it is waited for or
 * killed. RunToolOnTerminal puts standard error on a fresh pseudo-terminal and polls its master
 * side while the tool runs.
 */
#include "support/tool_process.h"

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/test_images.h"

extern char** environ;

namespace quarn::test {

namespace {

// The pointers point into `all`, which must outlive the result. The trailing null ends the list,
// as exec expects.
std::vector<char*> ArgumentVector(std::vector<std::string>& all) {
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

int Spawn(const std::vector<std::string>& arguments, const char* outPath, const char* errPath) {
  std::vector<std::string> all = {QUARN_TOOL_FILE};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = ArgumentVector(all);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Without O_CREAT, the error path must already exist, as /dev/null and a terminal do. O_NOCTTY
  // keeps the terminal from becoming the child's controlling terminal.
  posix_spawn_file_actions_addopen(&actions, 2, errPath, O_RDWR | O_NOCTTY, 0);
  pid_t pid = -1;
  // argv[0] is used as the path, with no PATH search; a failed spawn yields -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

BackgroundTool::BackgroundTool(const std::vector<std::string>& arguments)
    : pid_(Spawn(arguments, "/dev/null", "/dev/null")) {}

BackgroundTool::~BackgroundTool() {
  if (pid_ > 0) {
    // Kills and then reaps the process, so no child is left behind.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void BackgroundTool::Interrupt() {
  if (pid_ > 0) kill(pid_, SIGINT);
}

bool BackgroundTool::WaitEndedBySignal() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t ended = waitpid(pid_, &status, 0);
  // Cleared so the destructor does not signal a process that has already been reaped.
  pid_ = -1;
  return ended > 0 && WIFSIGNALED(status);
}

ToolRun RunToolOnTerminal(const std::vector<std::string>& arguments) {
  ToolRun run;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  const std::string terminal = ptsname(master);
  TempFolder capture;
  const std::string outPath = capture.File("out");
  const pid_t pid = Spawn(arguments, outPath.c_str(), terminal.c_str());
  if (pid <= 0) {
    close(master);
    return run;
  }
  // Read while the tool runs, so that it never blocks on a full terminal.
  int status = 0;
  bool ended = false;
  char buffer[4096];
  for (;;) {
    pollfd ready = {master, POLLIN, 0};
    // Waits up to 20 ms. When data arrives, the loop restarts without checking the child, so
    // output is drained first.
    if (poll(&ready, 1, 20) > 0 && (ready.revents & POLLIN)) {
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count > 0) {
        run.err.append(buffer, static_cast<size_t>(count));
        continue;
      }
    }
    if (ended) break;  // one more pass after the end drains what is left
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  close(master);
  // A run ended by a signal reports -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> out = ReadFileBytes(outPath);
  run.out.assign(out.begin(), out.end());
  return run;
}

}  // namespace quarn::test

#endif
