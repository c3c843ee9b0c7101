// Read_DDS decodes straight into the host's 24-bit layout; its pictures must
// be byte for byte those of the whole-level reader (LoadDdsImage, then each
// pixel's blue, green, red turned round), on real images in every format the
// library writes, odd sides, cube maps, volumes and files that end early.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/container/dds_header.h"
#include "codec/container/dds_layout.h"
#include "codec/container/dds_reader.h"
#include "codec/core/texture_format.h"
#include "quarn/quarn.h"
#include "support/corpus_images.h"
#include "support/dds_fixture.h"
#include "support/test_images.h"

namespace quarn {
namespace {

using test::DdsFixture;
using test::MemorySource;

// The whole-level reader's picture in the host's layout: the first width
// pixels of each row, red, green, blue.
std::vector<uint8_t> ReferenceRgb(const std::vector<uint8_t>& file, int32_t& width, int32_t& height) {
  MemorySource source(file);
  int32_t bytesPerPixel = 0, rowPixels = 0, rowBytes = 0;
  const PictureBuffer picture = LoadDdsImage(source, width, height, bytesPerPixel, rowPixels, rowBytes);
  std::vector<uint8_t> rgb;
  if (!picture) return rgb;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = picture.get() + size_t(y) * size_t(rowPixels) * size_t(bytesPerPixel);
    for (int32_t x = 0; x < width; ++x, from += bytesPerPixel) rgb.insert(rgb.end(), {from[2], from[1], from[0]});
  }
  return rgb;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ExpectSameAsReference(const std::string& path, const std::vector<uint8_t>& file) {
  test::WriteFile(path, file);
  int32_t width = -1, height = -1;
  const std::vector<uint8_t> expected = ReferenceRgb(file, width, height);
  ASSERT_FALSE(expected.empty());
  ReadDdsResult record{};
  ASSERT_EQ(Read_DDS(path.c_str(), &record), 1);
  ASSERT_EQ(record.width, width);
  ASSERT_EQ(record.height, height);
  ASSERT_NE(record.rgbPixels, nullptr);
  const std::vector<uint8_t> got(record.rgbPixels, record.rgbPixels + expected.size());
  std::free(record.rgbPixels);
  EXPECT_TRUE(got == expected) << "pictures differ";
}

// The same data under a header that names sides smaller by `less`: blocks
// then stand past the right and bottom edges (the writer takes only sides
// that are powers of two for block formats).
std::vector<uint8_t> Narrowed(const std::vector<uint8_t>& file, uint32_t less) {
  DdsFixture f;
  static_cast<SurfaceDesc&>(f) = ParseDdsHeader(file.data() + 4);
  f.width -= less;
  f.height -= less;
  f.data.assign(file.begin() + 4 + kDdsHeaderSize, file.end());
  return f.Bytes();
}

// The same file as a cube map or a volume: its data repeated per face, each
// copy turned by a different amount so that no two faces are alike.
std::vector<uint8_t> AsManyFaces(const std::vector<uint8_t>& file, bool cube) {
  DdsFixture f;
  static_cast<SurfaceDesc&>(f) = ParseDdsHeader(file.data() + 4);
  const std::vector<uint8_t> data(file.begin() + 4 + kDdsHeaderSize, file.end());
  const uint32_t faces = cube ? 6 : 3;
  if (cube) {
    f.caps2 |= 0xFE00;
  } else {
    f.flags |= 0x800000;
    f.depth = faces;
  }
  for (uint32_t k = 0; k < faces; ++k) {
    const size_t turn = (k * 37) % data.size();
    f.data.insert(f.data.end(), data.begin() + long(turn), data.end());
    f.data.insert(f.data.end(), data.begin(), data.begin() + long(turn));
  }
  return f.Bytes();
}

TEST(ReadDdsDirectDecode, SameBytesAsTheWholeLevelReader) {
  const int32_t formats[] = {FormatDXT1, FormatDXT1a, FormatDXT3, FormatDXT5, Format4444,
                             Format1555, Format565,   Format8888, Format888,  Format555};
  struct Crop {
    const char* image;
    int32_t width, height;  // from the top left corner
  };
  const Crop crops[] = {{"coffee_256", 256, 256}, {"logo_cutout_512", 64, 32}, {"astronaut_512", 8, 4}};
  TempFolder folder;
  const std::string written = folder.File("written.dds");
  const std::string read = folder.File("read.dds");
  for (const Crop& crop : crops) {
    test::CorpusPixels pixels;
    std::string error;
    ASSERT_TRUE(test::ReadCorpusPixels(QUARN_CORPUS_DIR, crop.image, pixels, error)) << error;
    std::vector<uint8_t> image;
    for (int32_t y = 0; y < crop.height; ++y) {
      const auto row = pixels.bgra.begin() + long(size_t(y) * size_t(pixels.width) * 4);
      image.insert(image.end(), row, row + crop.width * 4);
    }
    for (int32_t format : formats) {
      SCOPED_TRACE(std::string(crop.image) + " " + std::to_string(crop.width) + "x" + std::to_string(crop.height) +
                   " format " + std::to_string(format));
      DXTcompress(image.data(), crop.width, crop.height, format, 0, 0, 4, nullptr, written.c_str());
      const std::vector<uint8_t> file = ReadBytes(written);
      ASSERT_GT(file.size(), size_t{4} + kDdsHeaderSize);
      ExpectSameAsReference(read, file);
      // Cut inside the top level, and just after the header: the rest reads as zeros.
      const size_t data = file.size() - 4 - kDdsHeaderSize;
      for (size_t kept : {data / 3 + 1, size_t{0}}) {
        SCOPED_TRACE("cut to " + std::to_string(kept) + " data bytes");
        ExpectSameAsReference(read, std::vector<uint8_t>(file.begin(), file.begin() + long(4 + kDdsHeaderSize + kept)));
      }
      for (uint32_t less : {1u, 2u, 3u}) {
        SCOPED_TRACE("sides less " + std::to_string(less));
        ExpectSameAsReference(read, Narrowed(file, less));
      }
      for (bool cube : {true, false}) {
        SCOPED_TRACE(cube ? "cube map" : "volume");
        ExpectSameAsReference(read, AsManyFaces(file, cube));
      }
    }
  }
}

}  // namespace
}  // namespace quarn
