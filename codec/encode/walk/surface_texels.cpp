/*
 * Splits a surface's texel words into channels and reads the words of one block. ChannelOf derives
 * each channel's shift and largest value from its mask. ChannelScale precomputes value / largest
 * for channels of up to 8 bits. SurfaceTexels ties these to the surface's base pointer, pitch and
 * texel size, so ReadBlock can fetch just the clipped part of a block.
 */
#include "codec/encode/walk/surface_texels.h"

#include <cstddef>

#include "codec/core/little_endian.h"

namespace quarn {
namespace {

// Reads the texel word little-endian, at most 4 bytes of it.
uint32_t ReadTexel(const uint8_t* p, uint32_t bytesPerTexel) {
  if (bytesPerTexel >= 4) {
    // The common case as one fixed-length read, which compiles to one load.
    return LoadLE32(p);
  }
  // Narrower texels build the word one byte at a time, first byte lowest, and the upper bytes stay
  // 0.
  uint32_t word = 0;
  for (uint32_t i = 0; i < bytesPerTexel; ++i) word |= static_cast<uint32_t>(p[i]) << (8 * i);
  return word;
}

}  // namespace

Channel ChannelOf(uint32_t mask) {
  Channel channel;
  channel.mask = mask;
  if (mask == 0) return channel;
  while (((mask >> channel.shift) & 1u) == 0) ++channel.shift;
  channel.largest = mask >> channel.shift;
  return channel;
}

ChannelScale::ChannelScale(const Channel& channel) : largest_(static_cast<double>(channel.largest)) {
  // Only channels with a largest value below 256 fit the 256-entry table; wider ones divide on
  // each call. A largest value of 0 leaves the table at zeros, so a missing channel reads as 0.
  tabulated_ = channel.largest < 256;
  if (!tabulated_ || channel.largest == 0) return;
  for (uint32_t v = 0; v <= channel.largest; ++v) table_[v] = static_cast<double>(v) / largest_;
}

// (bitCount + 7) / 8 rounds up to whole bytes, so 24 bits gives 3 bytes per texel and 32 gives 4.
SurfaceTexels::SurfaceTexels(const SurfaceDesc& desc)
    : red(ChannelOf(desc.redMask)),
      green(ChannelOf(desc.greenMask)),
      blue(ChannelOf(desc.blueMask)),
      alpha(ChannelOf(desc.alphaMask)),
      redScale(red),
      greenScale(green),
      blueScale(blue),
      base_(static_cast<const uint8_t*>(desc.surface)),
      pitch_(desc.pitch),
      bytesPerTexel_((desc.bitCount + 7) / 8) {}

void SurfaceTexels::ReadBlock(int64_t bx, int64_t by, int32_t clippedWidth, int32_t clippedHeight,
                              uint32_t words[16]) const {
  for (int32_t y = 0; y < clippedHeight; ++y) {
    // The row offset is formed in ptrdiff_t, so row number times pitch is not limited to 32-bit
    // arithmetic.
    const uint8_t* row =
        base_ + static_cast<ptrdiff_t>(by + y) * pitch_ + static_cast<ptrdiff_t>(bx) * bytesPerTexel_;
    for (int32_t x = 0; x < clippedWidth; ++x) words[4 * y + x] = ReadTexel(row + x * bytesPerTexel_, bytesPerTexel_);
  }
}

}  // namespace quarn
