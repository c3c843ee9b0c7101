/*
 * Gives each stored kind its byte size and a decoder into blue, green, red, alpha pixels. Block
 * kinds are sized in whole 4x4 blocks and handed to the shared block-surface decoders. Masked
 * layouts are sized in whole pixels and decoded here: each channel is cut out by its mask and
 * widened to 8 bits. DecodeStoredLevel reads the number of bytes that StoredLevelBytes gives for
 * the same format and sides, so the buffer is sized with the second before calling the first.
 */
#include "codec/container/stored_format.h"

#include <cstddef>

#include "codec/decode/channel_block_decoder.h"
#include "codec/decode/decode_surface.h"
#include "codec/decode/source_format.h"

namespace quarn {
namespace {

// The loop never ends for a zero mask, so WidenMaskedField returns early on that case before
// calling it.
uint32_t LowestSetBit(uint32_t mask) {
  uint32_t shift = 0;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Each pixel is bitCount / 8 little-endian bytes, and rows follow one another without padding. A
// luminance layout copies the red-mask value into blue and green. With no alpha mask, alpha is
// 255.
void DecodeMaskedPixels(const PixelMasks& masks, const uint8_t* stored, uint32_t width, uint32_t height,
                        uint8_t* pixels) {
  const size_t count = size_t{width} * height;
  const uint32_t bytes = masks.bitCount / 8;
  for (size_t i = 0; i < count; ++i, stored += bytes, pixels += 4) {
    uint32_t value = 0;
    for (uint32_t b = 0; b < bytes; ++b) value |= uint32_t(stored[b]) << (8 * b);
    const uint8_t red = WidenMaskedField(value, masks.red);
    pixels[0] = masks.luminance ? red : WidenMaskedField(value, masks.blue);
    pixels[1] = masks.luminance ? red : WidenMaskedField(value, masks.green);
    pixels[2] = red;
    pixels[3] = masks.alpha != 0 ? WidenMaskedField(value, masks.alpha) : 255;
  }
}

}  // namespace

StoredFormat BlockStoredFormat(StoredKind kind, const char* name) {
  StoredFormat format;
  format.kind = kind;
  format.name = name;
  return format;
}

StoredFormat MaskedStoredFormat(const char* name, uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue,
                                uint32_t alpha, bool luminance) {
  StoredFormat format;
  format.kind = StoredKind::Masked;
  format.name = name;
  format.masks = {bitCount, red, green, blue, alpha, luminance};
  return format;
}

uint32_t CountSetBits(uint32_t mask) {
  uint32_t count = 0;
  for (; mask != 0; mask &= mask - 1) ++count;
  return count;
}

uint8_t WidenMaskedField(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const uint32_t shift = LowestSetBit(mask);
  const uint32_t bits = CountSetBits(mask);
  uint32_t field = (value & mask) >> shift;
  // Fields of 8 bits or more keep their top 8 bits: a 10-bit field of 1023 gives 1023 >> 2 = 255.
  if (bits >= 8) return uint8_t(field >> (bits - 8));
  // Repeat the field's bits downwards from the top: 5-bit q gives
  // (q << 3) | (q >> 2), 1-bit 1 gives 255.
  uint32_t wide = field << (8 - bits);
  // A 3-bit field of 5 starts as 160, ORs in 160 >> 3 = 20 to make 180, then 180 >> 6 = 2 to make
  // 182. The loop stops once 9 bits are filled.
  for (uint32_t filled = bits; filled < 8; filled += bits) wide |= wide >> filled;
  return uint8_t(wide);
}

uint64_t StoredLevelBytes(const StoredFormat& format, uint32_t width, uint32_t height) {
  // Each side rounds up to whole 4x4 blocks: 5 x 3 gives 2 x 1 = 2 blocks, which is 16 bytes in
  // DXT1. Widening to 64 bits before adding 3 keeps a side near UINT32_MAX from wrapping.
  const uint64_t blocks = ((uint64_t{width} + 3) / 4) * ((uint64_t{height} + 3) / 4);
  switch (format.kind) {
    case StoredKind::Dxt1:
    case StoredKind::Bc4:
      return 8 * blocks;
    case StoredKind::Dxt3:
    case StoredKind::Dxt5:
    case StoredKind::Bc5:
      return 16 * blocks;
    case StoredKind::Masked:
      break;
  }
  // Whole bytes per pixel, computed in 64 bits: 16-bit pixels at 5 x 3 give 2 x 5 x 3 = 30 bytes.
  return uint64_t{format.masks.bitCount / 8} * width * height;
}

void DecodeStoredLevel(const StoredFormat& format, const uint8_t* stored, uint32_t width, uint32_t height,
                       uint8_t* pixels) {
  switch (format.kind) {
    case StoredKind::Dxt1:
      DecodeBlockSurface(stored, width, height, pixels, SourceDXT1);
      return;
    case StoredKind::Dxt3:
      DecodeBlockSurface(stored, width, height, pixels, SourceDXT3);
      return;
    case StoredKind::Dxt5:
      DecodeBlockSurface(stored, width, height, pixels, SourceDXT5);
      return;
    case StoredKind::Bc4:
      // The last argument is the channel count: 1 for BC4 and 2 for BC5.
      DecodeChannelBlockSurface(stored, width, height, 1, pixels);
      return;
    case StoredKind::Bc5:
      DecodeChannelBlockSurface(stored, width, height, 2, pixels);
      return;
    case StoredKind::Masked:
      DecodeMaskedPixels(format.masks, stored, width, height, pixels);
      return;
  }
}

}  // namespace quarn
