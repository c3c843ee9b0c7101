// The tool on textures of every container: decode (levels, faces, alpha),
// compare in any mix, compress from a texture, info and preview; and a round
// trip of every format through every container back to a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codec/container/texture_reader.h"
#include "support/dds_fixture.h"
#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/texture_bytes.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A picture file the tool wrote as BMP (32 bits), read back through the
// codec's own reader; rows top first.
TextureLevel ReadBmpOutput(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  TextureImage t;
  std::string error;
  EXPECT_TRUE(ReadTexture(bytes.data(), bytes.size(), t, error)) << path << ": " << error;
  if (t.faces.empty()) return {};
  TextureLevel level = t.faces[0][0];
  if (t.bottomRowFirst) {
    const size_t row = size_t{level.width} * 4;
    for (uint32_t y = 0; y < level.height / 2; ++y) {
      std::swap_ranges(level.bgra.begin() + long(y * row), level.bgra.begin() + long((y + 1) * row),
                       level.bgra.begin() + long((level.height - 1 - y) * row));
    }
  }
  return level;
}

struct ContainerCase {
  const char* container;
  const char* format;
  const char* minimumPsnr;  // overall against the sample, "inf" for lossless
};

class ContainerRoundTrip : public ::testing::TestWithParam<ContainerCase> {};

