// Runs of the tool that the plain runner cannot make: one in the background
// to interrupt mid-batch, and one whose standard error is a terminal. Both
// need POSIX process and pseudo-terminal services; the tests that use them
// are skipped elsewhere.
#ifndef QUARN_TESTS_CLI_SUPPORT_TOOL_PROCESS_H
#define QUARN_TESTS_CLI_SUPPORT_TOOL_PROCESS_H

#include <string>
#include <vector>

#include "support/tool_runner.h"

namespace quarn::test {

#ifndef _WIN32

// The tool started in the background, its output discarded.
class BackgroundTool {
 public:
  explicit BackgroundTool(const std::vector<std::string>& arguments);
  ~BackgroundTool();  // ends a run that is still going
  BackgroundTool(const BackgroundTool&) = delete;
  BackgroundTool& operator=(const BackgroundTool&) = delete;

  bool Started() const { return pid_ > 0; }
  // Sends SIGINT, as Ctrl-C does.
  void Interrupt();
  // Waits until the run ends; true when a signal ended it.
  bool WaitEndedBySignal();

 private:
  int pid_ = -1;
};

// Runs the tool with standard error on a new pseudo-terminal; `err` is what
// the terminal received, `out` standard output (a file).
ToolRun RunToolOnTerminal(const std::vector<std::string>& arguments);

#endif

}  // namespace quarn::test

#endif
