// The texture reader on DDS files built byte by byte: every pixel layout it
// classifies by masks, the block formats by four-character code and by the
// extended header, cube maps, volumes, both halving rules, files cut short and
// hostile headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codec/container/texture_reader.h"
#include "codec/core/little_endian.h"
#include "support/dds_fixture.h"
#include "support/texture_bytes.h"

namespace quarn {
namespace {

using test::ByteBuilder;
using test::MustReadTexture;
using test::DdsFixture;
using test::Dxt1Block;
using test::PixelAt;

constexpr uint16_t kRed565 = 0xF800, kBlue565 = 0x001F;

// Builds a pixel-layout fixture, which the reader classifies by flags, bit count and the four
// masks.
DdsFixture Header(uint32_t width, uint32_t height, uint32_t pfFlags, uint32_t bitCount, uint32_t red,
                  uint32_t green, uint32_t blue, uint32_t alpha) {
  DdsFixture f;
  f.width = width;
  f.height = height;
  f.pfFlags = pfFlags;
  f.bitCount = bitCount;
  f.redMask = red;
  f.greenMask = green;
  f.blueMask = blue;
  f.alphaMask = alpha;
  return f;
}

DdsFixture FourCCHeader(uint32_t width, uint32_t height, uint32_t fourCC, uint32_t mipCount = 0) {
  // pfFlags 0x4 with every mask zero leaves the four-character code to pick the format.
  DdsFixture f = Header(width, height, 0x4, 0, 0, 0, 0, 0);
  f.fourCC = fourCC;
  f.mipCount = mipCount;
  return f;
}

TEST(DdsTextureReader, PixelLayoutsByMasksWidenByReplication) {
  struct Case {
    const char* name;
    uint32_t pfFlags, bitCount, red, green, blue, alpha;
    std::vector<uint8_t> pixel;
    uint32_t expected;  // 0xAARRGGBB
  };
  // Narrow channels widen by repeating their top bits in the low ones: 5-bit 16 becomes (16 << 3)
  // | (16 >> 2) = 132, and 4-bit 0xF becomes 0xFF. Layouts without an alpha mask read alpha as
  // 0xFF.
  const Case cases[] = {
      {"A8R8G8B8", 0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, {0x10, 0x20, 0x30, 0x40}, 0x40302010},
      {"X8R8G8B8", 0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0, {0x10, 0x20, 0x30, 0x40}, 0xFF302010},
      // Red in the low byte: the layout the tool once showed with red and blue swapped.
      {"A8B8G8R8", 0x41, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, {0x10, 0x20, 0x30, 0x40}, 0x40102030},
      {"X8B8G8R8", 0x40, 32, 0xFF, 0xFF00, 0xFF0000, 0, {0x10, 0x20, 0x30, 0x40}, 0xFF102030},
      {"R8G8B8", 0x40, 24, 0xFF0000, 0xFF00, 0xFF, 0, {0x10, 0x20, 0x30}, 0xFF302010},
      // Red 16 widens to 132 and blue 17 to 140 (not 128 and 143).
      {"R5G6B5", 0x40, 16, 0xF800, 0x07E0, 0x1F, 0, {0x31, 0x80}, 0xFF84048C},
      {"X1R5G5B5", 0x40, 16, 0x7C00, 0x03E0, 0x1F, 0, {0x01, 0xFE}, 0xFFFF8408},
      {"A1R5G5B5", 0x41, 16, 0x7C00, 0x03E0, 0x1F, 0x8000, {0x00, 0x7C}, 0x00FF0000},
      {"A4R4G4B4", 0x41, 16, 0x0F00, 0x00F0, 0x0F, 0xF000, {0x8C, 0x1F}, 0x11FF88CC},
      {"X4R4G4B4", 0x40, 16, 0x0F00, 0x00F0, 0x0F, 0, {0x8C, 0x1F}, 0xFFFF88CC},
      {"L8", 0x20000, 8, 0xFF, 0, 0, 0, {0x5A}, 0xFF5A5A5A},
      {"A8L8", 0x20001, 16, 0xFF, 0, 0, 0xFF00, {0x5A, 0x80}, 0x805A5A5A},
      {"A8", 0x2, 8, 0, 0, 0, 0xFF, {0x7F}, 0x7F000000},
  };
  for (const Case& c : cases) {
    DdsFixture f = Header(1, 1, c.pfFlags, c.bitCount, c.red, c.green, c.blue, c.alpha);
    f.data = c.pixel;
    const TextureImage t = MustReadTexture(f.Bytes());
    ASSERT_EQ(t.faces.size(), 1u) << c.name;
    EXPECT_EQ(std::string(t.format.name), c.name);
    // PixelAt gives 0xAARRGGBB whatever the stored order, so the B8G8R8 cases check that the
    // masks, not a fixed order, place red.
    EXPECT_EQ(PixelAt(t.faces[0][0], 0, 0), c.expected) << c.name;
    // hasAlpha must hold just when the expected alpha is below 0xFF, so the X layouts report none.
    EXPECT_EQ(t.hasAlpha, (c.expected >> 24) != 0xFF) << c.name;
  }
}

TEST(DdsTextureReader, UnlistedMasksAreRefusedByName) {
  const DdsFixture cases[] = {
      Header(1, 1, 0x41, 16, 0xF800, 0x07E0, 0x1F, 0x1),  // 565 with a stray alpha bit
      Header(1, 1, 0x40, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0),
      Header(1, 1, 0x0, 32, 0xFF0000, 0xFF00, 0xFF, 0),  // no layout flag at all
  };
  for (const DdsFixture& f : cases) {
    std::vector<uint8_t> bytes = f.Bytes();
    // Four extra bytes give each header data for its one pixel, so the refusal must come from the
    // masks alone.
    bytes.resize(bytes.size() + 4);
    TextureImage t;
    std::string error;
    EXPECT_FALSE(ReadTexture(bytes.data(), bytes.size(), t, error));
    EXPECT_NE(error.find("unsupported pixel format"), std::string::npos) << error;
  }
}

TEST(DdsTextureReader, BlockFormatsByFourCC) {
  // Red as c0, blue as c1, every index 0: each texel is red.
  const std::vector<uint8_t> red = Dxt1Block(kRed565, kBlue565, 0);
  // Explicit alpha 8 everywhere, interpolated alpha 0x40 everywhere.
  const std::vector<uint8_t> explicitAlpha = ByteBuilder().Bytes({0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}).Append(red).bytes;
  const std::vector<uint8_t> interpolated = ByteBuilder().Bytes({0x40, 0x40, 0, 0, 0, 0, 0, 0}).Append(red).bytes;
  // End points 255 and 0 with code 2 for every texel: entry 219.
  const std::vector<uint8_t> grey = {255, 0, 0x92, 0x24, 0x49, 0x92, 0x24, 0x49};
  // BC5 takes red from the grey block, 219, and green from a block with both end points 50 (0x32);
  // blue is 0.
  const std::vector<uint8_t> redGreen = ByteBuilder().Append(grey).Bytes({50, 50, 0, 0, 0, 0, 0, 0}).bytes;
  struct Case {
    uint32_t fourCC;
    const char* name;
    std::vector<uint8_t> block;
    uint32_t expected;
  };
  // The 4-bit explicit alpha 8 widens to 0x88. ATI1 and BC4U name the same format, as do ATI2 and
  // BC5U.
  const Case cases[] = {
      {FourCC('D', 'X', 'T', '1'), "DXT1", red, 0xFFFF0000},
      {FourCC('D', 'X', 'T', '2'), "DXT2", explicitAlpha, 0x88FF0000},
      {FourCC('D', 'X', 'T', '3'), "DXT3", explicitAlpha, 0x88FF0000},
      {FourCC('D', 'X', 'T', '4'), "DXT4", interpolated, 0x40FF0000},
      {FourCC('D', 'X', 'T', '5'), "DXT5", interpolated, 0x40FF0000},
      {FourCC('A', 'T', 'I', '1'), "BC4", grey, 0xFFDBDBDB},
      {FourCC('B', 'C', '4', 'U'), "BC4", grey, 0xFFDBDBDB},
      {FourCC('A', 'T', 'I', '2'), "BC5", redGreen, 0xFFDB3200},
      {FourCC('B', 'C', '5', 'U'), "BC5", redGreen, 0xFFDB3200},
  };
  for (const Case& c : cases) {
    DdsFixture f = FourCCHeader(4, 4, c.fourCC);
    f.data = c.block;
    const TextureImage t = MustReadTexture(f.Bytes());
    ASSERT_EQ(t.faces.size(), 1u) << c.name;
    EXPECT_EQ(std::string(t.format.name), c.name);
    // Texel (3, 3) is the last in the block, so its index bits are the last ones read.
    EXPECT_EQ(PixelAt(t.faces[0][0], 3, 3), c.expected) << c.name;
  }

  // BC4S, DXT0 and EXT3 lie close to accepted codes but must be refused, with the error naming the
  // code.
  for (uint32_t unknown : {FourCC('B', 'C', '4', 'S'), FourCC('D', 'X', 'T', '0'), FourCC('E', 'X', 'T', '3')}) {
    DdsFixture f = FourCCHeader(4, 4, unknown);
    f.data = red;
    const std::vector<uint8_t> bytes = f.Bytes();
    TextureImage t;
    std::string error;
    EXPECT_FALSE(ReadTexture(bytes.data(), bytes.size(), t, error));
    EXPECT_NE(error.find("four-character code"), std::string::npos) << error;
  }
}

TEST(DdsTextureReader, ThreeColourDxt1HasAlphaWhateverTheHeaderSays) {
  // c0 < c1 selects three colours; index 3 is transparent black.
  DdsFixture f = FourCCHeader(4, 4, FourCC('D', 'X', 'T', '1'));
  // Blue 0x001F below red 0xF800 makes c0 < c1, and index byte 0xFF sets every texel to index 3.
  f.data = Dxt1Block(kBlue565, kRed565, 0xFF);
  const TextureImage transparent = MustReadTexture(f.Bytes());
  EXPECT_EQ(PixelAt(transparent.faces[0][0], 0, 0), 0u);
  // hasAlpha comes from the decoded texels, not from the header's pfFlags of 0x4.
  EXPECT_TRUE(transparent.hasAlpha);

  f.data = Dxt1Block(kBlue565, kRed565, 0xAA);  // index 2: the opaque mid colour
  const TextureImage opaque = MustReadTexture(f.Bytes());
  // Index 2 is the halfway colour: blue 255 and red 255 each halved to 0x7F.
  EXPECT_EQ(PixelAt(opaque.faces[0][0], 0, 0), 0xFF7F007Fu);
  EXPECT_FALSE(opaque.hasAlpha);
}

TEST(DdsTextureReader, ExtendedHeaderFormats) {
  const std::vector<uint8_t> red = Dxt1Block(kRed565, kBlue565, 0);
  struct Case {
    uint32_t number;
    const char* name;
    bool srgb;
    std::vector<uint8_t> level;  // 4 x 4 blocks or one pixel of a 1 x 1 texture
    uint32_t expected;
  };
  const std::vector<uint8_t> explicitAlpha = ByteBuilder().Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Append(red).bytes;
  const std::vector<uint8_t> grey = {255, 0, 0x92, 0x24, 0x49, 0x92, 0x24, 0x49};
  const Case cases[] = {
      {71, "BC1", false, red, 0xFFFF0000},
      {72, "BC1", true, red, 0xFFFF0000},
      {74, "BC2", false, explicitAlpha, 0xFFFF0000},
      {78, "BC3", true, ByteBuilder().Bytes({9, 9, 0, 0, 0, 0, 0, 0}).Append(red).bytes, 0x09FF0000},
      {80, "BC4", false, grey, 0xFFDBDBDB},
      {83, "BC5", false, ByteBuilder().Append(grey).Append(grey).bytes, 0xFFDBDB00},
      {28, "R8G8B8A8", false, {0x10, 0x20, 0x30, 0x40}, 0x40102030},
      {29, "R8G8B8A8", true, {0x10, 0x20, 0x30, 0x40}, 0x40102030},
      {87, "B8G8R8A8", false, {0x10, 0x20, 0x30, 0x40}, 0x40302010},
      {91, "B8G8R8A8", true, {0x10, 0x20, 0x30, 0x40}, 0x40302010},
  };
  for (const Case& c : cases) {
    // A 4-byte level is one pixel of a 1 x 1 texture; any other is one 4 x 4 block.
    const uint32_t side = c.level.size() == 4 ? 1 : 4;
    DdsFixture f = FourCCHeader(side, side, FourCC('D', 'X', '1', '0'));
    // The extended header follows the legacy one: format number, 3, a third word of 0 (the cube
    // test sets 0x4 there), array size 1 and 0, then the level.
    f.data = ByteBuilder().U32(c.number).U32(3).U32(0).U32(1).U32(0).Append(c.level).bytes;
    const TextureImage t = MustReadTexture(f.Bytes());
    ASSERT_EQ(t.faces.size(), 1u) << c.number;
    EXPECT_EQ(std::string(t.format.name), c.name) << c.number;
    // The sRGB numbers name the same format as their plain twins and differ only in t.srgb.
    EXPECT_EQ(t.srgb, c.srgb) << c.number;
    EXPECT_EQ(PixelAt(t.faces[0][0], 0, 0), c.expected) << c.number;
  }
}

// Six 4 x 4 DXT1 faces of three levels each; face k's top level has colour k.
std::vector<uint8_t> CubeFaces(std::vector<uint8_t> prefix) {
  // Each face is three one-block levels, 4 x 4, 2 x 2 and 1 x 1; the lower ones are black, so a
  // reader that ran faces together would show black on a top level.
  for (uint16_t face = 0; face < 6; ++face) {
    for (int level = 0; level < 3; ++level) {
      const uint16_t colour = level == 0 ? uint16_t(0x0841 * (face + 1)) : 0;
      const std::vector<uint8_t> block = Dxt1Block(colour, colour, 0);
      prefix.insert(prefix.end(), block.begin(), block.end());
    }
  }
  return prefix;
}

TEST(DdsTextureReader, CubeMapsFromEitherHeader) {
  DdsFixture legacy = FourCCHeader(4, 4, FourCC('D', 'X', 'T', '1'), 3);
  legacy.caps2 = 0xFE00;
  // The legacy file marks the cube in caps2; the extended one leaves caps2 alone and sets 0x4 in
  // the third word of its extended header.
  legacy.data = CubeFaces({});
  DdsFixture extended = FourCCHeader(4, 4, FourCC('D', 'X', '1', '0'), 3);
  extended.data = CubeFaces(ByteBuilder().U32(71).U32(3).U32(0x4).U32(1).U32(0).bytes);
  for (const DdsFixture* f : {&legacy, &extended}) {
    const TextureImage t = MustReadTexture(f->Bytes());
    EXPECT_TRUE(t.cubeMap);
    ASSERT_EQ(t.faces.size(), 6u);
    EXPECT_EQ(t.storedLevels, 3u);
    for (uint32_t face = 0; face < 6; ++face) {
      ASSERT_EQ(t.faces[face].size(), 3u);
      const TextureLevel& top = t.faces[face][0];
      // Colour 0x0841 * (k + 1): 5-bit red and blue k + 1, 6-bit green 2 (k + 1).
      const uint32_t five = face + 1, six = 2 * (face + 1);
      // Widening by replication: five bits shift up 3 and repeat their top 3, six bits shift up 2
      // and repeat their top 2.
      const uint32_t red = (five << 3) | (five >> 2), green = (six << 2) | (six >> 4);
      EXPECT_EQ(PixelAt(top, 2, 2), 0xFF000000u | red << 16 | green << 8 | red) << face;
    }
  }
}

TEST(DdsTextureReader, VolumeLevelsHalveTheirDepth) {
  // 2 x 1 x 4, then 1 x 1 x 2, then 1 x 1 x 1: slices of each level in turn.
  DdsFixture f = Header(2, 1, 0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  // The flag, caps2 0x200000 and depth 4 make a volume of four 2 x 1 slices.
  f.flags |= 0x800000;
  f.caps2 = 0x200000;
  f.depth = 4;
  f.mipCount = 3;
  ByteBuilder data;
  // 11 pixels in all: 8 for level 0 (2 x 1 x 4), 2 for level 1, 1 for level 2; pixel i stores i in
  // blue.
  for (uint32_t i = 0; i < 11; ++i) data.U32(0xFF000000u | i);
  f.data = data.bytes;
  const TextureImage t = MustReadTexture(f.Bytes());
  EXPECT_TRUE(t.volume);
  ASSERT_EQ(t.faces.size(), 1u);
  ASSERT_EQ(t.faces[0].size(), 3u);
  EXPECT_EQ(t.storedLevels, 3u);
  EXPECT_EQ(t.faces[0][0].depth, 4u);
  EXPECT_EQ(t.faces[0][1].depth, 2u);
  EXPECT_EQ(t.faces[0][2].depth, 1u);
  // The last pixel of slice 3 of level 0 is the eighth stored; level 1's second slice the tenth.
  EXPECT_EQ(PixelAt(t.faces[0][0], 1, 3), 0xFF000007u);
  // Slices of a level stack as rows, so y picks the slice: level 1's second slice is stored pixel
  // 8 + 1.
  EXPECT_EQ(PixelAt(t.faces[0][1], 0, 1), 0xFF000009u);
  EXPECT_EQ(PixelAt(t.faces[0][2], 0, 0), 0xFF00000Au);
}

TEST(DdsTextureReader, HalvingRuleFollowsTheFileSize) {
  // 5 x 3 at 24 bits declaring 3 levels. Halving down: 5x3, 2x1, 1x1 (54
  // bytes). The library halves up and writes its whole chain whatever it
  // declares: 5x3, 3x2, 2x1, 1x1 (72 bytes).
  struct Case {
    uint32_t width, height, dataBytes;
    HalvingRule rule;
    uint32_t levels, secondWidth, secondHeight;
  };
  // 54 bytes is exactly 45 + 6 + 3 for halving down; 72 is 45 + 18 + 6 + 3 for halving up, where
  // four levels count as stored though 3 are declared; 4 x 4 halves to 2 x 2 and 1 x 1 either way
  // (48 + 12 + 3 = 63 bytes), so the rule is Either although 84 bytes are given.
  const Case cases[] = {
      {5, 3, 54, HalvingRule::Downward, 3, 2, 1},
      {5, 3, 72, HalvingRule::Upward, 4, 3, 2},
      {4, 4, 84, HalvingRule::Either, 3, 2, 2},
  };
  for (const Case& c : cases) {
    DdsFixture f = Header(c.width, c.height, 0x40, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    f.mipCount = 3;
    f.data.assign(c.dataBytes, 0x80);
    const TextureImage t = MustReadTexture(f.Bytes());
    EXPECT_EQ(t.halving, c.rule) << c.dataBytes;
    EXPECT_EQ(t.declaredLevels, 3u);
    EXPECT_EQ(t.storedLevels, c.levels) << c.dataBytes;
    ASSERT_EQ(t.faces[0].size(), c.levels) << c.dataBytes;
    EXPECT_EQ(t.faces[0][1].width, c.secondWidth);
    EXPECT_EQ(t.faces[0][1].height, c.secondHeight);
    EXPECT_TRUE(t.warnings.empty()) << t.warnings[0];
  }
}

TEST(DdsTextureReader, ShortFilesSayWhereTheyEnd) {
  // 8 x 8 DXT1 with 4 levels: 32 + 8 + 8 + 8 bytes.
  struct Case {
    size_t dataBytes;
    uint32_t storedLevels;
    size_t decodedLevels;
    const char* warning;
  };
  // 20 bytes ends inside level 0, which is still decoded though no level counts as stored; 40
  // bytes is exactly levels 0 and 1; 44 is 4 bytes into level 2, decoded as a third level.
  const Case cases[] = {
      {20, 0, 1, "file ends inside level 0"},
      {40, 2, 2, "file ends after level 1 of 4"},
      {44, 2, 3, "file ends inside level 2"},
      {56, 4, 4, nullptr},
  };
  for (const Case& c : cases) {
    DdsFixture f = FourCCHeader(8, 8, FourCC('D', 'X', 'T', '1'), 4);
    // Seven red blocks make the full 56 bytes before the cut.
    for (int block = 0; block < 7; ++block) f.data = ByteBuilder().Append(f.data).Append(Dxt1Block(kRed565, kRed565, 0)).bytes;
    f.data.resize(c.dataBytes);
    const TextureImage t = MustReadTexture(f.Bytes());
    EXPECT_EQ(t.storedLevels, c.storedLevels) << c.dataBytes;
    ASSERT_EQ(t.faces.size(), 1u);
    EXPECT_EQ(t.faces[0].size(), c.decodedLevels) << c.dataBytes;
    if (c.warning) {
      ASSERT_EQ(t.warnings.size(), 1u) << c.dataBytes;
      EXPECT_EQ(t.warnings[0], c.warning);
    } else {
      EXPECT_TRUE(t.warnings.empty());
    }
  }
}

TEST(DdsTextureReader, HostileHeadersAreRefusedWithAReason) {
  // 32767 square at 4 bytes a pixel is nearly 4 GiB decoded, so it is refused from the header
  // before its 16 data bytes matter.
  DdsFixture huge = Header(32767, 32767, 0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  huge.data.assign(16, 0);
  DdsFixture zeroSide = FourCCHeader(0, 4, FourCC('D', 'X', 'T', '1'));
  zeroSide.data.assign(8, 0);
  DdsFixture wide = FourCCHeader(40000, 4, FourCC('D', 'X', 'T', '1'));
  wide.data.assign(8, 0);
  DdsFixture noData = FourCCHeader(4, 4, FourCC('D', 'X', 'T', '1'));
  DdsFixture manyFaces = FourCCHeader(4, 4, FourCC('D', 'X', '1', '0'));
  // An array size of 0x7FFFFFFF must be refused, naming the faces.
  manyFaces.data = ByteBuilder().U32(71).U32(3).U32(4).U32(0x7FFFFFFF).U32(0).Zeros(8).bytes;
  DdsFixture noArray = FourCCHeader(4, 4, FourCC('D', 'X', '1', '0'));
  noArray.data = ByteBuilder().U32(71).U32(3).U32(0).U32(0).U32(0).Zeros(8).bytes;
  DdsFixture otherNumber = FourCCHeader(4, 4, FourCC('D', 'X', '1', '0'));
  otherNumber.data = ByteBuilder().U32(98).U32(3).U32(0).U32(1).U32(0).Zeros(16).bytes;
  std::vector<uint8_t> cutHeader = FourCCHeader(4, 4, FourCC('D', 'X', 'T', '1')).Bytes();
  // 60 bytes ends inside the header.
  cutHeader.resize(60);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Each error must contain the reason's text, so the messages are part of what these tests fix.
  const Case cases[] = {
      {"header cut off", cutHeader, "header is cut off"},
      {"side of 0", zeroSide.Bytes(), "side of 0"},
      {"side above the limit", wide.Bytes(), "exceed"},
      {"decoded size above the limit", huge.Bytes(), "above the limit"},
      {"no data", noData.Bytes(), "before its first level"},
      {"array of two billion", manyFaces.Bytes(), "faces"},
      {"array of none", noArray.Bytes(), "array size of 0"},
      {"unknown format number", otherNumber.Bytes(), "format number 98"},
  };
  for (const Case& c : cases) {
    TextureImage t;
    std::string error;
    EXPECT_FALSE(ReadTexture(c.bytes.data(), c.bytes.size(), t, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }

  // A mip count beyond what the sides allow is read by the sides, with a word of it.
  DdsFixture manyLevels = FourCCHeader(4, 4, FourCC('D', 'X', 'T', '1'), 0xFFFFFFFF);
  // A 4 x 4 DXT1 chain is three levels of one 8-byte block each: the red block and 16 zero bytes.
  manyLevels.data = ByteBuilder().Append(Dxt1Block(kRed565, kRed565, 0)).Zeros(16).bytes;
  const TextureImage t = MustReadTexture(manyLevels.Bytes());
  EXPECT_EQ(t.faces[0].size(), 3u);
  ASSERT_FALSE(t.warnings.empty());
  EXPECT_NE(t.warnings[0].find("the sides allow 3"), std::string::npos);
}

}  // namespace
}  // namespace quarn
