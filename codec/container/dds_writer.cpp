/*
 * Writes a DDS file as a ContainerWriter. Begin emits the header, built from the format and the
 * first level's sides and byte size, and each WriteLevel then appends that level's bytes
 * unchanged, in call order.
 */
#include "codec/container/dds_writer.h"

#include "codec/container/dds_header.h"
#include "codec/core/level_size.h"

namespace quarn {

void DdsWriter::Begin() {
  const auto width = static_cast<uint32_t>(width_);
  const auto height = static_cast<uint32_t>(height_);
  const std::array<uint8_t, kDdsDataOffset> bytes =
      BuildDdsHeader(width, height, format_, static_cast<uint32_t>(LevelByteSize(format_, width, height)));
  // The first 4 bytes of the built array are the magic; the rest is the header.
  sink_.Write(bytes.data(), 4);
  sink_.Write(bytes.data() + 4, kDdsHeaderSize);
}

bool DdsWriter::WriteLevel(const uint8_t* bytes, int32_t, int32_t byteCount) {
  if (byteCount > 0) sink_.Write(bytes, static_cast<size_t>(byteCount));
  return true;
}

}  // namespace quarn
