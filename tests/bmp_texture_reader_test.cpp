// The texture reader on BMP-based files built byte by byte: FS70 BMP
// textures of every format the library writes (with the levels after the
// ones the header counts), plain 24- and 32-bit BMP files, per-level mip
// files, and damaged headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codec/container/texture_reader.h"
#include "codec/core/little_endian.h"
#include "support/texture_bytes.h"

namespace quarn {
namespace {

using test::ByteBuilder;
using test::MustReadTexture;
using test::Dxt1Block;
using test::PixelAt;

// An FS70 texture: the 74-byte header, or the 86-byte one with masks.
std::vector<uint8_t> Fs70File(uint32_t width, uint32_t height, uint32_t bitCount, uint32_t compression,
                              std::vector<uint32_t> masks, uint32_t alphaClass, uint32_t extraLevels,
                              const std::vector<uint8_t>& data) {
  // The 14-byte file header, the 40-byte info header and the 20-byte FS70 record make 74 bytes;
  // three 4-byte masks add 12 for 86.
  const uint32_t headerLength = masks.empty() ? 74 : 86;
  ByteBuilder b;
  // The data offset equals the header length, so the level data starts right after the FS70
  // record.
  b.Text("BM").U32(headerLength + uint32_t(data.size())).U32(0).U32(headerLength).U32(40).U32(width).U32(height);
  // The 16 zero bytes complete the 40-byte info header after the image size field.
  b.U16(1).U16(bitCount).U32(compression).U32(uint32_t(data.size())).Zeros(16);
  for (uint32_t mask : masks) b.U32(mask);
  // U32(20) matches the record's own length: 4 + 4 + 2 + 4 + 1 + 5 bytes.
  b.Text("FS70").U32(20).U16(alphaClass).U32(0).U8(extraLevels).Zeros(5);
  return b.Append(data).bytes;
}

std::vector<uint8_t> Repeat(const std::vector<uint8_t>& unit, size_t times) {
  std::vector<uint8_t> out(unit.size() * times);
  for (size_t i = 0; i < out.size(); ++i) out[i] = unit[i % unit.size()];
  return out;
}

// The whole chain holds 3 blocks for the block formats, since each level takes at least one, and
// 16 + 4 + 1 = 21 pixels for the pixel formats. storedLevels is 3 in every case, even where the
// header counts only one.
TEST(BmpTextureReader, Fs70FormatsWithTheirWholeChain) {
  // 4 x 4 textures holding all three levels (4x4, 2x2, 1x1); the block
  // formats' headers count none beyond the first, the pixel formats' two.
  struct Case {
    const char* name;
    uint32_t bitCount, compression;
    std::vector<uint32_t> masks;
    uint32_t alphaClass, extraLevels;
    std::vector<uint8_t> unit;  // one block, or one pixel
    size_t units;               // blocks or pixels in the whole chain
    uint32_t expected;
  };
  const std::vector<uint8_t> red = Dxt1Block(0xF800, 0x001F, 0);
  // The expected value of each case follows from its unit. For R5G6B5, the word 0x8031 splits into
  // red 16, green 1 and blue 17, which widen by bit replication to 0x84, 0x04 and 0x8C. For
  // A4R4G4B4, the word 0x1F8C gives nibbles 1, F, 8, C, each repeated into a full byte.
  const Case cases[] = {
      {"DXT1", 16, FourCC('D', 'X', 'T', '1'), {}, 256, 0, red, 3, 0xFFFF0000},
      {"DXT1", 16, FourCC('D', 'X', 'T', '1'), {}, 512, 0, Dxt1Block(0x001F, 0xF800, 0xFF), 3, 0x00000000},
      {"DXT3", 16, FourCC('D', 'X', 'T', '3'), {}, 1024, 0, ByteBuilder().Zeros(8).Append(red).bytes, 3, 0x00FF0000},
      {"A4R4G4B4", 16, 3, {0x0F00, 0x00F0, 0x000F}, 1024, 2, {0x8C, 0x1F}, 21, 0x11FF88CC},
      {"A1R5G5B5", 16, 0, {}, 512, 2, {0x00, 0xFC}, 21, 0xFFFF0000},
      {"R5G6B5", 16, 3, {0xF800, 0x07E0, 0x001F}, 256, 2, {0x31, 0x80}, 21, 0xFF84048C},
      {"A8R8G8B8", 32, 0, {}, 1024, 2, {1, 2, 3, 4}, 21, 0x04030201},
  };
  for (const Case& c : cases) {
    const TextureImage t = MustReadTexture(
        Fs70File(4, 4, c.bitCount, c.compression, c.masks, c.alphaClass, c.extraLevels, Repeat(c.unit, c.units)));
    EXPECT_EQ(t.container, TextureContainer::Fs70Bmp);
    EXPECT_EQ(std::string(t.format.name), c.name);
    EXPECT_TRUE(t.bottomRowFirst);
    EXPECT_EQ(t.declaredLevels, c.extraLevels + 1) << c.name;
    EXPECT_EQ(t.storedLevels, 3u) << c.name;
    ASSERT_EQ(t.faces[0].size(), 3u) << c.name;
    // Every unit is equal, so one corner of level 0 and the single pixel of level 2 must both show
    // the same expected value.
    EXPECT_EQ(PixelAt(t.faces[0][0], 3, 3), c.expected) << c.name;
    EXPECT_EQ(PixelAt(t.faces[0][2], 0, 0), c.expected) << c.name;
    EXPECT_TRUE(t.warnings.empty()) << c.name;
  }
}

TEST(BmpTextureReader, PlainBmpRowsPaddedAndInStoredOrder) {
  // 3 x 2 at 24 bits: rows of 9 bytes padded to 12, bottom row first.
  ByteBuilder rgb;
  rgb.Text("BM").U32(54 + 24).U32(0).U32(54).U32(40).U32(3).U32(2).U16(1).U16(24).U32(0).U32(24).Zeros(16);
  rgb.Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0});
  const TextureImage t = MustReadTexture(rgb.bytes);
  EXPECT_EQ(t.container, TextureContainer::PlainBmp);
  EXPECT_TRUE(t.bottomRowFirst);
  EXPECT_FALSE(t.hasAlpha);
  // PixelAt reads stored rows without flipping. At x 2 of the first stored row, bytes 7, 8, 9 are
  // blue, green, red, giving 0xFF090807.
  EXPECT_EQ(PixelAt(t.faces[0][0], 2, 0), 0xFF090807u);
  EXPECT_EQ(PixelAt(t.faces[0][0], 0, 1), 0xFF0D0C0Bu);

