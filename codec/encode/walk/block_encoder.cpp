#include "codec/encode/walk/block_encoder.h"

#include <new>

#include "codec/encode/colour_block_fit.h"
#include "codec/core/surface_desc.h"
#include "codec/encode/walk/block_surface.h"
#include "codec/encode/walk/level_surface.h"
#include "codec/mip/out_of_memory.h"

namespace quarn {

namespace {

std::vector<uint8_t> EncodeBlockLevel(const RgbaImage& image, uint32_t blockFlags, uint32_t alphaMask) {
  const SurfaceDesc desc = DescribeLevel(image, alphaMask);
  std::vector<uint8_t> out;
  try {
    out.assign(BlockSurfaceSize(desc, blockFlags), 0);
  } catch (const std::bad_alloc&) {
    // The same fatal condition as a working image that cannot be made.
    ExitNotEnoughMemory();
  }
  EncodeBlockSurface(desc, out.data(), blockFlags, kColourWeights);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeDXT1(const RgbaImage& image) { return EncodeBlockLevel(image, ColourOpaque, 0); }

std::vector<uint8_t> EncodeDXT1a(const RgbaImage& image) {
  return EncodeBlockLevel(image, ColourAlphaCut, 0xFF000000u);
}

std::vector<uint8_t> EncodeDXT3(const RgbaImage& image) {
  return EncodeBlockLevel(image, AlphaExplicit, 0xFF000000u);
}

std::vector<uint8_t> EncodeDXT5(const RgbaImage& image) {
  return EncodeBlockLevel(image, AlphaInterpolated, 0xFF000000u);
}

}  // namespace quarn
