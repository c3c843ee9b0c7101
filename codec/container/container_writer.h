// The shape every container writer has: the header, then each level as the
// encoder makes it, then whatever follows the levels. All state belongs to
// the writer object, so one writer per call makes the writing re-entrant.
#ifndef QUARN_CODEC_CONTAINER_CONTAINER_WRITER_H
#define QUARN_CODEC_CONTAINER_CONTAINER_WRITER_H

#include <cstdint>

namespace quarn {

class ContainerWriter {
 public:
  virtual ~ContainerWriter() = default;
  // Writes what comes before the first level (nothing for some containers).
  virtual void Begin() = 0;
  // Takes level `level` (0 for the image itself); levels come in order.
  // Returns whether the container took the level (the level number the C
  // exports report as their last level).
  virtual bool WriteLevel(const uint8_t* bytes, int32_t level, int32_t byteCount) = 0;
  // Writes what comes after the levels.
  virtual void Finish() {}
  // Whether every level reached its destination (false when a level file
  // could not be opened).
  virtual bool complete() const { return true; }
};

}  // namespace quarn

#endif