  // 2 x 1 at 32 bits, top row first (negative height), alpha used.
  ByteBuilder rgba;
  // Height -1 as a 32-bit value marks top-row-first storage; the file size 62 is the 54-byte
  // header plus 8 pixel bytes.
  rgba.Text("BM").U32(62).U32(0).U32(54).U32(40).U32(2).U32(uint32_t(-1)).U16(1).U16(32).U32(0).U32(8).Zeros(16);
  rgba.Bytes({1, 2, 3, 4, 5, 6, 7, 255});
  const TextureImage a = MustReadTexture(rgba.bytes);
  EXPECT_FALSE(a.bottomRowFirst);
  EXPECT_TRUE(a.hasAlpha);
  EXPECT_EQ(PixelAt(a.faces[0][0], 0, 0), 0x04030201u);

  // 32-bit bit fields with a 56-byte header carrying the alpha mask: red in
  // the low byte here.
  ByteBuilder fields;
  // The 56-byte info header ends with four masks (40 + 16), so the data offset is 14 + 56 = 70 and
  // compression 3 selects bit fields.
  fields.Text("BM").U32(78).U32(0).U32(70).U32(56).U32(1).U32(1).U16(1).U16(32).U32(3).U32(4).Zeros(16);
  fields.U32(0x000000FF).U32(0x0000FF00).U32(0x00FF0000).U32(0xFF000000).Bytes({1, 2, 3, 4});
  const TextureImage masked = MustReadTexture(fields.bytes);
  // The word 0x04030201 gives red 1, green 2, blue 3 and alpha 4 under these masks.
  EXPECT_EQ(PixelAt(masked.faces[0][0], 0, 0), 0x04010203u);

