/*
 * Tests the DDS reader two ways: LoadDdsImage on whole files held in a MemorySource, and
 * PlanDdsLayout on the parsed header alone. The decoded picture is one buffer wider than the
 * image: cube faces and volume slices stand side by side and count in the width, while lower mip
 * levels take room to the right that the width leaves out, so rowPixels gives the full stride. The
 * four-character code, pixel flags, bit count and masks pick the format code and whether 3 or 4
 * bytes per pixel come out. Files cut short decode their missing data as zeros, while empty,
 * oversized or overflowing headers are refused by the planner, which then leaves the layout
 * unwritten.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codec/container/dds_layout.h"
#include "codec/container/dds_reader.h"
#include "codec/decode/source_format.h"
#include "support/dds_fixture.h"

namespace quarn {
namespace {

using test::AppendSolidDxt1;
using test::BlockFixture;
using test::DdsFixture;
using test::MemorySource;
using test::PixelFixture;

// Holds what LoadDdsImage reports; each field starts at -1, so a field left unwritten shows up as
// a wrong value.
struct Loaded {
  PictureBuffer picture;
  int32_t width = -1, height = -1, bytesPerPixel = -1, rowPixels = -1, rowBytes = -1;

  const uint8_t* At(int32_t x, int32_t y) const {
    // The stride is rowPixels, not width: when mip levels sit beside the top level the buffer is
    // wider than the image, and stepping by rowBytes (width times bytes per pixel) would land on
    // the wrong row.
    return picture.get() + (size_t(y) * size_t(rowPixels) + size_t(x)) * size_t(bytesPerPixel);
  }
  // Blue, green, red as 0xRRGGBB.
  uint32_t Rgb(int32_t x, int32_t y) const {
    const uint8_t* p = At(x, y);
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};

Loaded Load(const std::vector<uint8_t>& bytes) {
  Loaded l;
  MemorySource source(bytes);
  l.picture = LoadDdsImage(source, l.width, l.height, l.bytesPerPixel, l.rowPixels, l.rowBytes);
  return l;
}

constexpr uint16_t kWhite565 = 0xFFFF, kRed565 = 0xF800, kBlue565 = 0x001F, kGreen565 = 0x07E0;

// Stored sizes of every level of a DXT1 mip chain of w x h.
size_t Dxt1ChainBlocks(uint32_t w, uint32_t h) {
  size_t blocks = 0;
  // Sides halve rounding up and each level costs whole 4 x 4 blocks, so the smallest levels still
  // take one block each: 16 x 2 over five levels is 4 + 2 + 1 + 1 + 1 = 9 blocks.
  for (uint32_t levels = DdsMipCount(w, h); levels > 0; --levels, w = (w + 1) / 2, h = (h + 1) / 2)
    blocks += size_t((w + 3) / 4) * ((h + 3) / 4);
  return blocks;
}

TEST(DdsReader, MipMappedTextureGetsTheWidePicture) {
  // 256 x 256 DXT5 with mip maps: top level white with alpha 255, smaller
  // levels red; only the top level is shown.
  DdsFixture f = BlockFixture('5', 256, 256, 9);
  uint32_t w = 256, h = 256;
  for (int level = 0; level < 9; ++level, w = (w + 1) / 2, h = (h + 1) / 2) {
    const uint16_t colour = level == 0 ? kWhite565 : kRed565;
    for (uint32_t b = 0; b < ((w + 3) / 4) * ((h + 3) / 4); ++b) {
      // Both alpha end points are 255 with every alpha index 0, and both colour end points are the
      // level's colour with every colour index 0, so each texel is that colour at alpha 255.
      const uint8_t block[16] = {255, 255, 0, 0, 0, 0, 0, 0, uint8_t(colour), uint8_t(colour >> 8),
                                 uint8_t(colour), uint8_t(colour >> 8), 0, 0, 0, 0};
      f.data.insert(f.data.end(), block, block + 16);
    }
  }
  const Loaded l = Load(f.Bytes());
  ASSERT_TRUE(l.picture);
  EXPECT_EQ(l.width, 256);
  EXPECT_EQ(l.height, 256);
  EXPECT_EQ(l.bytesPerPixel, 4);
  EXPECT_EQ(l.rowPixels, 511);  // 256 + 128 + ... + 1
  EXPECT_EQ(l.rowBytes, 256 * 4);
  for (int32_t y : {0, 255}) {
    EXPECT_EQ(l.Rgb(0, y), 0xFFFFFFu);
    EXPECT_EQ(l.At(255, y)[3], 255);
    // Everything right of the top level reads as zero colour and zero alpha, so the red lower
    // levels are not drawn into the picture.
    for (int32_t x = 256; x < 511; ++x) ASSERT_EQ(l.Rgb(x, y) | l.At(x, y)[3], 0u) << x;
  }

  // Without mipCount only the top level is read: P is the width.
  f.mipCount = 0;
  const Loaded single = Load(f.Bytes());
  ASSERT_TRUE(single.picture);
  EXPECT_EQ(single.rowPixels, 256);
  EXPECT_EQ(single.width, 256);
}

TEST(DdsReader, MipMappedPictureHasAtLeastEightRows) {
  DdsFixture f = BlockFixture('1', 16, 2, 5);
  // The data holds the whole chain, though only the top 16 x 2 level is shown.
  AppendSolidDxt1(f.data, kWhite565, Dxt1ChainBlocks(16, 2));
  const Loaded l = Load(f.Bytes());
  ASSERT_TRUE(l.picture);
  EXPECT_EQ(l.height, 2);
  EXPECT_EQ(l.rowPixels, 16 + 8 + 4 + 2 + 1);
  EXPECT_EQ(l.Rgb(15, 1), 0xFFFFFFu);
  // Rows 2 to 7 exist and are zero (the buffer holds 8 rows).
  for (int32_t y = 2; y < 8; ++y) ASSERT_EQ(l.Rgb(0, y), 0u);

  f.mipCount = 0;
  EXPECT_EQ(Load(f.Bytes()).rowPixels, 16);
}

TEST(DdsReader, CubeMapFacesStandSideBySide) {
  // Six 64 x 64 DXT1 faces, each with its own colour, with mip maps so that
  // each face's smaller levels must be passed over to reach the next face.
  const uint16_t colours[6] = {kRed565, kGreen565, kBlue565, kWhite565, 0x0000, 0xFFE0};
  DdsFixture f = BlockFixture('1', 64, 64, 7);
  f.caps2 = 0x200 | 0x400;  // any cube-map bit counts
  for (uint16_t colour : colours) {
    AppendSolidDxt1(f.data, colour, 16 * 16);
    // Each face's lower levels are filled with another colour, so a reader that did not skip them
    // would show that colour at the next face; 64 x 64 over seven levels is 343 blocks, 256 of
    // them the top.
    AppendSolidDxt1(f.data, 0x1234, Dxt1ChainBlocks(64, 64) - 16 * 16);
  }
  const Loaded l = Load(f.Bytes());
  ASSERT_TRUE(l.picture);
  EXPECT_EQ(l.width, 384);
  EXPECT_EQ(l.height, 64);
  // The row reserves 127 pixels per face (64 + 32 + ... + 1), while width counts only the six top
  // levels.
  EXPECT_EQ(l.rowPixels, 6 * 127);
  const uint32_t expected[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(l.Rgb(k * 64, 0), expected[k]) << "face " << k;
    EXPECT_EQ(l.Rgb(k * 64 + 63, 63), expected[k]) << "face " << k;
  }
  // The six top levels stand at 64-pixel steps; past x 384 the rest of the 762-pixel row stays
  // zero, since no lower level is drawn.
  EXPECT_EQ(l.Rgb(384, 0), 0u);
}

TEST(DdsReader, VolumeSlicesStandSideBySideAndWinOverCubeBits) {
  DdsFixture f = PixelFixture(0x40, 24, 0x00FF00, 0, 3, 2);
  // The flag and depth 4 make a volume; caps2 sets every cube bit too, and the volume reading must
  // win.
  f.flags |= 0x800000;
  f.depth = 4;
  f.caps2 = 0xFE00;
  for (uint8_t slice = 0; slice < 4; ++slice) {
    // Each pixel is stored blue, green, red as slice, pixel index, 0, so Rgb reads green as the
    // index and blue as the slice.
    for (int i = 0; i < 3 * 2; ++i) f.data.insert(f.data.end(), {slice, uint8_t(i), 0});
  }
  const Loaded l = Load(f.Bytes());
  ASSERT_TRUE(l.picture);
  EXPECT_EQ(l.width, 12);
  EXPECT_EQ(l.height, 2);
  EXPECT_EQ(l.bytesPerPixel, 3);
  // Four 3-pixel slices side by side give width 12 and 12 x 3 bytes per row.
  EXPECT_EQ(l.rowBytes, 36);
  for (int32_t slice = 0; slice < 4; ++slice) {
    EXPECT_EQ(l.Rgb(slice * 3, 0), uint32_t(slice));
    // The last pixel of row 1 in a slice is index 1 x 3 + 2 = 5, giving green 5 over blue slice.
    EXPECT_EQ(l.Rgb(slice * 3 + 2, 1), uint32_t(0x0500 | slice));
  }
}

TEST(DdsReader, ClassificationTable) {
  struct Case {
    const char* name;
    DdsFixture header;
    bool readable;
    uint32_t code, bytesPerPixel;
  };
  DdsFixture dxt1Alpha = BlockFixture('1', 4, 4);
  // With pfFlags 0x5 instead of 0x4 the same DXT1 data decodes to 4 bytes per pixel rather than 3.
  dxt1Alpha.pfFlags = 0x5;
  DdsFixture dxt5WithRgbFlags = BlockFixture('5', 4, 4);
  // pfFlags 0x41 alongside a fourCC still reads as DXT5: the four-character code is looked at
  // before the pixel flags.
  dxt5WithRgbFlags.pfFlags = 0x41;
  // Codes that lie numerically between "DXT1" and "DXT5" without being one.
  DdsFixture twoChannelBlocks = BlockFixture('1', 4, 4);
  twoChannelBlocks.fourCC = FourCC('A', 'T', 'I', '2');
  DdsFixture nearDxt3 = BlockFixture('1', 4, 4);
  nearDxt3.fourCC = FourCC('E', 'X', 'T', '3');
  const Case cases[] = {
      {"DXT1 flags 0x4", BlockFixture('1', 4, 4), true, SourceDXT1, 3},
      {"DXT1 flags 0x5", dxt1Alpha, true, SourceDXT1, 4},
      {"DXT2", BlockFixture('2', 4, 4), true, SourceDXT2, 4},
      {"DXT4", BlockFixture('4', 4, 4), true, SourceDXT4, 4},
      {"fourCC before pfFlags", dxt5WithRgbFlags, true, SourceDXT5, 4},
      {"DXT6 is unknown", BlockFixture('6', 4, 4), false, 0, 0},
      {"ATI2 is unknown", twoChannelBlocks, false, 0, 0},
      {"EXT3 is unknown", nearDxt3, false, 0, 0},
      {"r8g8b8", PixelFixture(0x40, 24, 0, 0, 4, 4), true, SourceR8G8B8, 3},
      {"24 bits with alpha", PixelFixture(0x41, 24, 0, 0xFF000000, 4, 4), false, 0, 0},
      {"a8r8g8b8", PixelFixture(0x41, 32, 0, 0xFF000000, 4, 4), true, SourceA8R8G8B8, 4},
      {"32 bits without alpha", PixelFixture(0x40, 32, 0, 0, 4, 4), false, 0, 0},
      {"r5g6b5", PixelFixture(0x40, 16, 0x07E0, 0, 4, 4), true, SourceR5G6B5, 3},
      {"x1r5g5b5", PixelFixture(0x40, 16, 0x03E0, 0, 4, 4), true, SourceX1R5G5B5, 3},
      {"16 bits other green", PixelFixture(0x40, 16, 0x00F0, 0, 4, 4), false, 0, 0},
      {"a1r5g5b5", PixelFixture(0x41, 16, 0x03E0, 0x8000, 4, 4), true, SourceA1R5G5B5, 4},
      {"a4r4g4b4", PixelFixture(0x41, 16, 0x00F0, 0xF000, 4, 4), true, SourceA4R4G4B4, 4},
      {"16 bits other alpha", PixelFixture(0x41, 16, 0x03E0, 0x0001, 4, 4), false, 0, 0},
      {"extra pfFlags bits", PixelFixture(0x240, 16, 0x07E0, 0, 4, 4), false, 0, 0},
  };
  for (const Case& c : cases) {
    DdsFixture f = c.header;
    // 64 zero bytes cover every 4 x 4 case here (4 x 4 pixels at 4 bytes is 64), so only
    // classification decides success.
    f.data.assign(64, 0);
    const Loaded l = Load(f.Bytes());
    EXPECT_EQ(bool(l.picture), c.readable) << c.name;
    if (c.readable) {
      EXPECT_EQ(l.bytesPerPixel, int32_t(c.bytesPerPixel)) << c.name;
    }

    DdsLayout layout;
    const std::vector<uint8_t> bytes = f.Bytes();
    // The same header is planned directly as well, to check the format code and that refusal comes
    // as UnknownFormat rather than another result.
    const DdsLayoutResult result = PlanDdsLayout(ParseDdsHeader(bytes.data() + 4), layout);
    EXPECT_EQ(result, c.readable ? DdsLayoutResult::Ok : DdsLayoutResult::UnknownFormat) << c.name;
    if (c.readable) {
      EXPECT_EQ(layout.formatCode, c.code) << c.name;
    }
  }
}

TEST(DdsReader, SixteenBitPixelsDecodeThroughTheReader) {
  // a1r5g5b5 with bit 15 keeps alpha; r5g6b5 drops to 3 bytes.
  DdsFixture alpha = PixelFixture(0x41, 16, 0x03E0, 0x8000, 2, 1);
  // Little-endian 0x801F has the top bit set and blue 31, so opaque blue; 0x7C00 has red 31 with
  // the top bit clear, so alpha 0.
  alpha.data = {0x1F, 0x80, 0x00, 0x7C};
  const Loaded a = Load(alpha.Bytes());
  ASSERT_TRUE(a.picture);
  EXPECT_EQ(a.Rgb(0, 0), 0x0000FFu);
  EXPECT_EQ(a.At(0, 0)[3], 255);
  EXPECT_EQ(a.Rgb(1, 0), 0xFF0000u);
  EXPECT_EQ(a.At(1, 0)[3], 0);

  DdsFixture opaque = PixelFixture(0x40, 16, 0x07E0, 0, 1, 1);
  opaque.data = {0xE0, 0x07};
  const Loaded o = Load(opaque.Bytes());
  ASSERT_TRUE(o.picture);
  EXPECT_EQ(o.bytesPerPixel, 3);
  EXPECT_EQ(o.Rgb(0, 0), 0x00FF00u);
}

TEST(DdsReader, FileThatEndsEarlyDecodesTheRestFromZeros) {
  // 8 x 8 DXT1 with alpha: the file holds only the first of four blocks.
  DdsFixture f = BlockFixture('1', 8, 8);
  // pfFlags 0x5 asks for alpha, so the picture has an alpha byte to check.
  f.pfFlags = 0x5;
  AppendSolidDxt1(f.data, kWhite565, 1);
  f.data.resize(f.data.size() + 3, 0xFF);  // and a stray part of the second
  const Loaded l = Load(f.Bytes());
  ASSERT_TRUE(l.picture);
  EXPECT_EQ(l.Rgb(3, 3), 0xFFFFFFu);
  // The cut block keeps its bytes: c0 = 0xFFFF, c1 = 0x00FF, indices 0.
  EXPECT_EQ(l.Rgb(4, 0), 0xFFFFFFu);
  // The missing blocks are zero blocks: opaque black.
  EXPECT_EQ(l.Rgb(0, 4), 0u);
  // Every index in a zero block is 0, which picks c0 and not a transparent entry, so alpha stays
  // 255.
  EXPECT_EQ(l.At(7, 7)[3], 255);

  // A file cut inside the header reads the missing fields as zero: here the
  // fourCC survives but the sides do not.
  std::vector<uint8_t> cut = BlockFixture('1', 8, 8).Bytes();
  // Twelve bytes keep only the magic and the first eight header bytes, so the sides read as zero
  // and the load fails.
  cut.resize(12);
  EXPECT_FALSE(Load(cut).picture);
}

TEST(DdsReader, NotADdsFileFailsBeforeReadingFurther) {
  std::vector<uint8_t> bytes = BlockFixture('1', 4, 4).Bytes();
  // Breaking the fourth magic byte must stop the read after the 4 magic bytes, with every output
  // left at its -7 sentinel.
  bytes[3] = 'X';
  MemorySource source(bytes);
  int32_t w = -7, h = -7, b = -7, p = -7, r = -7;
  EXPECT_FALSE(LoadDdsImage(source, w, h, b, p, r));
  EXPECT_EQ(source.position(), 4u);
  EXPECT_EQ(w, -7);
  EXPECT_EQ(h, -7);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(p, -7);
  EXPECT_EQ(r, -7);
  EXPECT_FALSE(Load({}).picture);
}

// Headers that would overflow sizes, truncate into 16-bit fields or ask for
// more than the allocation ceiling are refused before anything is allocated.
TEST(DdsReader, HostileHeadersAreRefused) {
  struct Case {
    const char* name;
    DdsFixture header;
    DdsLayoutResult expected;
  };
  // Each helper copies the fixture and changes only the fields one case needs.
  auto volume = [](DdsFixture f, uint32_t depth) {
    f.flags |= 0x800000;
    f.depth = depth;
    return f;
  };
  auto cube = [](DdsFixture f) {
    f.caps2 = 0xFE00;
    return f;
  };
  const DdsFixture argb = PixelFixture(0x41, 32, 0, 0xFF000000, 1, 1);
  auto sized = [](DdsFixture f, uint32_t w, uint32_t h, uint32_t mips = 0) {
    f.width = w;
    f.height = h;
    f.mipCount = mips;
    return f;
  };
  // Sides stop at 32767, so 32768 is refused; 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32
  // bits and must not slip through; six cube faces of 5462 are 32772 wide together, four slices of
  // 8192 are 32768; a mip-mapped 16384 DXT1 would need 32767 x 16384 pixels at 3 bytes, about 1.5
  // GiB.
  const Case cases[] = {
      {"width 0", sized(argb, 0, 4), DdsLayoutResult::Empty},
      {"height 0", sized(argb, 4, 0), DdsLayoutResult::Empty},
      {"volume of depth 0", volume(argb, 0), DdsLayoutResult::Empty},
      {"width 32768", sized(argb, 32768, 1), DdsLayoutResult::TooLarge},
      {"height 32768", sized(argb, 1, 32768), DdsLayoutResult::TooLarge},
      {"width 2^32 - 1", sized(BlockFixture('1', 0, 0), 0xFFFFFFFF, 4), DdsLayoutResult::TooLarge},
      {"width x height wraps in 32 bits", sized(argb, 0x10000, 0x10000), DdsLayoutResult::TooLarge},
      {"cube faces wider than 32767 together", sized(cube(argb), 5462, 1), DdsLayoutResult::TooLarge},
      {"volume depth 32768", volume(argb, 32768), DdsLayoutResult::TooLarge},
      {"volume depth 2^32 - 1", volume(argb, 0xFFFFFFFF), DdsLayoutResult::TooLarge},
      {"volume slices wider than 32767", sized(volume(argb, 4), 8192, 1), DdsLayoutResult::TooLarge},
      {"32767 square a8r8g8b8: 4 GiB", sized(argb, 32767, 32767), DdsLayoutResult::TooLarge},
      {"16384 square mip-mapped DXT1: 1.5 GiB picture", sized(BlockFixture('1', 0, 0), 16384, 16384, 15),
       DdsLayoutResult::TooLarge},
      {"wide volume of mip-mapped slivers", sized(volume(argb, 32767), 1, 32767, 16), DdsLayoutResult::TooLarge},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = c.header.Bytes();
    DdsLayout layout;
    // A sentinel in rows shows that a refused header leaves the layout untouched.
    layout.rows = 12345;
    EXPECT_EQ(PlanDdsLayout(ParseDdsHeader(bytes.data() + 4), layout), c.expected) << c.name;
    EXPECT_EQ(layout.rows, 12345u) << c.name << ": layout written on refusal";
    EXPECT_FALSE(Load(bytes).picture) << c.name;
  }
}

TEST(DdsReader, AllocationCeilingAdmitsRealTextures) {
  struct Case {
    const char* name;
    DdsFixture header;
    uint64_t pictureBytes;
  };
  auto sized = [](DdsFixture f, uint32_t w, uint32_t h, uint32_t mips) {
    f.width = w;
    f.height = h;
    f.mipCount = mips;
    return f;
  };
  DdsFixture cube = BlockFixture('5', 0, 0);
  cube.caps2 = 0xFE00;
  // Mip-mapped sides widen to the sum of their levels: 8192 gives 16383 pixels a row, times 4
  // bytes and 8192 rows, about 512 MiB; the cube has six 8191-wide strips of 4096 rows, about 768
  // MiB. Each must stay at or under kMaxDdsReadBytes.
  const Case cases[] = {
      {"8192 square mip-mapped a8r8g8b8", sized(PixelFixture(0x41, 32, 0, 0xFF000000, 0, 0), 8192, 8192, 14),
       uint64_t{16383} * 4 * 8192},
      {"8192 square mip-mapped DXT5", sized(BlockFixture('5', 0, 0), 8192, 8192, 14), uint64_t{16383} * 4 * 8192},
      {"4096 cube mip-mapped DXT5", sized(cube, 4096, 4096, 13), uint64_t{6} * 8191 * 4 * 4096},
      {"32767 x 1 r8g8b8", sized(PixelFixture(0x40, 24, 0, 0, 0, 0), 32767, 1, 0), uint64_t{32767} * 3},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = c.header.Bytes();
    DdsLayout layout;
    ASSERT_EQ(PlanDdsLayout(ParseDdsHeader(bytes.data() + 4), layout), DdsLayoutResult::Ok) << c.name;
    EXPECT_EQ(layout.pictureBytes, c.pictureBytes) << c.name;
    EXPECT_LE(layout.pictureBytes, kMaxDdsReadBytes) << c.name;
  }
}

TEST(DdsReader, LevelsPerFaceBySignificantBits) {
  struct Case {
    uint32_t width, height, levels;
  };
  const Case cases[] = {{256, 256, 9}, {48, 48, 6}, {1, 1, 1}, {256, 64, 9}, {3, 100, 7}};
  for (const Case& c : cases) {
    // The header's mip count is 1, yet levels follows the sides: one level per significant bit of
    // the longer side, so 100 (seven bits) gives 7 and 48 (six bits) gives 6.
    const std::vector<uint8_t> bytes = BlockFixture('1', c.width, c.height, 1).Bytes();
    DdsLayout layout;
    ASSERT_EQ(PlanDdsLayout(ParseDdsHeader(bytes.data() + 4), layout), DdsLayoutResult::Ok);
    EXPECT_EQ(layout.levels, c.levels) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace quarn
