/*
 * Produces every mip level of a pixel format through a LevelSink without holding the base level as
 * a whole working image. PassOverBase reads the source row by row, packs each row straight into
 * level 0's output, and box-filters each pair of rows into the half-size image that becomes level
 * 1. CompressPixelLevels then packs and emits that image, halves it in place and repeats down to 1
 * x 1, reusing one output buffer. For 8888 on a little-endian machine the working pixels are
 * emitted as they stand, and a plain 32-bit source is emitted as level 0 itself.
 */
#include "codec/engine/pixel_levels.h"

#include <memory>
#include <new>
#include <vector>

#include "codec/core/level_size.h"
#include "codec/core/texture_format.h"
#include "codec/engine/pixel_pack.h"
#include "codec/mip/mip_chain.h"
#include "codec/mip/out_of_memory.h"
#include "codec/mip/rgba_image.h"

namespace quarn {
namespace {

// Working pixels in memory are the bytes blue, green, red, alpha only on a
// little-endian machine.
#if (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) || defined(_WIN32)
constexpr bool kPixelsAreBgraBytes = true;
#else
// With this false, 8888 levels go through PackPixelRun like the other formats instead of being
// emitted as working pixels.
constexpr bool kPixelsAreBgraBytes = false;
#endif

// Never returns null: it exits through ExitNotEnoughMemory both when the size does not fit size_t
// and when the allocation fails.
std::unique_ptr<uint8_t[]> Allocate(uint64_t bytes) {
  if (static_cast<uint64_t>(static_cast<size_t>(bytes)) != bytes) ExitNotEnoughMemory();
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
  if (!buffer) ExitNotEnoughMemory();
  return buffer;
}

uint64_t BytesOf(int32_t format, int32_t width, int32_t height) {
  return LevelByteSize(format, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

// Alpha below 127 becomes 0 and alpha of 127 or more becomes 255; colour bytes are unchanged, so
// 0x7E becomes 0x00 and 0x7F becomes 0xFF.
constexpr uint32_t OneBitAlpha(uint32_t pixel) {
  return (pixel & 0x00FFFFFFu) | (PixelAlpha(pixel) < 127 ? 0u : 0xFF000000u);
}

// The base level in one pass: each row loaded (dithered, cut), packed into
// `out` unless the source itself is handed on, and every pair of rows
// filtered into `next`.
void PassOverBase(const EncodeContext& context, int32_t format, uint8_t* out, RgbaImage& next) {
  const int32_t width = context.surface.width;
  const int32_t height = context.surface.height;
  const size_t rowOut = static_cast<size_t>(BytesOf(format, width, 1));
  std::vector<uint32_t> rows(2 * static_cast<size_t>(width));
  uint32_t* pair[2] = {rows.data(), rows.data() + width};
  for (int32_t y = 0; y < height; ++y) {
    // Row y lands in pair[y & 1], so an even row waits in pair[0] until the odd row below it
    // arrives.
    uint32_t* current = pair[y & 1];
    LoadBaseRow(context, y, width, current);
    // Row y's packed bytes start at rowOut x y; with `out` null only the filtering runs.
    if (out != nullptr) PackPixelRun(current, static_cast<size_t>(width), format, out + rowOut * static_cast<size_t>(y));
    // A missing last row repeats the last row.
    const bool pairComplete = (y & 1) == 1 || y + 1 == height;
    if (!pairComplete) continue;
    // On an odd height's last row (even y) both inputs are that row, so with height 5 row 4 is
    // filtered with itself into row 2 of `next`.
    const uint32_t* upper = (y & 1) == 1 ? pair[0] : current;
    BoxFilterRowPair(upper, current, width, next.pixels() + static_cast<size_t>(y / 2) * static_cast<size_t>(next.width));
  }
}

}  // namespace

void CompressPixelLevels(const EncodeContext& context, int32_t format, const LevelSink& emit) {
  const SurfaceInfo& source = context.surface;
  const int32_t width = source.width;
  const int32_t height = source.height;
  const bool packIsCopy = format == Format8888 && kPixelsAreBgraBytes;
  // The source can be emitted as level 0 only when loading would not change it: 4 bytes per pixel,
  // no dither or alpha cut, and rows with no padding.
  const bool sourceIsLevel0 = packIsCopy && source.planes == 4 && !context.settings.dither &&
                              !context.settings.oneBitAlpha && source.rowBytes == width * 4;
  const uint64_t baseBytes = BytesOf(format, width, height);

  // A 1 x 1 base has no level 1, so it is loaded whole, packed and emitted alone.
  if (width <= 1 && height <= 1) {
    RgbaImage level(width, height, RgbaImage::PixelsFollow::Yes);
    LoadBaseLevel(context, level);
    const std::unique_ptr<uint8_t[]> bytes = Allocate(baseBytes);
    PackPixelsInto(level, format, bytes.get());
    emit(bytes.get(), 0, static_cast<size_t>(baseBytes));
    return;
  }

  RgbaImage level(NextLevelSide(width), NextLevelSide(height), RgbaImage::PixelsFollow::Yes);
  // Level 0's bytes, later every smaller level's (each fits in the first).
  std::unique_ptr<uint8_t[]> bytes;
  if (sourceIsLevel0) {
    PassOverBase(context, format, nullptr, level);
    // `bytes` stays empty on this path, since the caller's source pixels are emitted directly.
    emit(source.pixels, 0, static_cast<size_t>(baseBytes));
  } else {
    bytes = Allocate(baseBytes);
    PassOverBase(context, format, bytes.get(), level);
    emit(bytes.get(), 0, static_cast<size_t>(baseBytes));
  }
  const bool oneBitAlpha = context.settings.oneBitAlpha != 0;
  // From a side of 2 or less the reductions apply the one-bit cut again.
  if (oneBitAlpha && (width <= 2 || height <= 2)) {
    uint32_t* pixels = level.pixels();
    const size_t count = static_cast<size_t>(level.width) * static_cast<size_t>(level.height);
    // Level 1 was averaged from cut rows and so can hold any alpha; the cut is applied here, while
    // later levels get it from HalveLevelInPlace.
    for (size_t i = 0; i < count; ++i) pixels[i] = OneBitAlpha(pixels[i]);
  }
  // Allocated here only when level 0 went out from the source; sized for level 1, the largest
  // level left. Otherwise the level-0 buffer is large enough for every smaller level.
  if (!packIsCopy && !bytes) bytes = Allocate(BytesOf(format, level.width, level.height));

  for (int32_t levelNumber = 1;; ++levelNumber) {
    const size_t levelBytes = static_cast<size_t>(BytesOf(format, level.width, level.height));
    if (packIsCopy) {
      emit(reinterpret_cast<const uint8_t*>(level.pixels()), levelNumber, levelBytes);
    } else {
      PackPixelsInto(level, format, bytes.get());
      emit(bytes.get(), levelNumber, levelBytes);
    }
    // Stops only after the 1 x 1 level has been emitted.
    if (level.width <= 1 && level.height <= 1) break;
    const bool lastLevels = level.width <= 2 || level.height <= 2;
    // The cut applies only when halving from a side of 2 or less.
    HalveLevelInPlace(level, lastLevels && oneBitAlpha);
  }
}

}  // namespace quarn
