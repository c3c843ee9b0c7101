/*
 * Decodes levels in the one- and two-channel block formats: each 8-byte block is expanded through
 * the shared alpha palette builder into sixteen values, which the surface walk copies into the 4 x
 * 4 tile of 32-bit pixels it covers, clipping tiles at the right and bottom edges.
 */
#include "codec/decode/channel_block_decoder.h"

#include <algorithm>
#include <cstddef>

#include "codec/decode/block_palettes.h"

namespace quarn {
namespace {

// The sixteen values of one 8-byte channel block: end points, then 3-bit
// codes for texels 0-7 in bytes 2-4 and 8-15 in bytes 5-7, lowest bits first.
void DecodeChannelBlock(const uint8_t* block, uint8_t values[16]) {
  uint8_t palette[8];
  BuildAlphaPalette(block[0], block[1], palette);
  for (int half = 0; half < 2; ++half) {
    const uint8_t* codes = block + 2 + 3 * half;
    const uint32_t bits = uint32_t(codes[0]) | uint32_t(codes[1]) << 8 | uint32_t(codes[2]) << 16;
    for (int t = 0; t < 8; ++t) values[8 * half + t] = palette[(bits >> (3 * t)) & 7];
  }
}

}  // namespace

void DecodeChannelBlockSurface(const uint8_t* stored, uint32_t width, uint32_t height, uint32_t channels,
                               uint8_t* pixels) {
  const size_t pitch = size_t{width} * 4;
  for (uint64_t by = 0; by < height; by += 4) {
    const uint32_t rows = uint32_t(std::min<uint64_t>(4, height - by));
    for (uint64_t bx = 0; bx < width; bx += 4) {
      // Edge tiles keep only their inside texels: a width of 6 gives 4 columns for the first tile
      // and 2 for the second, yet each block is still consumed whole.
      const uint32_t columns = uint32_t(std::min<uint64_t>(4, width - bx));
      uint8_t first[16];
      uint8_t second[16] = {};
      DecodeChannelBlock(stored, first);
      if (channels == 2) DecodeChannelBlock(stored + 8, second);
      // Two channels advance 16 bytes past the red block and then the green one.
      stored += 8 * channels;
      for (uint32_t y = 0; y < rows; ++y) {
        uint8_t* out = pixels + size_t(by + y) * pitch + size_t(bx) * 4;
        for (uint32_t x = 0; x < columns; ++x, out += 4) {
          const uint8_t v = first[4 * y + x];
          if (channels == 2) {
            out[0] = 0;
            out[1] = second[4 * y + x];
            out[2] = v;
          } else {
            out[0] = out[1] = out[2] = v;
          }
          out[3] = 255;
        }
      }
    }
  }
}

}  // namespace quarn
