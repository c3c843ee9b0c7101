// Writes FS70 BMP textures: one file holding every level behind one header,
// or one file per level, each with a header of its own level's sides.
#ifndef QUARN_CODEC_CONTAINER_FS70_WRITER_H
#define QUARN_CODEC_CONTAINER_FS70_WRITER_H

#include <cstdint>
#include <utility>

#include "codec/container/container_writer.h"
#include "codec/core/byte_stream.h"

namespace quarn {

// The header (none for formats the FS70 table does not hold), then every
// level. `mipHeader` only decides whether the header declares the smaller
// levels.
class Fs70TextureWriter final : public ContainerWriter {
 public:
  Fs70TextureWriter(ByteSink& sink, int32_t format, int32_t width, int32_t height, bool mipHeader)
      : sink_(sink), format_(format), width_(width), height_(height), mipHeader_(mipHeader) {}

  void Begin() override;
  bool WriteLevel(const uint8_t* bytes, int32_t level, int32_t byteCount) override;

 private:
  ByteSink& sink_;
  int32_t format_;
  int32_t width_;
  int32_t height_;
  bool mipHeader_;
};

// One level file: a header declaring `width` x `height` (no mip levels),
// then the level's bytes.
void WriteFs70LevelFile(ByteSink& sink, int32_t format, int32_t width, int32_t height, const uint8_t* bytes,
                        int32_t byteCount);

// One file per level, opened through `openLevel`: a header declaring that
// level's sides (no mip levels), then its bytes. A level whose sink cannot
// be opened is skipped; the sides still move on, so that the following
// files declare their own.
class MipFilesWriter final : public ContainerWriter {
 public:
  MipFilesWriter(LevelSinkOpener openLevel, int32_t format, int32_t width, int32_t height)
      : openLevel_(std::move(openLevel)), format_(format), levelWidth_(width), levelHeight_(height) {}

  void Begin() override {}
  bool WriteLevel(const uint8_t* bytes, int32_t level, int32_t byteCount) override;

  bool complete() const override { return !skippedLevel_; }

 private:
  LevelSinkOpener openLevel_;
  int32_t format_;
  int32_t levelWidth_;
  int32_t levelHeight_;
  bool skippedLevel_ = false;
};

}  // namespace quarn

#endif
