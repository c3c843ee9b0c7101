/*
 * Allocates the pixel storage of RgbaImage with each side raised to at least 4, so a whole 4x4
 * block can be read. When the count would overflow or the allocation fails, it ends the process
 * through ExitNotEnoughMemory.
 */
#include "codec/mip/rgba_image.h"

#include "codec/mip/out_of_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace quarn {

void ExitNotEnoughMemory() {
  std::printf("%s %s %s\n", "Not enough memory", "", "");
  std::fflush(stdout);
  std::exit(1);
}

namespace {

size_t StorageFor(int32_t width, int32_t height) {
  const size_t columns = static_cast<size_t>(std::max<int32_t>(4, width));
  const size_t rows = static_cast<size_t>(std::max<int32_t>(4, height));
  // Refuses a count whose byte size would pass SIZE_MAX. For example, width 2 and height 3 give 4
  // x 4 = 16 pixels.
  if (columns != 0 && rows > SIZE_MAX / sizeof(uint32_t) / columns) ExitNotEnoughMemory();
  return columns * rows;
}

}  // namespace

RgbaImage::RgbaImage(int32_t imageWidth, int32_t imageHeight) : width(imageWidth), height(imageHeight) {
  capacity_ = StorageFor(imageWidth, imageHeight);
  storage_.reset(new (std::nothrow) uint32_t[capacity_]());
  if (!storage_) ExitNotEnoughMemory();
}

RgbaImage::RgbaImage(int32_t imageWidth, int32_t imageHeight, PixelsFollow)
    : width(imageWidth), height(imageHeight) {
  capacity_ = StorageFor(imageWidth, imageHeight);
  storage_.reset(new (std::nothrow) uint32_t[capacity_]);
  if (!storage_) ExitNotEnoughMemory();
  const size_t written = static_cast<size_t>(std::max<int32_t>(0, imageWidth)) *
                         static_cast<size_t>(std::max<int32_t>(0, imageHeight));
  // Zeroes only the padding past width x height. A negative side counts as 0, so in that case the
  // whole storage is zeroed.
  std::fill(storage_.get() + written, storage_.get() + capacity_, 0u);
}

}  // namespace quarn
