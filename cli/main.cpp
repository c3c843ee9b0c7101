// quarn: the command-line tool of the Quarn texture codec.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "interrupt_cleanup.h"
#include "platform/platform.h"
#include "usage_text.h"

namespace {

// A report that did not reach standard output (a full disk, a device that
// takes nothing) is a failure, never a silent success.
int FinishStandardOutput(int status) {
  // errno is cleared first so that a flush failing without setting it falls back to "write error"
  // instead of a stale errno from earlier work.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "quarn: cannot write the standard output (%s)\n",
               errno != 0 ? std::strerror(errno) : "write error");
  // A run that otherwise succeeded becomes kExitSomeFailed; a usage or failure status already set
  // is kept as it is.
  return status == quarn::cli::kExitDone ? quarn::cli::kExitSomeFailed : status;
}

int RunCommandLine(int argc, char** argv) {
  using namespace quarn::cli;
  // Paths are UTF-8 from here on, on every system.
  quarn::platform::UseUtf8Console();
  const std::vector<std::string> program = quarn::platform::ProgramArguments(argc, argv);
  // The first argument, the program's own name, is dropped when present, so all starts at the
  // command and stays empty when there are no arguments at all.
  const std::vector<std::string> all(program.begin() + (program.empty() ? 0 : 1), program.end());
  if (all.empty()) {
    std::fputs(MainUsage(), stderr);
    return kExitUsage;
  }
  const std::string& command = all.front();
  const std::vector<std::string> arguments(all.begin() + 1, all.end());
  // Help and version only print, so they are answered before the interrupt handler is installed.
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(MainUsage(), stdout);
    return kExitDone;
  }
  if (command == "--version") {
    std::printf("quarn %s\n", QUARN_VERSION);
    return kExitDone;
  }
  // Installed before any command runs, so every temporary file those commands register is covered.
  InstallInterruptCleanup();
  try {
    if (command == "compress") return RunCompress(arguments);
    if (command == "decode") return RunDecode(arguments);
    if (command == "info") return RunInfo(arguments);
    if (command == "compare") return RunCompare(arguments);
    if (command == "preview") return RunPreview(arguments);
    // An unknown command is thrown as a UsageError so it takes the usage path below, where known
    // is false and the message starts with plain "quarn: ".
    throw UsageError("unknown command '" + command + "'; use compress, decode, info, compare or preview");
  } catch (const UsageError& error) {
    const bool known = command == "compress" || command == "decode" || command == "info" || command == "compare" ||
                       command == "preview";
    // A known command reads "quarn compress: ... Try 'quarn compress --help'."; otherwise "quarn:
    // ... Try 'quarn --help'.". The temporary command + " " lives until the end of the full
    // expression, so its c_str stays valid during the call.
    std::fprintf(stderr, "quarn%s%s: %s\nTry 'quarn %s--help'.\n", known ? " " : "", known ? command.c_str() : "",
                 error.what(), known ? (command + " ").c_str() : "");
    return kExitUsage;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quarn: %s\n", error.what());
    // Any other exception ends the run as a failure rather than a usage error.
    return kExitSomeFailed;
  }
}

}  // namespace

// The status passes through the flush check whichever way RunCommandLine returned.
int main(int argc, char** argv) { return FinishStandardOutput(RunCommandLine(argc, argv)); }
