// --resize, --pow2 and --max-size: the sides they choose, a resampled image
// close to an independent resampler's, and no colour bleeding out of
// transparent pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "codec/core/little_endian.h"
#include "codec/core/texture_format.h"
#include "support/image_fixtures.h"
#include "support/reference_resize.h"
#include "support/test_images.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

constexpr size_t kDdsHeaderBytes = 128;

// Waves of different frequency per channel (green close to the finest that
// the smaller sides can hold), alpha a ramp that reaches 0: detail that a
// poor filter gets visibly wrong.
std::vector<uint8_t> WavyImage(int32_t width, int32_t height) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      pixels.push_back(static_cast<uint8_t>(127.5 + 127.5 * std::sin(x * 0.11 + y * 0.05)));
      pixels.push_back(static_cast<uint8_t>(127.5 + 127.5 * std::cos(x * 0.45) * std::cos(y * 0.6)));
      pixels.push_back(static_cast<uint8_t>(127.5 + 127.5 * std::sin((x + y) * 0.07)));
      pixels.push_back(static_cast<uint8_t>(std::max(0, 255 - 2 * std::abs(x - width / 2))));
    }
  }
  return pixels;
}

struct DdsSides {
  uint32_t width = 0;
  uint32_t height = 0;
};

DdsSides SidesOf(const std::vector<uint8_t>& dds) {
  if (dds.size() < kDdsHeaderBytes) return {};
  return {LoadLE32(&dds[16]), LoadLE32(&dds[12])};
}

// An image of `width` x `height`, the resize options, the sides they give.
struct ResizeCase {
  int32_t width;
  int32_t height;
  std::vector<std::string> options;
  int32_t expectedWidth;
  int32_t expectedHeight;
};

TEST(Resize, OptionsChooseTheSides) {
  const ResizeCase cases[] = {
      {300, 200, {"--pow2", "nearest"}, 256, 256},
      {300, 200, {"--pow2", "down"}, 256, 128},
      {300, 200, {"--pow2", "up"}, 512, 256},
      {384, 96, {"--pow2", "nearest"}, 512, 128},  // halfway goes up
      {1000, 250, {"--max-size", "300"}, 300, 75},
      {250, 1000, {"--max-size", "300"}, 75, 300},
      {1000, 250, {"--max-size", "300", "--pow2", "up"}, 256, 128},  // up, but never above --max-size
      {100, 40, {"--max-size", "200"}, 100, 40},                      // never enlarges
      {3, 5, {"--resize", "64x16"}, 64, 16},
      {1, 1, {"--pow2", "nearest"}, 1, 1},
  };
  TempFolder folder;
  for (const ResizeCase& c : cases) {
    WriteTga(folder.File("in.tga"), c.width, c.height, 4, NoiseImage(c.width, c.height, 4, 5));
    std::vector<std::string> arguments = {"compress", folder.File("in.tga"), "-f", "565", "-o", folder.File("out.dds"),
                                          "--force"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ToolRun run = RunTool(arguments);
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.options[0];
    ASSERT_EQ(run.exitCode, 0) << name << "\n" << run.err;
    const DdsSides sides = SidesOf(ReadFileBytes(folder.File("out.dds")));
    EXPECT_EQ(sides.width, static_cast<uint32_t>(c.expectedWidth)) << name;
    EXPECT_EQ(sides.height, static_cast<uint32_t>(c.expectedHeight)) << name;
  }
}

// An image that already has the asked sides is encoded as it is.
TEST(Resize, MatchingSidesAreNotResampled) {
  TempFolder folder;
  const std::vector<uint8_t> pixels = NoiseImage(64, 32, 4, 9);
  WriteTga(folder.File("in.tga"), 64, 32, 4, pixels);
  const ToolRun run = RunTool({"compress", folder.File("in.tga"), "-f", "dxt5", "--pow2", "nearest", "--max-size",
                               "64", "-o", folder.File("out.dds")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(folder.File("out.dds")), EngineDds(pixels, 64, 32, 4, FormatDXT5, false));
}

// The resized level 0 (stored losslessly as 8888) against the reference
// resampler, compared premultiplied so that colours under alpha 0 do not count.
TEST(Resize, ResultIsCloseToAnIndependentResampler) {
  const ResizeCase cases[] = {
      {300, 180, {"--pow2", "nearest"}, 256, 128},  // shrink across, grow down
      {100, 60, {"--pow2", "up"}, 128, 64},         // grow
      {333, 517, {"--resize", "64x64"}, 64, 64},    // shrink hard
  };
  // The tool's Mitchell filter measures 59 to 61 dB here; box, triangle and
  // Catmull-Rom filters stay below 54 dB.
  constexpr double kFloorDb = 56.0;
  TempFolder folder;
  for (const ResizeCase& c : cases) {
    const std::vector<uint8_t> pixels = WavyImage(c.width, c.height);
    WriteTga(folder.File("in.tga"), c.width, c.height, 4, pixels);
    std::vector<std::string> arguments = {"compress", folder.File("in.tga"), "-f", "8888", "-o", folder.File("out.dds"),
                                          "--force"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ToolRun run = RunTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> dds = ReadFileBytes(folder.File("out.dds"));
    const size_t levelBytes = static_cast<size_t>(c.expectedWidth) * static_cast<size_t>(c.expectedHeight) * 4;
    ASSERT_GE(dds.size(), kDdsHeaderBytes + levelBytes);
    const std::vector<uint8_t> level(dds.begin() + kDdsHeaderBytes, dds.begin() + kDdsHeaderBytes + levelBytes);
    const double psnr = PremultipliedPsnr(
        Premultiplied(level),
        ReferenceResizePremultiplied(pixels, c.width, c.height, c.expectedWidth, c.expectedHeight));
    EXPECT_GE(psnr, kFloorDb) << c.width << "x" << c.height << " " << c.options[0];
  }
}

// Transparent pixels of a vivid red next to opaque green: after resizing, no
// visible pixel may take on red. A filter that ignores alpha turns the seam
// brownish.
TEST(Resize, TransparentColourDoesNotBleed) {
  TempFolder folder;
  constexpr int32_t kWidth = 300;
  constexpr int32_t kHeight = 200;
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool visible = (x / 10 + y / 10) % 2 == 0;  // a checkerboard keeps seams everywhere
      const std::vector<uint8_t> pixel =
          visible ? std::vector<uint8_t>{0, 200, 0, 255} : std::vector<uint8_t>{0, 0, 255, 0};
      pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
  }
  WriteTga(folder.File("in.tga"), kWidth, kHeight, 4, pixels);
  const ToolRun run =
      RunTool({"compress", folder.File("in.tga"), "-f", "8888", "--pow2", "down", "-o", folder.File("out.dds")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<uint8_t> dds = ReadFileBytes(folder.File("out.dds"));
  constexpr size_t kLevelBytes = 256 * 128 * 4;
  ASSERT_GE(dds.size(), kDdsHeaderBytes + kLevelBytes);
  size_t visible = 0;
  for (size_t i = kDdsHeaderBytes; i < kDdsHeaderBytes + kLevelBytes; i += 4) {
    if (dds[i + 3] == 0) continue;
    ++visible;
    ASSERT_LE(dds[i + 2], 2) << "red bled into pixel " << (i - kDdsHeaderBytes) / 4;
  }
  EXPECT_GT(visible, 256u * 128u / 3);
}

}  // namespace
}  // namespace quarn::test
