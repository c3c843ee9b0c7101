#include "atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "interrupt_cleanup.h"
#include "platform/platform.h"

namespace quarn::cli {

namespace {

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

std::FILE* CreateBesideExclusively(const std::string& path, const char* kind, std::string& name,
                                   bool registerForCleanup) {
  // The process number and a counter make the name differ between the
  // threads of one run and between runs. The name is guessable, so a name
  // someone else took (a file or a planted link) is skipped, never reused.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path + ".quarn-" + kind + "-" + std::to_string(platform::ProcessId()) + "-" + std::to_string(counter++);
    // Registered before it exists: an interruption finds it either
    // registered or not yet created.
    if (registerForCleanup && !RegisterTemporaryFile(name)) {
      errno = ENAMETOOLONG;
      return nullptr;
    }
    if (std::FILE* file = platform::CreateFileExclusively(name)) return file;
    const int error = errno;
    if (registerForCleanup) UnregisterTemporaryFile(name);
    errno = error;
    if (error != EEXIST) return nullptr;
  }
  errno = EEXIST;
  return nullptr;
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Open(const std::string& target, std::string& error) {
  Abandon();
  target_ = target;
  failed_ = false;
  writeError_ = 0;
  // Created inside a guarded step: an interruption either comes before (and
  // nothing is created) or waits until the file is registered and there.
  const GuardedStep step;
  if (!step.ok()) {
    error = "cannot create " + target + " (the run was interrupted)";
    return false;
  }
  std::string name;
  file_ = CreateBesideExclusively(target, "tmp", name, true);
  if (!file_) {
    error = "cannot create " + target + " (" + Reason(errno) + ")";
    return false;
  }
  temporary_ = name;
  return true;
}

void AtomicFile::Write(const void* data, size_t byteCount) {
  if (!file_ || failed_ || byteCount == 0) return;
  if (std::fwrite(data, 1, byteCount, file_) != byteCount) {
    failed_ = true;
    writeError_ = errno;
  }
}

bool AtomicFile::Finish(std::string& error) {
  if (!file_) {
    error = "internal error: " + target_ + " was not opened";
    return false;
  }
  const bool onDisk = !failed_ && platform::FlushToDisk(file_);
  int reason = failed_ ? writeError_ : errno;
  const bool closed = std::fclose(file_) == 0;
  if (onDisk && !closed) reason = errno;
  file_ = nullptr;
  if (!onDisk || !closed) {
    error = "cannot write " + target_ + " (" + Reason(reason) + ")";
    Abandon();
    return false;
  }
  return true;
}

bool AtomicFile::MoveIntoPlace(std::string& error) {
  if (!platform::RenameReplacing(temporary_, target_)) {
    error = "cannot put the finished file in place as " + target_ + " (" + Reason(errno) + ")";
    return false;
  }
  UnregisterTemporaryFile(temporary_);
  temporary_.clear();
  return true;
}

bool AtomicFile::Commit(std::string& error) {
  if (!Finish(error)) return false;
  bool moved = false;
  {
    const GuardedStep step;
    if (!step.ok()) {
      error = "cannot write " + target_ + " (the run was interrupted)";
    } else {
      moved = MoveIntoPlace(error);
    }
  }
  if (!moved) Abandon();
  return moved;
}

void AtomicFile::Abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    platform::RemoveFile(temporary_);
    UnregisterTemporaryFile(temporary_);
    temporary_.clear();
  }
}

}  // namespace quarn::cli
