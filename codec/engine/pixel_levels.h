// The level loop of the six pixel formats, close to the speed of memory.
#ifndef QUARN_CODEC_ENGINE_PIXEL_LEVELS_H
#define QUARN_CODEC_ENGINE_PIXEL_LEVELS_H

#include <cstdint>

#include "codec/engine/compress_levels.h"
#include "codec/engine/encode_settings.h"

namespace quarn {

// Emits every level of the context's source in `format` (14 to 19), the
// bytes of CompressLevels' level loop: the base level is read, dithered and
// packed row by row while level 1 is filtered from the same rows, so the
// base level is never held as a whole working image; the smaller levels are
// made in place, and one output buffer serves every level. In 8888 the
// working pixels are the output bytes and are handed on as they stand; an
// untouched 32-bit source is handed on itself as level 0.
void CompressPixelLevels(const EncodeContext& context, int32_t format, const LevelSink& emit);

}  // namespace quarn

#endif
