#include "codec/encode/walk/block_surface.h"

#include "codec/encode/walk/block_packing.h"
#include "codec/encode/walk/surface_texels.h"

namespace quarn {
namespace {

// What the walk knows of one block after sorting its texels: where each
// position goes in the fit lists, and the alpha value of each position.
struct SortedBlock {
  int32_t clippedWidth = 0;
  int32_t clippedHeight = 0;
  SlotMap colourSlot;
  SlotMap alphaSlot;
  uint32_t alphaValues[16];
  uint32_t alphaLargest = 1;
};

// The settings of the walk that hold for every block of the surface.
struct WalkRules {
  bool hasAlpha = false;
  // Texels whose masked alpha word is at most this level are cut (alpha 128
  // of 255 and below for an 8-bit channel).
  uint32_t cutLevel = 0;
  bool alphaCut = false;
  bool cutTexels = false;
  uint32_t alphaBlockType = 0;  // 0, AlphaExplicit or AlphaInterpolated
};

WalkRules RulesFor(const SurfaceTexels& texels, uint32_t blockFlags) {
  WalkRules rules;
  const Channel& alpha = texels.alpha;
  rules.hasAlpha = alpha.mask != 0;
  rules.cutLevel = static_cast<uint32_t>(((static_cast<uint64_t>(alpha.largest) * 128u) / 255u) << alpha.shift);
  rules.alphaCut = (blockFlags & 0xFFu) == ColourAlphaCut;
  rules.cutTexels = rules.alphaCut && rules.hasAlpha;
  rules.alphaBlockType = blockFlags & 0xFF00u;
  return rules;
}

// Visits the 16 positions in row-major order: positions outside the image
// take no part; the others get the next alpha slot and, unless cut for
// their alpha, the next colour slot with their colour in `colourFit`.
void SortTexels(const SurfaceTexels& texels, const WalkRules& rules, const uint32_t words[16], SortedBlock& block,
                ColourBlockFit& colourFit) {
  int32_t n = 0;
  int32_t inside = 0;
  for (int32_t k = 0; k < 16; ++k) {
    const int32_t x = k & 3;
    const int32_t y = k >> 2;
    if (x >= block.clippedWidth || y >= block.clippedHeight) {
      block.colourSlot[k] = -1;
      block.alphaSlot[k] = -1;
      block.alphaValues[k] = 0;
      continue;
    }
    const uint32_t word = words[k];
    // A surface without an alpha channel counts as opaque.
    block.alphaValues[k] = rules.hasAlpha ? texels.alpha.ValueOf(word) : 1;
    block.alphaSlot[k] = inside++;
    if (rules.cutTexels && (word & texels.alpha.mask) <= rules.cutLevel) {
      block.colourSlot[k] = -1;
      continue;
    }
    block.colourSlot[k] = n;
    colourFit.texel[n][0] = texels.redScale(texels.red.ValueOf(word));
    colourFit.texel[n][1] = texels.greenScale(texels.green.ValueOf(word));
    colourFit.texel[n][2] = texels.blueScale(texels.blue.ValueOf(word));
    ++n;
  }
  colourFit.count = n;
  block.alphaLargest = rules.hasAlpha ? texels.alpha.largest : 1;
}

// Writes the block's alpha block, if it has one; returns the bytes written.
int32_t EncodeAlphaBlock(const WalkRules& rules, const SortedBlock& block, const BlockFitters& fitters,
                         AlphaBlockFit& alphaFit, uint8_t* out) {
  if (rules.alphaBlockType == AlphaExplicit) {
    PackExplicitAlpha(block.alphaValues, block.alphaLargest, block.clippedWidth, block.clippedHeight, out);
    return 8;
  }
  if (rules.alphaBlockType != AlphaInterpolated) return 0;
  alphaFit.count = 0;
  for (int32_t k = 0; k < 16; ++k) {
    if (block.alphaSlot[k] < 0) continue;
    const uint32_t value = block.alphaValues[k];
    alphaFit.alpha[alphaFit.count++] =
        value == block.alphaLargest ? 1.0f : static_cast<float>(value) / static_cast<float>(block.alphaLargest);
  }
  fitters.alpha(alphaFit);
  PackInterpolatedAlpha(alphaFit, block.alphaSlot, out);
  return 8;
}

// Fits (unless no texel takes part) and writes the block's colour block.
void EncodeColourBlock(const WalkRules& rules, const SortedBlock& block, const BlockFitters& fitters,
                       ColourBlockFit& colourFit, uint8_t* out) {
  const int32_t n = colourFit.count;
  colourFit.colours = n >= block.clippedWidth * block.clippedHeight ? 4 : 3;
  colourFit.alphaBlock = rules.alphaBlockType != 0;
  if (n == 0) {
    for (auto& end : colourFit.end) end[0] = end[1] = end[2] = 0;
    colourFit.mode = 3;
  } else {
    fitters.colour(colourFit);
  }
  PackColourBlock(colourFit, rules.alphaCut, block.colourSlot, out);
}

}  // namespace

BlockFitters LibraryFitters() {
  BlockFitters fitters;
  fitters.colour = FitColourBlock;
  fitters.alpha = FitAlphaBlock;
  return fitters;
}

void EncodeBlockRows(const SurfaceDesc& desc, uint8_t* out, uint32_t blockFlags, const float weights[3],
                     const BlockFitters& fitters, uint32_t firstRow, uint32_t rowCount) {
  const int64_t width = desc.width;
  const int64_t height = desc.height;
  const SurfaceTexels texels(desc);
  const WalkRules rules = RulesFor(texels, blockFlags);

  ColourBlockFit colourFit;
  AlphaBlockFit alphaFit;
  SortedBlock block;
  uint32_t words[16];
  const int64_t firstTexelRow = static_cast<int64_t>(firstRow) * 4;
  const int64_t endTexelRow = firstTexelRow + static_cast<int64_t>(rowCount) * 4;
  for (int64_t by = firstTexelRow; by < height && by < endTexelRow; by += 4) {
    block.clippedHeight = static_cast<int32_t>(height - by < 4 ? height - by : 4);
    for (int64_t bx = 0; bx < width; bx += 4) {
      block.clippedWidth = static_cast<int32_t>(width - bx < 4 ? width - bx : 4);
      texels.ReadBlock(bx, by, block.clippedWidth, block.clippedHeight, words);
      for (int32_t c = 0; c < 3; ++c) colourFit.weight[c] = static_cast<double>(weights[c]);
      SortTexels(texels, rules, words, block, colourFit);
      out += EncodeAlphaBlock(rules, block, fitters, alphaFit, out);
      EncodeColourBlock(rules, block, fitters, colourFit, out);
      out += 8;
    }
  }
}

void EncodeBlockSurfaceWith(const SurfaceDesc& desc, uint8_t* out, uint32_t blockFlags, const float weights[3],
                            const BlockFitters& fitters) {
  EncodeBlockRows(desc, out, blockFlags, weights, fitters, 0,
                  static_cast<uint32_t>((static_cast<uint64_t>(desc.height) + 3) / 4));
}

void EncodeBlockSurface(const SurfaceDesc& desc, uint8_t* out, uint32_t blockFlags, const float weights[3]) {
  EncodeBlockSurfaceWith(desc, out, blockFlags, weights, LibraryFitters());
}

}  // namespace quarn
