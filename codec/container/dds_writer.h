// Writes a DDS file: the "DDS " magic, the 124-byte header, every level.
#ifndef QUARN_CODEC_CONTAINER_DDS_WRITER_H
#define QUARN_CODEC_CONTAINER_DDS_WRITER_H

#include <cstdint>

#include "codec/container/container_writer.h"
#include "codec/core/byte_stream.h"

namespace quarn {

class DdsWriter final : public ContainerWriter {
 public:
  DdsWriter(ByteSink& sink, int32_t format, int32_t width, int32_t height)
      : sink_(sink), format_(format), width_(width), height_(height) {}

  // The magic and the header, in two writes.
  void Begin() override;
  bool WriteLevel(const uint8_t* bytes, int32_t level, int32_t byteCount) override;

 private:
  ByteSink& sink_;
  int32_t format_;
  int32_t width_;
  int32_t height_;
};

}  // namespace quarn

#endif
