/*
 * Converts working pixels (0xAARRGGBB words) into the byte layouts of the six pixel formats.
 * PackPixelRun is the dispatcher, and PackPixelsInto and PackPixels wrap it for a whole image. The
 * 16-bit formats go through Pack16, which on SSE2 builds converts eight pixels per step and
 * finishes the remainder with the scalar PackPixel16; without SSE2 the scalar path converts the
 * whole run. Both paths give the same little-endian words.
 */
#include "codec/engine/pixel_pack.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define QUARN_PACK_SSE2 1
#include <emmintrin.h>
#endif

#include "codec/core/little_endian.h"
#include "codec/core/texture_format.h"

namespace quarn {

// Each channel keeps its top bits, so in 4444 the pixel 0x80FF4020 packs to 0x8F42: alpha 8, red
// F, green 4, blue 2.
uint16_t PackPixel16(uint32_t p, int32_t format) {
  switch (format) {
    case Format4444:
      return static_cast<uint16_t>(((p >> 16) & 0xF000) | ((p >> 12) & 0x0F00) | ((p >> 8) & 0x00F0) |
                                   ((p >> 4) & 0x000F));
    case Format1555:
      // The 1555 alpha bit is the top bit of the alpha byte, moved from bit 31 to bit 15.
      return static_cast<uint16_t>(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F) |
                                   ((p >> 16) & 0x8000));
    case Format565:
      return static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
    case Format555:
      return static_cast<uint16_t>(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
    // Formats that are not 16-bit give 0.
    default:
      return 0;
  }
}

namespace {

#if QUARN_PACK_SSE2
// PackPixel16 on four pixels at once, each word in the low half of its lane.
template <int32_t kFormat>
__m128i Words(__m128i p) {
  // Shifts stay within each pixel's 32-bit lane, so no bits pass from one pixel to the next.
  const auto part = [p](int shift, int mask) { return _mm_and_si128(_mm_srli_epi32(p, shift), _mm_set1_epi32(mask)); };
  if constexpr (kFormat == Format565) return _mm_or_si128(_mm_or_si128(part(8, 0xF800), part(5, 0x07E0)), part(3, 0x001F));
  const __m128i rgb555 = _mm_or_si128(_mm_or_si128(part(9, 0x7C00), part(6, 0x03E0)), part(3, 0x001F));
  if constexpr (kFormat == Format555) return rgb555;
  if constexpr (kFormat == Format1555) return _mm_or_si128(rgb555, part(16, 0x8000));
  return _mm_or_si128(_mm_or_si128(part(16, 0xF000), part(12, 0x0F00)), _mm_or_si128(part(8, 0x00F0), part(4, 0x000F)));
}

// Eight words from two lanes of four: each word sign-extended from 16 bits,
// so that the saturating pack keeps its bits.
__m128i PackWords(__m128i low, __m128i high) {
  // The signed saturating pack would turn a word such as 0x8F42 into 0x7FFF; sign-extended to
  // 0xFFFF8F42 first, it packs back to 0x8F42.
  return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(low, 16), 16), _mm_srai_epi32(_mm_slli_epi32(high, 16), 16));
}
#endif

template <int32_t kFormat>
void Pack16(const uint32_t* pixels, size_t count, uint8_t* out) {
  size_t i = 0;
#if QUARN_PACK_SSE2
  // The words are stored in memory order, which on x86 is little-endian.
  for (; i + 8 <= count; i += 8, out += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i + 4));
    // Eight pixels give eight words, 16 output bytes; with 13 pixels one vector step runs and the
    // scalar loop does the last 5.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), PackWords(Words<kFormat>(low), Words<kFormat>(high)));
  }
#endif
  for (; i < count; ++i, out += 2) {
    const uint16_t word = PackPixel16(pixels[i], kFormat);
    // Low byte first, matching the vector path's stores.
    out[0] = static_cast<uint8_t>(word);
    out[1] = static_cast<uint8_t>(word >> 8);
  }
}

}  // namespace

void PackPixelsInto(const RgbaImage& image, int32_t format, uint8_t* out) {
  PackPixelRun(image.pixels(), static_cast<size_t>(image.width) * static_cast<size_t>(image.height), format, out);
}

void PackPixelRun(const uint32_t* pixels, size_t count, int32_t format, uint8_t* out) {
  switch (format) {
    case Format8888:
      // The working pixel's bytes in memory order are the format's bytes.
      for (size_t i = 0; i < count; ++i, out += 4) StoreLE32(out, pixels[i]);
      break;
    case Format888:
      // Three bytes per pixel, blue, green, red; the alpha byte is dropped.
      for (size_t i = 0; i < count; ++i, out += 3) {
        const uint32_t p = pixels[i];
        out[0] = static_cast<uint8_t>(p);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p >> 16);
      }
      break;
    case Format4444:
      Pack16<Format4444>(pixels, count, out);
      break;
    case Format1555:
      Pack16<Format1555>(pixels, count, out);
      break;
    case Format565:
      Pack16<Format565>(pixels, count, out);
      break;
    case Format555:
      Pack16<Format555>(pixels, count, out);
      break;
    // An unknown format writes nothing.
    default:
      break;
  }
}

std::vector<uint8_t> PackPixels(const RgbaImage& image, int32_t format) {
  const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  // Sized at PixelBytes(format) per pixel, so the whole level fits before PackPixelsInto runs.
  std::vector<uint8_t> out(count * PixelBytes(format));
  PackPixelsInto(image, format, out.data());
  return out;
}

}  // namespace quarn
