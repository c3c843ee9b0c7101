/*
 * Writes a file so that the target only ever changes by a rename: Open creates a uniquely named
 * temporary file beside the target, Write appends to it and records the first failure, and Commit
 * flushes, closes and renames it over the target. Abandon, also run by the destructor and at the
 * start of Open, closes and deletes any unfinished temporary file.
 */
#include "atomic_output.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace quarn::python {

AtomicOutput::~AtomicOutput() { Abandon(); }

bool AtomicOutput::Open(const std::string& target, std::string& error) {
  Abandon();
  // The process number and a counter make the name differ between threads
  // and processes. A name someone else took (a file or a planted link) is
  // skipped, never opened.
  static std::atomic<unsigned> counter{0};
  target_ = target;
  for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
    temporary_ = target + ".quarn-tmp-" + std::to_string(platform::ProcessId()) + "-" + std::to_string(counter++);
    file_ = platform::CreateFileExclusively(temporary_);
    // Only a name that already exists is retried, up to 100 times; any other error ends the loop
    // at once and its errno is reported.
    if (!file_ && errno != EEXIST) break;
  }
  if (!file_) {
    error = "cannot create " + target + " (" + std::strerror(errno) + ")";
    temporary_.clear();
    return false;
  }
  writeError_ = 0;
  return true;
}

void AtomicOutput::Write(const void* data, size_t byteCount) {
  if (!file_ || writeError_ || byteCount == 0) return;
  if (std::fwrite(data, 1, byteCount, file_) != byteCount) writeError_ = errno ? errno : EIO;
}

bool AtomicOutput::Commit(std::string& error) {
  if (!file_) {
    error = "cannot write " + target_ + " (not open)";
    return false;
  }
  int failure = writeError_;
  // The first failure wins: an earlier write error is kept over a flush or close error.
  if (!platform::FlushToDisk(file_) && !failure) failure = errno ? errno : EIO;
  if (std::fclose(file_) != 0 && !failure) failure = errno;
  file_ = nullptr;
  if (failure) {
    error = "cannot write " + target_ + " (" + std::strerror(failure) + ")";
    Abandon();
    return false;
  }
  if (!platform::RenameReplacing(temporary_, target_)) {
    error = "cannot put the finished file in place as " + target_ + " (" + std::strerror(errno) + ")";
    Abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void AtomicOutput::Abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    platform::RemoveFile(temporary_);
    temporary_.clear();
  }
}

}  // namespace quarn::python