  // Fourth bytes all zero: not alpha.
  rgba.bytes[54 + 3] = 0;
  rgba.bytes[54 + 7] = 0;
  const TextureImage opaque = MustReadTexture(rgba.bytes);
  EXPECT_FALSE(opaque.hasAlpha);
  EXPECT_EQ(PixelAt(opaque.faces[0][0], 1, 0), 0xFF070605u);
}

TEST(BmpTextureReader, DamagedHeadersAreRefused) {
  std::vector<uint8_t> offsetPastEnd = Fs70File(4, 4, 16, FourCC('D', 'X', 'T', '1'), {}, 256, 0, Dxt1Block(0, 0, 0));
  // Byte 10 is the data offset field and byte 18 is the width field.
  StoreLE32(offsetPastEnd.data() + 10, 5000);
  std::vector<uint8_t> hugeSides = Fs70File(4, 4, 16, FourCC('D', 'X', 'T', '1'), {}, 256, 0, Dxt1Block(0, 0, 0));
  StoreLE32(hugeSides.data() + 18, 0x7FFFFFFF);
  const std::vector<uint8_t> otherFormat = Fs70File(4, 4, 8, 0, {}, 256, 0, Dxt1Block(0, 0, 0));
  ByteBuilder shortPixels;
  // 100 rows of 300 bytes are needed, but only 30 pixel bytes follow the header.
  shortPixels.Text("BM").U32(0).U32(0).U32(54).U32(40).U32(100).U32(100).U16(1).U16(24).U32(0).U32(0).Zeros(16).Zeros(30);
  ByteBuilder paletted;
  paletted.Text("BM").U32(0).U32(0).U32(54).U32(40).U32(1).U32(1).U16(1).U16(8).U32(0).U32(0).Zeros(16).Zeros(4);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"data offset past the end", offsetPastEnd, "data offset"},
      {"sides beyond the limit", hugeSides, "exceed"},
      {"FS70 with an unknown format", otherFormat, "unsupported FS70"},
      {"pixels cut off", shortPixels.bytes, "ends inside its pixels"},
      {"8-bit plain BMP", paletted.bytes, "unsupported BMP"},
      {"header cut off", {'B', 'M', 0, 0}, "cut off"},
  };
  // Each file must be refused, and its error must contain the reason's text.
  for (const Case& c : cases) {
    TextureImage t;
    std::string error;
    EXPECT_FALSE(ReadTexture(c.bytes.data(), c.bytes.size(), t, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(MipFileReader, OneFilePerLevel) {
  const std::vector<uint8_t> level0 = Fs70File(4, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, 256, 0, Repeat({0x00, 0xF8}, 8));
  const std::vector<uint8_t> level1 = Fs70File(2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, 256, 0, Repeat({0x1F, 0x00}, 2));
  TextureImage t;
  std::string error;
  ASSERT_TRUE(ReadMipFileTexture({level0, level1}, t, error)) << error;
  EXPECT_EQ(t.container, TextureContainer::MipFiles);
  // Levels 4x2 and 2x1 were given, and the declared count of 3 reaches 1x1.
  EXPECT_EQ(t.declaredLevels, 3u);
  EXPECT_EQ(t.storedLevels, 2u);
  ASSERT_EQ(t.faces[0].size(), 2u);
  EXPECT_EQ(PixelAt(t.faces[0][0], 3, 1), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(t.faces[0][1], 1, 0), 0xFF0000FFu);

  const std::vector<uint8_t> dxt1 = Fs70File(2, 1, 16, FourCC('D', 'X', 'T', '1'), {}, 256, 0, Dxt1Block(0, 0, 0));
  EXPECT_FALSE(ReadMipFileTexture({level0, dxt1}, t, error));
  EXPECT_NE(error.find("level 1 is DXT1"), std::string::npos) << error;
  EXPECT_FALSE(ReadMipFileTexture({level0, {'B', 'M'}}, t, error));
  // rfind at position 0 checks that the error starts with the failing level's prefix.
  EXPECT_EQ(error.rfind("level 1: ", 0), 0u) << error;
}

}  // namespace
}  // namespace quarn
