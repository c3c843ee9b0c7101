/*
 * Writes FS70 textures in one of two ways. Either every level goes into one sink behind one
 * header, in call order, or each level goes into its own sink, opened on demand, with a header for
 * that level's sides. Level bytes pass through unchanged, and a byte count of zero or less writes
 * nothing.
 */
#include "codec/container/fs70_writer.h"

#include <vector>

#include "codec/container/fs70_header.h"
#include "codec/core/level_size.h"

namespace quarn {

void Fs70TextureWriter::Begin() {
  const std::vector<uint8_t> header = BuildFsHeader(format_, width_, height_, mipHeader_);
  // A format with no table row gets no header, but its levels are still written.
  if (!header.empty()) sink_.Write(header.data(), header.size());
}

bool Fs70TextureWriter::WriteLevel(const uint8_t* bytes, int32_t, int32_t byteCount) {
  if (byteCount > 0) sink_.Write(bytes, static_cast<size_t>(byteCount));
  return true;
}

void WriteFs70LevelFile(ByteSink& sink, int32_t format, int32_t width, int32_t height, const uint8_t* bytes,
                        int32_t byteCount) {
  const std::vector<uint8_t> header = BuildFsHeader(format, width, height, false);
  if (!header.empty()) sink.Write(header.data(), header.size());
  if (byteCount > 0) sink.Write(bytes, static_cast<size_t>(byteCount));
}

bool MipFilesWriter::WriteLevel(const uint8_t* bytes, int32_t level, int32_t byteCount) {
  // A missing opener is treated like a sink that failed to open.
  std::unique_ptr<ByteSink> sink = openLevel_ ? openLevel_(level) : nullptr;
  const int32_t width = levelWidth_;
  const int32_t height = levelHeight_;
  // Sides halve rounding up, as the encoder makes the levels.
  levelWidth_ = NextLevelSide(width);
  levelHeight_ = NextLevelSide(height);
  if (!sink) {
    skippedLevel_ = true;
    // Returning false reports this level as skipped, and complete() stays false from then on.
    return false;
  }
  WriteFs70LevelFile(*sink, format_, width, height, bytes, byteCount);
  return true;
}

}  // namespace quarn
