// Reading the texels of a block out of a surface description: the channels
// its masks select, each value divided by its channel's largest value.
#ifndef QUARN_CODEC_ENCODE_WALK_SURFACE_TEXELS_H
#define QUARN_CODEC_ENCODE_WALK_SURFACE_TEXELS_H

#include <cstdint>

#include "codec/core/surface_desc.h"

namespace quarn {

// One channel of the texel word: its mask, the mask's trailing zero count,
// and the largest value the channel can hold.
struct Channel {
  uint32_t mask = 0;
  uint32_t shift = 0;
  uint32_t largest = 0;

  uint32_t ValueOf(uint32_t word) const { return (word & mask) >> shift; }
};

Channel ChannelOf(uint32_t mask);

// Each value of a channel of at most 8 bits divided by the channel's largest
// value, worked out once per surface instead of once per texel (the same
// division, so the same bits). A channel the surface lacks reads as 0.
class ChannelScale {
 public:
  explicit ChannelScale(const Channel& channel);
  double operator()(uint32_t value) const {
    return tabulated_ ? table_[value] : static_cast<double>(value) / largest_;
  }

 private:
  double largest_;
  bool tabulated_ = false;
  double table_[256] = {};
};

// A surface's texels as the block walk reads them.
class SurfaceTexels {
 public:
  explicit SurfaceTexels(const SurfaceDesc& desc);

  // Reads the texel words of the block at texel (bx, by) that lie inside
  // the surface (clipped width by clipped height, row-major into `words`,
  // 4 per row); nothing past its real width or height is read.
  void ReadBlock(int64_t bx, int64_t by, int32_t clippedWidth, int32_t clippedHeight, uint32_t words[16]) const;

  const Channel red;
  const Channel green;
  const Channel blue;
  const Channel alpha;
  const ChannelScale redScale;
  const ChannelScale greenScale;
  const ChannelScale blueScale;

 private:
  const uint8_t* base_;
  int32_t pitch_;
  uint32_t bytesPerTexel_;
};

}  // namespace quarn

#endif
