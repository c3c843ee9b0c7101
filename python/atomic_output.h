// Files that appear complete or not at all: bytes go to a temporary file in
// the target's folder, renamed over the target once every byte is written
// and flushed; an abandoned or failed file leaves nothing behind.
#ifndef QUARN_PYTHON_ATOMIC_OUTPUT_H
#define QUARN_PYTHON_ATOMIC_OUTPUT_H

#include <cstdio>
#include <string>

#include "quarn/codec.hpp"

namespace quarn::python {

class AtomicOutput final : public ByteSink {
 public:
  AtomicOutput() = default;
  ~AtomicOutput() override;  // removes the temporary file unless committed
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Creates the temporary file for `target`; false with `error` set (e.g.
  // "cannot create out/a.dds (No such file or directory)").
  bool Open(const std::string& target, std::string& error);
  void Write(const void* data, size_t byteCount) override;
  // Flushes, closes and renames onto the target; false with `error` set when
  // a write, the flush or the rename failed (the temporary file is removed).
  bool Commit(std::string& error);
  void Abandon();

  const std::string& target() const { return target_; }

 private:
  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  int writeError_ = 0;  // errno of the first failed write
};

}  // namespace quarn::python

#endif
