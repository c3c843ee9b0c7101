/*
 * Produces every mip level of an image and passes each to a callback. Pixel formats go to
 * CompressPixelLevels. Block formats load the base level once from the caller's rows, applying
 * dither and the one-bit alpha cut when set, and then loop. Each pass encodes the current level
 * into one reused buffer, possibly split over threads by block row, emits it, and box-filters the
 * image in place to the next level until both sides are 1.
 */
#include "codec/engine/compress_levels.h"

#include <cstdint>
#include <memory>
#include <new>

#include "codec/encode/walk/block_encoder.h"
#include "codec/engine/dither.h"
#include "codec/engine/pixel_levels.h"
#include "codec/engine/pixel_pack.h"
#include "codec/engine/row_workers.h"
#include "codec/core/level_size.h"
#include "codec/core/little_endian.h"
#include "codec/mip/mip_chain.h"
#include "codec/mip/out_of_memory.h"

namespace quarn {

namespace {

// Keeps the colour and sets alpha to 0 below 127 and to 255 otherwise; for example, alpha 126
// becomes 0 and 127 becomes 255.
constexpr uint32_t OneBitAlpha(uint32_t pixel) {
  return (pixel & 0x00FFFFFFu) | (PixelAlpha(pixel) < 127 ? 0u : 0xFF000000u);
}

}  // namespace

void LoadBaseRow(const EncodeContext& context, int32_t y, int32_t width, uint32_t* out) {
  const SurfaceInfo& source = context.surface;
  const EncodeSettings& settings = context.settings;
  // Source rows are rowBytes apart, which need not equal width times planes.
  const uint8_t* in = source.pixels + static_cast<ptrdiff_t>(y) * source.rowBytes;
  const size_t columns = static_cast<size_t>(width);
  if (source.planes == 4) {
    // Four bytes blue, green, red, alpha are the working pixel read
    // little-endian.
    for (size_t x = 0; x < columns; ++x) out[x] = LoadLE32(in + 4 * x);
  } else {
    const size_t planes = static_cast<size_t>(source.planes);
    // Three-plane input has no alpha, so every pixel gets alpha 255.
    for (size_t x = 0; x < columns; ++x, in += planes) out[x] = MakePixel(in[0], in[1], in[2], 255u);
  }
  // Dithering comes before the one-bit alpha cut on each row.
  if (settings.dither) DitherRow(out, width, y, settings.format);
  if (settings.oneBitAlpha) {
    for (size_t x = 0; x < columns; ++x) out[x] = OneBitAlpha(out[x]);
  }
}

void LoadBaseLevel(const EncodeContext& context, RgbaImage& level) {
  for (int32_t y = 0; y < level.height; ++y) {
    LoadBaseRow(context, y, level.width, level.pixels() + static_cast<size_t>(y) * static_cast<size_t>(level.width));
  }
}

void HalveLevelInPlace(RgbaImage& level, bool oneBitAlpha) {
  // Source and destination are the same buffer. The new width and height come from NextLevelSide
  // only after filtering, since the filter needs the old sides.
  BoxFilterLevel(level.pixels(), level.width, level.height, level.pixels());
  level.width = NextLevelSide(level.width);
  level.height = NextLevelSide(level.height);
  if (oneBitAlpha) {
    uint32_t* pixels = level.pixels();
    const size_t count = static_cast<size_t>(level.width) * static_cast<size_t>(level.height);
    for (size_t i = 0; i < count; ++i) pixels[i] = OneBitAlpha(pixels[i]);
  }
}

void EncodeLevelInto(const RgbaImage& level, int32_t format, uint8_t* out, int32_t threads) {
  if (IsBlockFormat(format)) {
    // Block rows depend only on their own texels, so RunOverRows can hand bands of rows to several
    // threads, each writing a separate part of out.
    RunOverRows(BlockRowCount(level), threads, [&](uint32_t firstRow, uint32_t rowCount) {
      EncodeBlockLevelRows(level, format, out, firstRow, rowCount);
    });
  } else {
    PackPixelsInto(level, format, out);
  }
}

void CompressLevels(EncodeContext& context, int32_t format, const LevelCallback& callback) {
  const int32_t width = context.surface.width;
  const int32_t height = context.surface.height;
  const uint64_t baseBytes = LevelByteSize(format, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  // Narrowing to int32_t holds because CompressImage accepts only a first level that fits
  // INT32_MAX, and every later level is smaller.
  const LevelSink emit = [&callback](const uint8_t* bytes, int32_t levelNumber, size_t byteCount) {
    callback(bytes, levelNumber, static_cast<int32_t>(byteCount));
  };
  if (!IsBlockFormat(format)) {
    CompressPixelLevels(context, format, emit);
    return;
  }

  // Allocated at full size once. The image then shrinks as levels are halved in place, and the
  // storage is never reallocated.
  RgbaImage level(width, height, RgbaImage::PixelsFollow::Yes);
  LoadBaseLevel(context, level);
  // One buffer serves every level: each is smaller than the one before, and
  // every byte of a level is written before it is handed on.
  if (static_cast<uint64_t>(static_cast<size_t>(baseBytes)) != baseBytes) ExitNotEnoughMemory();
  const std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(baseBytes)]);
  if (!bytes) ExitNotEnoughMemory();

  for (int32_t levelNumber = 0;; ++levelNumber) {
    const size_t levelBytes = static_cast<size_t>(
        LevelByteSize(format, static_cast<uint32_t>(level.width), static_cast<uint32_t>(level.height)));
    EncodeLevelInto(level, format, bytes.get(), context.settings.threads);
    emit(bytes.get(), levelNumber, levelBytes);
    // The loop stops only after the 1x1 level is emitted. A level with one side already 1 keeps
    // halving the other side.
    if (level.width <= 1 && level.height <= 1) break;

    // Each level is the box filter of the one before, computed in place.
    // The last levels (a side of 2 or less) also apply the one-bit alpha
    // cut again.
    const bool lastLevels = level.width <= 2 || level.height <= 2;
    // For example, a 4x2 level halves with the cut reapplied, because one of its sides is already
    // 2.
    HalveLevelInPlace(level, lastLevels && context.settings.oneBitAlpha != 0);
  }
}

}  // namespace quarn
