/*
 * Runs the tool binary and captures its exit code, standard output and standard error through
 * files in a temporary folder. One RunTool hands the arguments straight to platform::RunProgram.
 * The POSIX overload builds a shell command line with each argument quoted, so a prefix can set
 * limits and output can go elsewhere.
 */
#include "support/tool_runner.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "support/test_images.h"

namespace quarn::test {

ToolRun RunTool(const std::vector<std::string>& arguments) {
  TempFolder capture;
  std::vector<std::string> command = {QUARN_TOOL_FILE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ToolRun run;
  run.exitCode = platform::RunProgram(command, capture.File("out"), capture.File("err"));
  const std::vector<uint8_t> out = ReadFileBytes(capture.File("out"));
  const std::vector<uint8_t> err = ReadFileBytes(capture.File("err"));
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}

#ifndef _WIN32
namespace {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (const char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ToolRun RunTool(const ToolSetup& setup, const std::vector<std::string>& arguments) {
  TempFolder capture;
  // The prefix is left unquoted so the shell runs it as commands.
  std::string command = setup.shellPrefix + " " + ShellQuoted(QUARN_TOOL_FILE);
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  const std::string out = setup.stdoutPath.empty() ? capture.File("out") : setup.stdoutPath;
  command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(capture.File("err")) + " </dev/null";
  ToolRun run;
  const int status = std::system(command.c_str());
  // std::system returns -1 when no shell could be run; a run ended by a signal also gives -1.
  run.exitCode = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  // When output went to `stdoutPath`, `out` stays empty.
  if (setup.stdoutPath.empty()) {
    const std::vector<uint8_t> outBytes = ReadFileBytes(capture.File("out"));
    run.out.assign(outBytes.begin(), outBytes.end());
  }
  const std::vector<uint8_t> err = ReadFileBytes(capture.File("err"));
  run.err.assign(err.begin(), err.end());
  return run;
}
#endif

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // Lists only the top level, including directories, by file name.
  for (const auto& entry : std::filesystem::directory_iterator(platform::FilesystemPath(folder)))
    names.push_back(platform::PathText(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quarn::test
