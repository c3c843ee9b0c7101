// Removal of the tool's temporary files when the run is interrupted
// (Ctrl-C, SIGTERM), so that an interrupted batch leaves neither half-written
// outputs (those never carry the real name) nor temporary litter.
//
// Threads and the handler meet through "guarded steps": a thread creates a
// temporary file, or moves a set of finished files into place, only inside a
// step, and a step can only begin while the run is not interrupted. The
// handler first marks the run interrupted, then waits for the steps in
// progress to end, and only then removes the registered files. So no
// temporary file appears after the handler looked, and a set of outputs is
// never left half moved.
#ifndef QUARN_CLI_INTERRUPT_CLEANUP_H
#define QUARN_CLI_INTERRUPT_CLEANUP_H

#include <string>

namespace quarn::cli {

// Installs the handler for SIGINT and SIGTERM (a console interruption on
// Windows); it removes every registered file and then ends the process as
// the signal would have.
void InstallInterruptCleanup();

// Whether the run has been interrupted (new work should not start).
bool Interrupted();

// A guarded step on the calling thread, for as long as the object lives.
// `ok()` is false when the run was already interrupted: the step must then
// not create or move anything. Steps do not nest.
class GuardedStep {
 public:
  GuardedStep();
  ~GuardedStep();
  GuardedStep(const GuardedStep&) = delete;
  GuardedStep& operator=(const GuardedStep&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// Files to remove on interruption. Safe to call from any thread; register
// inside a guarded step, before the file is created. False when the path
// cannot be registered (too long, or every place taken): the caller must
// then not create the file.
bool RegisterTemporaryFile(const std::string& path);
void UnregisterTemporaryFile(const std::string& path);

}  // namespace quarn::cli

#endif
