// The pixel formats' level loop (base level packed row by row while level 1
// is filtered from the same rows, 8888 handed on without packing, the
// source itself as level 0 when nothing changes it) against the plain
// composition of its pieces: every pixel loaded and dithered on its own,
// the whole mip chain, and each level packed afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/core/level_size.h"
#include "codec/core/texture_format.h"
#include "codec/engine/compress_image.h"
#include "codec/engine/compress_levels.h"
#include "codec/engine/dither.h"
#include "codec/engine/pixel_pack.h"
#include "codec/mip/mip_chain.h"
#include "support/corpus_images.h"

namespace quarn {
namespace {

// A source image as the caller hands it: `planes` bytes per pixel, rows
// `rowBytes` apart (padding bytes set to a value no pixel uses).
struct Source {
  int32_t width = 0;
  int32_t height = 0;
  int32_t planes = 4;
  int32_t rowBytes = 0;
  std::vector<uint8_t> bytes;
};

Source Crop(const RgbaImage& image, int32_t left, int32_t top, int32_t width, int32_t height, int32_t planes,
            int32_t padding) {
  Source source{width, height, planes, width * planes + padding, {}};
  source.bytes.assign(static_cast<size_t>(source.rowBytes) * static_cast<size_t>(height), 0xA5);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = image.pixels()[static_cast<size_t>(top + y) * static_cast<size_t>(image.width) + left + x];
      uint8_t* out = &source.bytes[static_cast<size_t>(y) * source.rowBytes + static_cast<size_t>(x) * planes];
      for (int32_t c = 0; c < planes; ++c) out[c] = static_cast<uint8_t>(p >> (8 * c));
    }
  }
  return source;
}

std::vector<std::vector<uint8_t>> EngineLevels(const Source& source, int32_t format, bool dither) {
  std::vector<std::vector<uint8_t>> levels;
  const int32_t result = CompressImage(
      source.bytes.data(), source.width, source.height, source.rowBytes, SettingsForFormat(format, dither),
      source.planes,
      [&](const uint8_t* bytes, int32_t, int32_t count) { levels.emplace_back(bytes, bytes + count); }, nullptr);
  EXPECT_EQ(result, 0);
  return levels;
}

uint32_t OneBit(uint32_t p) { return (p & 0x00FFFFFFu) | (PixelAlpha(p) < 127 ? 0u : 0xFF000000u); }

// The levels composed from the documented pieces one pixel at a time.
std::vector<std::vector<uint8_t>> ReferenceLevels(const Source& source, int32_t format, bool dither) {
  const EncodeSettings settings = SettingsForFormat(format, dither);
  RgbaImage level(source.width, source.height);
  for (int32_t y = 0; y < source.height; ++y) {
    for (int32_t x = 0; x < source.width; ++x) {
      const uint8_t* in = &source.bytes[static_cast<size_t>(y) * source.rowBytes + static_cast<size_t>(x) * source.planes];
      uint32_t p = MakePixel(in[0], in[1], in[2], source.planes == 4 ? in[3] : 255u);
      if (settings.dither) p = DitherPixel(p, format, x, y);
      if (settings.oneBitAlpha) p = OneBit(p);
      level.pixels()[static_cast<size_t>(y) * static_cast<size_t>(source.width) + x] = p;
    }
  }
  const MipChain chain(level);
  std::vector<std::vector<uint8_t>> levels;
  for (int32_t k = 0;; ++k) {
    levels.push_back(PackPixels(level, format));
    if (level.width <= 1 && level.height <= 1) break;
    if (level.width <= 2 || level.height <= 2) {
      HalveLevelInPlace(level, settings.oneBitAlpha != 0);
    } else {
      const MipLevel& next = chain.level(k + 1);
      for (size_t i = 0; i < static_cast<size_t>(next.width) * static_cast<size_t>(next.height); ++i) {
        level.pixels()[i] = next.pixels[i];
      }
      level.width = next.width;
      level.height = next.height;
    }
  }
  return levels;
}

struct Shape {
  const char* name;
  int32_t left, top, width, height, planes, padding;
};

TEST(PixelLevels, EveryFormatMatchesThePlainCompositionOnRealImages) {
  const std::unique_ptr<RgbaImage> image = test::LoadCorpusImage(QUARN_CORPUS_DIR, "logo_cutout_512");
  ASSERT_TRUE(image) << "corpus image logo_cutout_512 missing in " << QUARN_CORPUS_DIR;
  // The logo's transparent edge and anti-aliased disc exercise the alpha
  // cut; odd sides the repeated last row and column.
  const Shape shapes[] = {
      {"whole 512x512, 4 planes (level 0 is the source itself in 8888)", 0, 0, 512, 512, 4, 0},
      {"301x173 across the disc's edge, 4 planes", 150, 17, 301, 173, 4, 0},
      {"301x173, 4 planes, padded rows", 150, 17, 301, 173, 4, 12},
      {"97x5, 3 planes", 200, 240, 97, 5, 3, 0},
      {"2x7, 3 planes, padded rows", 250, 250, 2, 7, 3, 1},
      {"3x1", 240, 250, 3, 1, 4, 0},
      {"1x1", 256, 256, 1, 1, 4, 0},
  };
  for (const Shape& shape : shapes) {
    const Source source = Crop(*image, shape.left, shape.top, shape.width, shape.height, shape.planes, shape.padding);
    for (int32_t format = Format4444; format <= Format555; ++format) {
      for (bool dither : {false, true}) {
        SCOPED_TRACE(std::string(shape.name) + ", format " + std::to_string(format) + (dither ? ", dither" : ""));
        EXPECT_EQ(EngineLevels(source, format, dither), ReferenceLevels(source, format, dither));
      }
    }
  }
}

}  // namespace
}  // namespace quarn
