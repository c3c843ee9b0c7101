// Where bytes go when a texture is written and where they come from when one
// is read: the one interface every container writer and reader works on, so
// that a file, a temporary file of the tool or memory in a test all serve;
// and the two callbacks that take encoded levels one at a time.
#ifndef QUARN_CODEC_CORE_BYTE_STREAM_H
#define QUARN_CODEC_CORE_BYTE_STREAM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace quarn {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const void* data, size_t byteCount) = 0;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `byteCount` bytes into `buffer`; returns how many were read.
  // A short read leaves the rest of the buffer as it was.
  virtual size_t Read(void* buffer, size_t byteCount) = 0;
};

// Receives each encoded level: its bytes (valid only during the call), its
// number (0 for the image itself) and its byte count.
using LevelCallback = std::function<void(const uint8_t* bytes, int32_t level, int32_t byteCount)>;

// Gives the sink of one level of a container written one file per level,
// asked in level order; the sink is released once its level is written.
// Null skips the level.
using LevelSinkOpener = std::function<std::unique_ptr<ByteSink>(int32_t level)>;

}  // namespace quarn

#endif
