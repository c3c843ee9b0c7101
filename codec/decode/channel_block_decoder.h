// The one- and two-channel block formats: 4 x 4 blocks of 8 bytes per
// channel, each laid out like the interpolated alpha block of DXT5 (two end
// points, then sixteen 3-bit codes). One channel decodes to grey, two to red
// and green.
#ifndef QUARN_CODEC_DECODE_CHANNEL_BLOCK_DECODER_H
#define QUARN_CODEC_DECODE_CHANNEL_BLOCK_DECODER_H

#include <cstdint>

namespace quarn {

// Byte size of a level of `width` x `height` in the one-channel (8 bytes per
// block) or two-channel (16 bytes per block) format, in 64 bits.
constexpr uint64_t ChannelBlockLevelBytes(uint32_t channels, uint32_t width, uint32_t height) {
  return uint64_t{8} * channels * ((uint64_t{width} + 3) / 4) * ((uint64_t{height} + 3) / 4);
}

// Decodes one level whose blocks are in `stored` (ChannelBlockLevelBytes of
// them) into width x height pixels of bytes blue, green, red, alpha, rows
// width x 4 bytes apart. One channel: blue = green = red = the value, alpha
// 255. Two channels (red block, then green block): blue 0, alpha 255.
// Texels past the right or bottom edge are skipped. Re-entrant.
void DecodeChannelBlockSurface(const uint8_t* stored, uint32_t width, uint32_t height, uint32_t channels,
                               uint8_t* pixels);

}  // namespace quarn

#endif
