// The level loop of the engine and its two level-making steps.
#ifndef QUARN_CODEC_ENGINE_COMPRESS_LEVELS_H
#define QUARN_CODEC_ENGINE_COMPRESS_LEVELS_H

#include <cstdint>
#include <functional>
#include <vector>

#include "codec/engine/encode_settings.h"
#include "codec/mip/rgba_image.h"

namespace quarn {

// Reads row `y` of the context's source into `out` (`width` pixels),
// dithering and cutting alpha to one bit as the settings ask.
void LoadBaseRow(const EncodeContext& context, int32_t y, int32_t width, uint32_t* out);

// LoadBaseRow for every row of `level` (width x height pixels).
void LoadBaseLevel(const EncodeContext& context, RgbaImage& level);

// Where the level loop hands each level's bytes (valid during the call).
using LevelSink = std::function<void(const uint8_t* bytes, int32_t level, size_t byteCount)>;

// Reduces `level` in place to half its size (rounding up) with the 2x2 box
// filter; with `oneBitAlpha` the result's alpha becomes 0 (below 127) or 255.
void HalveLevelInPlace(RgbaImage& level, bool oneBitAlpha);

// Encodes one level in `format` (10 to 19) into `out`, which holds
// LevelByteSize(format, width, height) bytes; a block level's rows are
// shared by `threads` threads, with the same bytes as on one.
void EncodeLevelInto(const RgbaImage& level, int32_t format, uint8_t* out, int32_t threads = 1);

// Loads the base level and hands every level from the image down to 1 x 1
// (each the box filter of the one before, made in place) to `callback`.
void CompressLevels(EncodeContext& context, int32_t format, const LevelCallback& callback);

}  // namespace quarn

#endif
