// Byte streams over C files that the caller opened and will close.
#ifndef QUARN_CODEC_CORE_FILE_BYTE_STREAM_H
#define QUARN_CODEC_CORE_FILE_BYTE_STREAM_H

#include <cstdio>

#include "codec/core/byte_stream.h"

namespace quarn {

// Appends to a C file; a null file swallows the bytes.
class FileByteSink final : public ByteSink {
 public:
  explicit FileByteSink(std::FILE* file) : file_(file) {}
  void Write(const void* data, size_t byteCount) override {
    if (file_ && byteCount) std::fwrite(data, 1, byteCount, file_);
  }

 private:
  std::FILE* file_;
};

// Reads from a C file; a null file reads nothing.
class FileByteSource final : public ByteSource {
 public:
  explicit FileByteSource(std::FILE* file) : file_(file) {}
  size_t Read(void* buffer, size_t byteCount) override {
    return (file_ && byteCount) ? std::fread(buffer, 1, byteCount, file_) : 0;
  }

 private:
  std::FILE* file_;
};

}  // namespace quarn

#endif
