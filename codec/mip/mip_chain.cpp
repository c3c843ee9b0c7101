/*
 * Box-filters working pixels into half-size levels and builds the full chain for MipChain.
 * BoxFilterRowPair averages one pair of rows, and BoxFilterLevel runs it over a whole level. The
 * constructor first works out every level's size, then allocates one block for levels 1 and up and
 * fills the levels in order, each from the one before.
 */
#include "codec/mip/mip_chain.h"

#include <new>

#include "codec/core/level_size.h"
#include "codec/mip/out_of_memory.h"

namespace quarn {

void BoxFilterRowPair(const uint32_t* row0, const uint32_t* row1, int32_t width, uint32_t* out) {
  int32_t x = 0;
  // Width 5 gives out[0] and out[1] from column pairs, and out[2] from column 4 alone.
  for (; x + 1 < width; x += 2) out[x / 2] = AverageFourPixels(row0[x], row0[x + 1], row1[x], row1[x + 1]);
  if (x < width) {  // odd width: the last column stands in for the missing one
    out[x / 2] = AverageFourPixels(row0[x], row0[x], row1[x], row1[x]);
  }
}

void BoxFilterLevel(const uint32_t* source, int32_t width, int32_t height, uint32_t* target) {
  const int32_t targetWidth = NextLevelSide(width);
  for (int32_t y = 0; y < height; y += 2) {
    const uint32_t* row0 = source + static_cast<size_t>(y) * static_cast<size_t>(width);
    // A missing last row repeats the last row.
    const uint32_t* row1 = (y + 1 < height) ? row0 + width : row0;
    // Source rows y and y + 1 become target row y / 2.
    BoxFilterRowPair(row0, row1, width, target + static_cast<size_t>(y / 2) * static_cast<size_t>(targetWidth));
  }
}

MipChain::MipChain(const RgbaImage& base) {
  int32_t width = base.width;
  int32_t height = base.height;
  levels_.push_back(MipLevel{width, height, base.pixels()});

  // Sizes of levels 1 and up, then one buffer for all of them.
  size_t total = 0;
  // Sides round up until both are 1, so 5 x 3 goes to 3 x 2, then 2 x 1, then 1 x 1.
  while (width > 1 || height > 1) {
    width = NextLevelSide(width);
    height = NextLevelSide(height);
    levels_.push_back(MipLevel{width, height, nullptr});
    total += static_cast<size_t>(width) * static_cast<size_t>(height);
  }
  // A 1 x 1 base has only level 0, so no storage is allocated.
  if (total == 0) return;
  storage_.reset(new (std::nothrow) uint32_t[total]);
  if (!storage_) ExitNotEnoughMemory();

  uint32_t* next = storage_.get();
  for (size_t k = 1; k < levels_.size(); ++k) {
    const MipLevel& previous = levels_[k - 1];
    // Level k is read from level k - 1, which is the base image for k = 1 and is already filled in
    // storage otherwise.
    BoxFilterLevel(previous.pixels, previous.width, previous.height, next);
    levels_[k].pixels = next;
    next += static_cast<size_t>(levels_[k].width) * static_cast<size_t>(levels_[k].height);
  }
}

}  // namespace quarn
