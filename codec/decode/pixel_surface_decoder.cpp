// The uncompressed source formats, pixel by pixel in stored order.
#include <cstddef>

#include "codec/decode/decode_surface.h"
#include "codec/core/little_endian.h"
#include "codec/decode/rgb_words.h"
#include "codec/decode/source_format.h"

namespace quarn {
namespace {

// Pixel fields widen by shifting up and, when the field is odd, filling the
// new low bits with ones: 5-bit 16 gives 128, 17 gives 143, 31 gives 255.
constexpr uint32_t WidenField(uint32_t value, uint32_t bits) {
  const uint32_t shift = 8 - bits;
  return (value << shift) | ((value & 1) ? (1u << shift) - 1 : 0);
}

constexpr uint32_t Pixel(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

uint32_t DecodePixel(const uint8_t* p, uint32_t formatCode) {
  switch (formatCode) {
    case SourceR8G8B8:
      return Pixel(255, p[2], p[1], p[0]);
    case SourceA8R8G8B8:
      return LoadLE32(p);
    default:
      break;
  }
  const uint32_t v = LoadLE16(p);
  switch (formatCode) {
    case SourceR5G6B5:
      return Pixel(255, WidenField(v >> 11, 5), WidenField((v >> 5) & 0x3F, 6), WidenField(v & 0x1F, 5));
    case SourceX1R5G5B5:
      return Pixel(0, WidenField((v >> 10) & 0x1F, 5), WidenField((v >> 5) & 0x1F, 5), WidenField(v & 0x1F, 5));
    case SourceA1R5G5B5:
      return Pixel((v & 0x8000) ? 255 : 0, WidenField((v >> 10) & 0x1F, 5), WidenField((v >> 5) & 0x1F, 5),
                   WidenField(v & 0x1F, 5));
    default:  // SourceA4R4G4B4
      return Pixel(WidenField(v >> 12, 4), WidenField((v >> 8) & 0xF, 4), WidenField((v >> 4) & 0xF, 4),
                   WidenField(v & 0xF, 4));
  }
}

}  // namespace

void DecodePixelSurface(const uint8_t* stored, uint32_t width, uint32_t height, uint8_t* pixels,
                        uint32_t formatCode) {
  const size_t count = size_t{width} * height;
  const uint32_t storedBytes = SourcePixelBytes(formatCode);
  for (size_t i = 0; i < count; ++i) StoreLE32(pixels + i * 4, DecodePixel(stored + i * storedBytes, formatCode));
}

namespace {

// Each pixel but the row's last is stored as a whole word whose fourth byte
// the next pixel overwrites: one store per pixel, nothing past the row.
template <typename PixelAt>
void StoreRgbRow(uint8_t* out, uint32_t width, PixelAt pixelAt) {
  if (width == 0) return;
  for (uint32_t x = 0; x + 1 < width; ++x) StoreWord(out + 3 * size_t{x}, RgbOrder(pixelAt(x)));
  const uint32_t last = RgbOrder(pixelAt(width - 1));
  uint8_t* end = out + 3 * size_t{width - 1};
  end[0] = uint8_t(last);
  end[1] = uint8_t(last >> 8);
  end[2] = uint8_t(last >> 16);
}

// 32-bit pixels four at a time: their 16 bytes become three words of red,
// green, blue; the row's last few go pixel by pixel.
void StoreArgbRowAsRgb(const uint8_t* from, uint8_t* out, uint32_t width) {
  uint32_t x = 0;
  for (; x + 4 <= width; x += 4, from += 16, out += 12) {
    const uint32_t c0 = RgbOrder(LoadLE32(from)), c1 = RgbOrder(LoadLE32(from + 4));
    const uint32_t c2 = RgbOrder(LoadLE32(from + 8)), c3 = RgbOrder(LoadLE32(from + 12));
    StoreWord(out, c0 | c1 << 24);
    StoreWord(out + 4, c1 >> 8 | c2 << 16);
    StoreWord(out + 8, c2 >> 16 | c3 << 8);
  }
  StoreRgbRow(out, width - x, [from](uint32_t i) { return LoadLE32(from + 4 * size_t{i}); });
}

}  // namespace

void DecodePixelSurfaceRgb(const uint8_t* stored, uint32_t width, uint32_t height, uint8_t* rgb,
                           size_t rgbPitch, uint32_t formatCode) {
  const uint32_t storedBytes = SourcePixelBytes(formatCode);
  const size_t storedRow = size_t{width} * storedBytes;
  for (uint32_t y = 0; y < height; ++y, stored += storedRow, rgb += rgbPitch) {
    const uint8_t* row = stored;
    if (formatCode == SourceA8R8G8B8) {
      StoreArgbRowAsRgb(row, rgb, width);
    } else {
      StoreRgbRow(rgb, width,
                  [row, storedBytes, formatCode](uint32_t x) { return DecodePixel(row + x * size_t{storedBytes}, formatCode); });
    }
  }
}

}  // namespace quarn