// Compress the sample into the container, decode the texture to PNG, and
// compare the PNG and the texture itself with the sample. The floors sit a
// little below what the codec reaches on the sample; the packed formats widen
// their fields by bit replication (5-bit q gives (q << 3) | (q >> 2)), and a
// decoder that only shifted would fall below them (565 reaches 38.7 dB).
TEST_P(ContainerRoundTrip, BackToPngAboveTheFloor) {
  const ContainerCase& c = GetParam();
  TempFolder folder;
  const std::string container = c.container;
  const std::string texture = folder.File(container == "mips" ? "t_0.bmp" : "t." + std::string(container == "fs70" ? "bmp" : container));
  const std::string output = container == "mips" ? folder.File("t_") : texture;
  const ToolRun made = RunTool({"compress", QUARN_SAMPLE_IMAGE, "-f", c.format, "--container", c.container, "-o", output});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const ToolRun decoded = RunTool({"decode", texture, folder.File("back.png")});
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_TRUE(decoded.err.empty()) << decoded.err;  // no warning for a whole file
  const bool lossless = std::string(c.minimumPsnr) == "inf";
  for (const std::string& result : {folder.File("back.png"), texture}) {
    const ToolRun compared =
        RunTool({"compare", QUARN_SAMPLE_IMAGE, result, "--json", "--min-psnr", lossless ? "1000" : c.minimumPsnr});
    if (lossless) {
      EXPECT_TRUE(Has(compared.out, "\"overall\": {\"rmse\": 0.0000, \"psnr\": null}")) << compared.out;
    } else {
      EXPECT_EQ(compared.exitCode, 0) << result << "\n" << compared.out << compared.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryContainer, ContainerRoundTrip,
    ::testing::Values(ContainerCase{"dds", "dxt1", "35"}, ContainerCase{"dds", "dxt1a", "35"},
                      ContainerCase{"dds", "dxt3", "35"}, ContainerCase{"dds", "dxt5", "35"},
                      ContainerCase{"dds", "4444", "31"}, ContainerCase{"dds", "1555", "37"},
                      ContainerCase{"dds", "565", "38.3"}, ContainerCase{"dds", "8888", "inf"},
                      ContainerCase{"dds", "888", "inf"}, ContainerCase{"dds", "555", "37"},
                      ContainerCase{"fs70", "dxt1", "35"}, ContainerCase{"fs70", "dxt1a", "35"},
                      ContainerCase{"fs70", "dxt3", "35"}, ContainerCase{"fs70", "4444", "31"},
                      ContainerCase{"fs70", "1555", "37"}, ContainerCase{"fs70", "565", "38.3"},
                      ContainerCase{"fs70", "8888", "inf"}, ContainerCase{"ace", "dxt1", "35"},
                      ContainerCase{"ace", "dxt1a", "35"}, ContainerCase{"mips", "dxt1", "35"},
                      ContainerCase{"mips", "dxt3", "35"}, ContainerCase{"mips", "4444", "31"},
                      ContainerCase{"mips", "1555", "37"}, ContainerCase{"mips", "565", "38.3"},
                      ContainerCase{"mips", "8888", "inf"}),
    [](const ::testing::TestParamInfo<ContainerCase>& param) {
      return std::string(param.param.container) + "_" + param.param.format;
    });

// An image whose left half is transparent (alpha 0) and right half opaque.
std::vector<uint8_t> HalfTransparent(int32_t width, int32_t height) {
  std::vector<uint8_t> pixels = GradientImage(width, height, 4);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = x < width / 2 ? 0 : 255;
  }
  return pixels;
}

TEST(TextureDecode, OneBitAlphaDxt1KeepsItsAlpha) {
  // The header of a DXT1 file carries no alpha flag; the blocks' transparent
  // code is alpha all the same.
  TempFolder folder;
  WriteTga(folder.File("in.tga"), 16, 8, 4, HalfTransparent(16, 8));
  ASSERT_EQ(RunTool({"compress", folder.File("in.tga"), "-f", "dxt1a", "-o", folder.File("t.dds")}).exitCode, 0);
  const ToolRun decoded = RunTool({"decode", folder.File("t.dds"), folder.File("t.bmp")});
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_TRUE(Has(decoded.out, "with alpha")) << decoded.out;
  const TextureLevel back = ReadBmpOutput(folder.File("t.bmp"));
  ASSERT_EQ(back.width, 16u);
  EXPECT_EQ(PixelAt(back, 0, 0) >> 24, 0u);
  EXPECT_EQ(PixelAt(back, 15, 7) >> 24, 255u);

  const ToolRun compared = RunTool({"compare", folder.File("in.tga"), folder.File("t.dds"), "--json"});
  EXPECT_TRUE(Has(compared.out, "\"alpha\": {\"rmse\": 0.0000, \"psnr\": null}")) << compared.out;
  const ToolRun info = RunTool({"info", "--json", folder.File("t.dds")});
  EXPECT_TRUE(Has(info.out, "\"alpha\": true")) << info.out;
}

TEST(TextureDecode, LevelsFacesAndTheirRefusals) {
  TempFolder folder;
  WriteTga(folder.File("in.tga"), 8, 4, 3, GradientImage(8, 4, 3));
  ASSERT_EQ(RunTool({"compress", folder.File("in.tga"), "-f", "8888", "--container", "fs70", "-o", folder.File("t.bmp")}).exitCode, 0);
  const ToolRun all = RunTool({"decode", folder.File("t.bmp"), folder.File("out.png"), "--all-levels"});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  for (const char* name : {"out_0.png", "out_1.png", "out_2.png", "out_3.png"}) {
    EXPECT_TRUE(FileExists(folder.File(name))) << name;
  }
  EXPECT_FALSE(FileExists(folder.File("out_4.png")));
  EXPECT_TRUE(Has(all.out, "out_3.png (1x1)")) << all.out;
  // Level 2 of the FS70 texture is the 2x1 level the engine built, top row first.
  ASSERT_EQ(RunTool({"decode", folder.File("t.bmp"), folder.File("two.bmp"), "--level", "1"}).exitCode, 0);
  EXPECT_EQ(ReadBmpOutput(folder.File("two.bmp")).width, 4u);
  // All levels or none: a level that cannot be written takes the others back.
  std::filesystem::create_directory(folder.File("bad_2.png"));
  const ToolRun blocked = RunTool({"decode", folder.File("t.bmp"), folder.File("bad.png"), "--all-levels", "--force"});
  EXPECT_EQ(blocked.exitCode, 1);
  EXPECT_FALSE(FileExists(folder.File("bad_0.png")));
  EXPECT_FALSE(FileExists(folder.File("bad_1.png")));
  EXPECT_FALSE(FileExists(folder.File("bad_3.png")));
  const ToolRun noLevel = RunTool({"decode", folder.File("t.bmp"), folder.File("x.png"), "--level", "4"});
  EXPECT_EQ(noLevel.exitCode, 1);
  EXPECT_TRUE(Has(noLevel.err, "there is no level 4 (the file holds 4 levels)")) << noLevel.err;

  // A cube map of six 4x4 A8R8G8B8 faces; face k is grey 40 k.
  DdsFixture cube;
  cube.width = cube.height = 4;
  cube.pfFlags = 0x41;
  cube.bitCount = 32;
  cube.redMask = 0xFF0000;
  cube.greenMask = 0xFF00;
  cube.blueMask = 0xFF;
  cube.alphaMask = 0xFF000000;
  cube.caps2 = 0xFE00;
  for (uint8_t face = 0; face < 6; ++face) {
    for (int i = 0; i < 16; ++i) cube.data.insert(cube.data.end(), {uint8_t(40 * face), uint8_t(40 * face), uint8_t(40 * face), 255});
  }
  WriteBytes(folder.File("cube.dds"), cube.Bytes());
  ASSERT_EQ(RunTool({"decode", folder.File("cube.dds"), folder.File("face.bmp"), "--face", "4"}).exitCode, 0);
  EXPECT_EQ(PixelAt(ReadBmpOutput(folder.File("face.bmp")), 1, 1), 0xFFA0A0A0u);
  const ToolRun noFace = RunTool({"decode", folder.File("cube.dds"), folder.File("x.png"), "--face", "6"});
  EXPECT_EQ(noFace.exitCode, 1);
  EXPECT_TRUE(Has(noFace.err, "there is no face 6 (the texture has 6)")) << noFace.err;
}

TEST(TextureCompare, AnyMixOfImagesAndContainersAtAnyLevel) {
  TempFolder folder;
  // 64x64: the smallest size the ACE container has a level table for.
  WriteTga(folder.File("in.tga"), 64, 64, 3, GradientImage(64, 64, 3));
  ASSERT_EQ(RunTool({"compress", folder.File("in.tga"), "-f", "dxt1", "-o", folder.File("t.dds")}).exitCode, 0);
  // DDS into ACE and FS70, and back into DDS: the DXT1 blocks of a decoded
  // DXT1 texture encode to the same picture.
  ASSERT_EQ(RunTool({"compress", folder.File("t.dds"), "-f", "dxt1", "--container", "ace", "-o", folder.File("t.ace")}).exitCode, 0);
  ASSERT_EQ(RunTool({"compress", folder.File("t.ace"), "-f", "565", "--container", "fs70", "-o", folder.File("t.bmp")}).exitCode, 0);
  ASSERT_EQ(RunTool({"compress", folder.File("t.bmp"), "-f", "8888", "-o", folder.File("back.dds")}).exitCode, 0);
  const ToolRun top = RunTool({"compare", folder.File("t.dds"), folder.File("t.ace"), "--json"});
  EXPECT_TRUE(Has(top.out, "\"overall\": {\"rmse\": 0.0000, \"psnr\": null}")) << top.out;
  // The ACE's smaller levels were built again from the decoded picture: close, not equal.
  const ToolRun second = RunTool({"compare", folder.File("t.dds"), folder.File("t.ace"), "--level", "1", "--min-psnr", "30"});
  EXPECT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_TRUE(Has(second.out, "(32x32)")) << second.out;
  const ToolRun chain = RunTool({"compare", folder.File("in.tga"), folder.File("back.dds"), "--min-psnr", "30"});
  EXPECT_EQ(chain.exitCode, 0) << chain.out << chain.err;
  const ToolRun image = RunTool({"compare", folder.File("in.tga"), folder.File("t.bmp"), "--level", "1"});
  EXPECT_EQ(image.exitCode, 1);
  EXPECT_TRUE(Has(image.err, "level 0 only")) << image.err;
}

TEST(TextureInfo, LevelsAlphaTruncationAndErrorsInJson) {
  TempFolder folder;
  WriteTga(folder.File("in.tga"), 512, 512, 3, GradientImage(512, 512, 3));
  ASSERT_EQ(RunTool({"compress", folder.File("in.tga"), "-f", "dxt1", "--container", "ace", "-o", folder.File("t.ace")}).exitCode, 0);
  ASSERT_EQ(RunTool({"compress", folder.File("in.tga"), "-f", "dxt5", "-o", folder.File("t.dds")}).exitCode, 0);
  std::vector<uint8_t> cut = ReadFileBytes(folder.File("t.dds"));
  cut.resize(128 + 1000);
  WriteBytes(folder.File("cut.dds"), cut);
  WriteBytes(folder.File("junk.dds"), {'D', 'D', 'S', ' ', 1});

  const ToolRun json = RunTool({"info", "--json", folder.File("t.ace"), folder.File("cut.dds"), folder.File("junk.dds"),
                                QUARN_SAMPLE_IMAGE});
  EXPECT_EQ(json.exitCode, 1);
  // A 512x512 ACE holds its levels down to 4x4 (the two smallest are filler).
  EXPECT_TRUE(Has(json.out, "\"declaredLevels\": 10, \"storedLevels\": 8")) << json.out;
  EXPECT_TRUE(Has(json.out, "\"alpha\": false")) << json.out;
  EXPECT_TRUE(Has(json.out, "\"warnings\": [\"file ends inside level 0\"]")) << json.out;
  EXPECT_TRUE(Has(json.out, "{\"file\": " + std::string("\"") + folder.File("junk.dds") + "\", \"error\": ")) << json.out;
  EXPECT_TRUE(Has(json.out, "\"kind\": \"PNG image\", \"format\": \"8-bit RGB\", \"width\": 256, \"height\": 256"))
      << json.out;

  const ToolRun text = RunTool({"info", folder.File("cut.dds")});
  EXPECT_TRUE(Has(text.out, "warning:   file ends inside level 0")) << text.out;
}

TEST(Preview, LevelsSideBySideWithAlphaOverACheckerboard) {
  TempFolder folder;
  // 16x16 fully transparent (three-colour DXT1 blocks of code 3).
  DdsFixture clear;
  clear.width = clear.height = 16;
  clear.pfFlags = 0x4;
  clear.fourCC = 0x31545844;  // "DXT1"
  clear.mipCount = 5;
  for (int block = 0; block < 16 + 4 + 1 + 1 + 1; ++block) {
    const std::vector<uint8_t> b = Dxt1Block(0x0000, 0xFFFF, 0xFF);
    clear.data.insert(clear.data.end(), b.begin(), b.end());
  }
  WriteBytes(folder.File("clear.dds"), clear.Bytes());
  const ToolRun run = RunTool({"preview", folder.File("clear.dds"), "-o", folder.File("sheet.bmp")});
  EXPECT_EQ(run.exitCode, 2);  // the sheet is a PNG
  const ToolRun made = RunTool({"preview", folder.File("clear.dds"), "-o", folder.File("sheet.png")});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // Five levels 16, 8, 4, 2, 1 on one row, 8 pixels apart; their labels set
  // the columns ("16x16" is 40 pixels wide, "8x8" 24): 8 + 48 + 4 * 32 wide;
  // 8 + 16 + 18 (label) + 8 high.
  EXPECT_TRUE(Has(made.out, "(184x50)")) << made.out;
  // Through the transparent texture the checkerboard shows. The sheet is
  // read back through a lossless texture and decode's BMP output.
  ASSERT_EQ(RunTool({"compress", folder.File("sheet.png"), "-f", "8888", "-o", folder.File("sheet.dds")}).exitCode, 0);
  ASSERT_EQ(RunTool({"decode", folder.File("sheet.dds"), folder.File("sheet.bmp")}).exitCode, 0);
  const TextureLevel sheet = ReadBmpOutput(folder.File("sheet.bmp"));
  EXPECT_EQ(PixelAt(sheet, 8, 8), 0xFFE0E0E0u);    // light square
  EXPECT_EQ(PixelAt(sheet, 16, 8), 0xFFA0A0A0u);   // dark square beside it
}

}  // namespace
}  // namespace quarn::test
