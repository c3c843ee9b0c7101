// The pieces the two halves of the front door (include/quarn/codec.hpp)
// share: the image checks and the container writer for a request.
#ifndef QUARN_CODEC_API_FRONT_DOOR_PARTS_H
#define QUARN_CODEC_API_FRONT_DOOR_PARTS_H

#include <memory>

#include "codec/container/container_writer.h"
#include "quarn/codec.hpp"

namespace quarn {

// What a texture about to be written looks like.
struct TextureShape {
  int32_t format = 0;
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* firstPixel = nullptr;  // blue, green, red
};

// Ok with `writer` set, or why the request cannot be written. `sink` serves
// the single-file containers, `openLevel` the per-level files; the one the
// container does not use may be null.
Status MakeContainerWriter(Container container, const TextureShape& shape, ByteSink* sink,
                           const LevelSinkOpener* openLevel, const WriteOptions& options,
                           std::unique_ptr<ContainerWriter>& writer);

// Null image, planes and geometry, as EncodeTexture checks them.
Status CheckImage(const ImageView& image, const EncodeOptions& options);

}  // namespace quarn

#endif
