/*
 * Turns a working image level into DXT block bytes, either the whole level at once through the
 * four EncodeDXT entries or one band of block rows at a time through EncodeBlockLevelRows. Both
 * paths describe the image as a 32-bit surface with DescribeLevel and hand it to the block walk
 * with kColourWeights. The format picks the block flags and whether the alpha mask is set.
 */
#include "codec/encode/walk/block_encoder.h"

#include <new>

#include "codec/core/texture_format.h"
#include "codec/encode/colour_block_fit.h"
#include "codec/core/surface_desc.h"
#include "codec/encode/walk/block_surface.h"
#include "codec/encode/walk/level_surface.h"
#include "codec/mip/out_of_memory.h"

namespace quarn {

namespace {

// Sizes the zero-filled output with BlockSurfaceSize before the walk fills it. A failed allocation
// goes to ExitNotEnoughMemory instead of escaping as an exception.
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

struct BlockLevelFormat {
  uint32_t blockFlags = ColourOpaque;
  uint32_t alphaMask = 0;
};

// DXT1 and any format other than the three alpha-bearing ones encode opaque with alpha mask 0, so
// their alpha is never read.
BlockLevelFormat BlockLevelFormatOf(int32_t format) {
  switch (format) {
    case FormatDXT1a:
      return {ColourAlphaCut, 0xFF000000u};
    case FormatDXT3:
      return {AlphaExplicit, 0xFF000000u};
    case FormatDXT5:
      return {AlphaInterpolated, 0xFF000000u};
    default:
      return {ColourOpaque, 0};
  }
}

}  // namespace

// Rounds up, so a height of 1 to 4 gives one row and 5 gives two.
uint32_t BlockRowCount(const RgbaImage& image) { return (static_cast<uint32_t>(image.height) + 3) / 4; }

void EncodeBlockLevelRows(const RgbaImage& image, int32_t format, uint8_t* level, uint32_t firstRow,
                          uint32_t rowCount) {
  const BlockLevelFormat blockFormat = BlockLevelFormatOf(format);
  const SurfaceDesc desc = DescribeLevel(image, blockFormat.alphaMask);
  // The size of a surface one texel high, which is one row of blocks. Row firstRow starts rowBytes
  // * firstRow bytes into the level.
  const size_t rowBytes = BlockSurfaceSize(desc.width, 1, blockFormat.blockFlags);
  EncodeBlockRows(desc, level + rowBytes * firstRow, blockFormat.blockFlags, kColourWeights, LibraryFitters(),
                  firstRow, rowCount);
}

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
