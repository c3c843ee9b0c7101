// Everything below the exports is re-entrant: several threads encoding at
// once through the internal API give the same bytes as one after another.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "codec/core/little_endian.h"
#include "codec/engine/compress_image.h"
#include "codec/core/texture_format.h"
#include "quarn/codec.hpp"
#include "support/corpus_images.h"

namespace quarn {
namespace {

std::vector<uint8_t> EncodeAllLevels(const RgbaImage& image, int32_t format) {
  std::vector<uint8_t> out;
  const EncodeSettings settings = SettingsForFormat(format, false);
  CompressImage(
      reinterpret_cast<const uint8_t*>(image.pixels()), image.width, image.height, image.width * 4, settings, 4,
      [&](const uint8_t* bytes, int32_t, int32_t count) { out.insert(out.end(), bytes, bytes + count); }, nullptr);
  return out;
}

TEST(EngineThreads, ConcurrentEncodesMatchSerialOnes) {
  const std::unique_ptr<RgbaImage> coffee = test::LoadCorpusImage(QUARN_CORPUS_DIR, "coffee_256");
  const std::unique_ptr<RgbaImage> chelsea = test::LoadCorpusImage(QUARN_CORPUS_DIR, "chelsea_vignette_256");
  ASSERT_NE(coffee, nullptr) << "missing test image " << test::CorpusImagePath(QUARN_CORPUS_DIR, "coffee_256");
  ASSERT_NE(chelsea, nullptr) << "missing test image "
                              << test::CorpusImagePath(QUARN_CORPUS_DIR, "chelsea_vignette_256");

  struct Job {
    const RgbaImage* image;
    int32_t format;
    std::vector<uint8_t> serial, concurrent;
  };
  std::vector<Job> jobs = {{coffee.get(), FormatDXT1, {}, {}},  {chelsea.get(), FormatDXT5, {}, {}},
                           {coffee.get(), FormatDXT3, {}, {}},  {chelsea.get(), FormatDXT1a, {}, {}},
                           {chelsea.get(), FormatDXT1, {}, {}}, {coffee.get(), FormatDXT5, {}, {}}};
  for (Job& job : jobs) job.serial = EncodeAllLevels(*job.image, job.format);

  std::vector<std::thread> threads;
  for (Job& job : jobs) threads.emplace_back([&job] { job.concurrent = EncodeAllLevels(*job.image, job.format); });
  for (std::thread& thread : threads) thread.join();

  for (const Job& job : jobs) {
    ASSERT_FALSE(job.serial.empty());
    EXPECT_EQ(job.concurrent, job.serial) << "format " << job.format;
  }
}

// One texture on several threads: each level's block rows are shared out,
// and every level's bytes must be those of the caller's thread alone (which
// the stability record pins), whatever the thread count, on every block
// format and on shapes with one block row, an odd count of rows and more
// threads than rows.
TEST(EngineThreads, SharedBlockRowsGiveTheBytesOfOneThread) {
  const std::unique_ptr<RgbaImage> logo = test::LoadCorpusImage(QUARN_CORPUS_DIR, "logo_cutout_512");
  ASSERT_TRUE(logo) << "corpus image logo_cutout_512 missing in " << QUARN_CORPUS_DIR;
  struct Shape {
    int32_t width, height;
  };
  for (const Shape shape : {Shape{512, 512}, Shape{256, 4}, Shape{4, 256}, Shape{64, 32}, Shape{2, 8}}) {
    // Rows from the middle of the logo starting at its left edge: its
    // transparent margin and the edge of its disc.
    std::vector<uint8_t> pixels(static_cast<size_t>(shape.width) * shape.height * 4);
    for (int32_t y = 0; y < shape.height; ++y) {
      for (int32_t x = 0; x < shape.width; ++x) {
        StoreLE32(&pixels[(static_cast<size_t>(y) * shape.width + x) * 4],
                  logo->pixels()[static_cast<size_t>((512 - shape.height) / 2 + y) * 512 + x]);
      }
    }
    ImageView view;
    view.pixels = pixels.data();
    view.width = shape.width;
    view.height = shape.height;
    for (int32_t format : {FormatDXT1, FormatDXT1a, FormatDXT3, FormatDXT5}) {
      EncodeOptions options;
      options.format = format;
      EncodedTexture alone;
      ASSERT_EQ(EncodeTexture(view, options, alone), Status::Ok);
      for (int32_t threads : {2, 3, 0}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " format " +
                     std::to_string(format) + " threads " + std::to_string(threads));
        options.threads = threads;
        EncodedTexture shared;
        ASSERT_EQ(EncodeTexture(view, options, shared), Status::Ok);
        ASSERT_EQ(shared.levels.size(), alone.levels.size());
        for (size_t k = 0; k < alone.levels.size(); ++k) EXPECT_EQ(shared.levels[k].bytes, alone.levels[k].bytes) << "level " << k;
      }
    }
  }
}

}  // namespace
}  // namespace quarn
