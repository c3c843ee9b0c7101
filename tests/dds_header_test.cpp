// The DDS header written for each format and size.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "codec/container/dds_header.h"
#include "codec/core/little_endian.h"
#include "codec/core/level_size.h"

namespace quarn {
namespace {

// Reads one little-endian word of the header; the 4 skips the magic number, so headerOffset counts
// from the header's own start, as the Dds* field offsets do.
uint32_t Word(const std::array<uint8_t, kDdsDataOffset>& bytes, uint32_t headerOffset) {
  return LoadLE32(bytes.data() + 4 + headerOffset);
}

TEST(DdsHeader, FieldsPerSizeAndFormat) {
  struct Case {
    uint32_t width, height;
    int32_t format;
    uint32_t linearSize, mipCount, pfFlags, fourCC, bitCount;
  };
  // linearSize is the top level's byte size: 256 x 256 DXT1 is 64 x 64 blocks of 8 bytes, 32768;
  // 256 x 64 DXT5 is 64 x 16 blocks of 16 bytes, 16384; 100 x 60 at 3 bytes is 18000. mipCount
  // follows the longer side down to 1: 100, 50, 25, 12, 6, 3, 1 gives 7.
  const Case cases[] = {
      {256, 256, FormatDXT1, 32768, 9, 0x4, FourCC('D', 'X', 'T', '1'), 0},
      {256, 256, FormatDXT1a, 32768, 9, 0x4, FourCC('D', 'X', 'T', '1'), 0},
      {256, 64, FormatDXT5, 16384, 9, 0x4, FourCC('D', 'X', 'T', '5'), 512},
      {2, 2, FormatDXT3, 16, 2, 0x4, FourCC('D', 'X', 'T', '3'), 256},
      {1, 1, Format8888, 4, 1, 0x41, 0, 32},
      {100, 60, Format888, 18000, 7, 0x40, 0, 24},
      {48, 48, Format565, 4608, 6, 0x40, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
    // The size passed in comes from LevelByteSize, so the table's linearSize checks that function
    // and its copy into the header together.
    const auto bytes = BuildDdsHeader(c.width, c.height, c.format,
                                      static_cast<uint32_t>(LevelByteSize(c.format, c.width, c.height)));
    EXPECT_EQ(LoadLE32(bytes.data()), kDdsMagic);
    EXPECT_EQ(Word(bytes, DdsSize), 124u);
    // These words are the same for every size and format, so one value serves all cases.
    EXPECT_EQ(Word(bytes, DdsFlags), 0xA1007u);
    EXPECT_EQ(Word(bytes, DdsHeight), c.height);
    EXPECT_EQ(Word(bytes, DdsWidth), c.width);
    EXPECT_EQ(Word(bytes, DdsLinearSize), c.linearSize);
    EXPECT_EQ(Word(bytes, DdsDepth), 0u);
    EXPECT_EQ(Word(bytes, DdsMipCountField), c.mipCount);
    EXPECT_EQ(Word(bytes, DdsPfSize), 32u);
    EXPECT_EQ(Word(bytes, DdsPfFlags), c.pfFlags);
    EXPECT_EQ(Word(bytes, DdsFourCC), c.fourCC);
    EXPECT_EQ(Word(bytes, DdsBitCount), c.bitCount);
    EXPECT_EQ(Word(bytes, DdsCaps), 0x401008u);
    EXPECT_EQ(Word(bytes, DdsCaps2), 0u);
  }
}

TEST(DdsHeader, MasksOfThePixelFormats) {
  struct Case {
    int32_t format;
    uint32_t red, green, blue, alpha;
  };
  const Case cases[] = {
      {Format4444, 0x0F00, 0x00F0, 0x000F, 0xF000},         {Format1555, 0x7C00, 0x03E0, 0x001F, 0x8000},
      {Format565, 0xF800, 0x07E0, 0x001F, 0},              {Format8888, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
      {Format888, 0xFF0000, 0xFF00, 0xFF, 0},               {Format555, 0x7C00, 0x03E0, 0x001F, 0},
  };
  for (const Case& c : cases) {
    // The masks depend only on the format, so a 4 x 4 picture with a linear size of 0 is enough.
    const auto bytes = BuildDdsHeader(4, 4, c.format, 0);
    EXPECT_EQ(Word(bytes, DdsRedMask), c.red) << c.format;
    EXPECT_EQ(Word(bytes, DdsGreenMask), c.green) << c.format;
    EXPECT_EQ(Word(bytes, DdsBlueMask), c.blue) << c.format;
    EXPECT_EQ(Word(bytes, DdsAlphaMask), c.alpha) << c.format;
  }
}

}  // namespace
}  // namespace quarn
