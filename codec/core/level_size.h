// How big each level of a mip chain is: the sides of the next level and the
// byte size of one level in each output format.
#ifndef QUARN_CODEC_CORE_LEVEL_SIZE_H
#define QUARN_CODEC_CORE_LEVEL_SIZE_H

#include <cstdint>

#include "codec/core/texture_format.h"

namespace quarn {

// Largest side the encoder takes (its surface description is 16-bit signed).
constexpr int32_t kMaxImageSide = 32767;

// Byte size of one level of `width` x `height` pixels: whole 4x4 blocks for
// the block formats, width x height x bytes per pixel for the pixel formats.
// Computed in 64 bits so that callers can tell when a size does not fit.
constexpr uint64_t LevelByteSize(int32_t format, uint32_t width, uint32_t height) {
  return IsBlockFormat(format)
             ? uint64_t{BlockBytes(format)} * ((uint64_t{width} + 3) / 4) * ((uint64_t{height} + 3) / 4)
             : uint64_t{PixelBytes(format)} * width * height;
}

// Side of the next smaller mip level: halved, rounding up. Worked out in 64
// bits, so that a side of INT32_MAX read from a hostile header halves
// instead of overflowing.
constexpr int32_t NextLevelSide(int32_t side) { return static_cast<int32_t>((int64_t{side} + 1) / 2); }

// Levels of a whole chain from `width` x `height` down to 1 x 1 (1 for a
// single pixel; sides below 1 count as 1).
constexpr int32_t MipLevelCount(int32_t width, int32_t height) {
  int32_t count = 1;
  while (width > 1 || height > 1) {
    width = NextLevelSide(width);
    height = NextLevelSide(height);
    ++count;
  }
  return count;
}

}  // namespace quarn

#endif
