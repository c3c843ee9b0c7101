// Where bytes go when a texture is written and where they come from when one
// is read: the one interface every container writer and reader works on, so
// that a file, a temporary file of the tool or memory in a test all serve.
#ifndef QUARN_CODEC_CORE_BYTE_STREAM_H
#define QUARN_CODEC_CORE_BYTE_STREAM_H

#include <cstddef>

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

}  // namespace quarn

#endif
