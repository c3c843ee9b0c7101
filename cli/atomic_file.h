// Output files that appear complete or not at all: bytes go to a temporary
// file beside the target, created exclusively (a name that is taken, or a
// link planted under it, is never written through), which is renamed over
// the target only once every byte is written and on the disk. A failed or
// abandoned write removes the temporary file, so no half-written output is
// ever left under the real name.
#ifndef QUARN_CLI_ATOMIC_FILE_H
#define QUARN_CLI_ATOMIC_FILE_H

#include <cstdio>
#include <string>

#include "quarn/codec.hpp"

namespace quarn::cli {

class AtomicFile final : public ByteSink {
 public:
  AtomicFile() = default;
  ~AtomicFile() override;  // removes the temporary file unless moved into place
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file for `target`. False with `error` set when it
  // cannot be created (missing folder, no permission, run interrupted).
  bool Open(const std::string& target, std::string& error);

  void Write(const void* data, size_t byteCount) override;

  // Flushes, puts the data on the disk and closes; the file keeps its
  // temporary name. False with `error` set when any write failed (disk
  // full); the temporary file is then removed.
  bool Finish(std::string& error);

  // Renames the finished file onto the target. Call inside a GuardedStep
  // (interrupt_cleanup.h). False with `error` set when the rename failed;
  // the temporary file is then kept for the caller to abandon.
  bool MoveIntoPlace(std::string& error);

  // Finish, then MoveIntoPlace in a guarded step; the temporary file is
  // removed on failure.
  bool Commit(std::string& error);

  // Closes and removes the temporary file.
  void Abandon();

  const std::string& target() const { return target_; }

 private:
  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  int writeError_ = 0;
};

// Creates a new file beside `path`, named "<path>.quarn-<kind>-<pid>-<n>",
// exclusively; returns it open for writing (the caller closes it) with its
// name in `name`, or null with errno set. With `registerForCleanup` the name
// is registered for removal on interruption before the file is created (the
// caller unregisters it); call that inside a GuardedStep.
std::FILE* CreateBesideExclusively(const std::string& path, const char* kind, std::string& name,
                                   bool registerForCleanup);

}  // namespace quarn::cli

#endif
