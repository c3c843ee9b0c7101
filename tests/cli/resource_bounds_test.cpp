// Decompression bombs: a small file whose header declares more pixels than
// its bytes can hold, or more than --max-pixels allows, is refused before
// anything is decoded, with a message that says why; files that hold what
// they declare still convert.
#include <gtest/gtest.h>

#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// 62 bytes: a one-bit BMP header and palette declaring 16384 x 32767 pixels
// and holding none of them.
std::vector<uint8_t> BmpBomb() {
  std::vector<uint8_t> bmp(62, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32(bmp, 2, 62);
  Put32(bmp, 10, 62);
  Put32(bmp, 14, 40);
  Put32(bmp, 18, 16384);
  Put32(bmp, 22, 32767);
  Put16(bmp, 26, 1);
  Put16(bmp, 28, 1);
  Put32(bmp, 46, 2);
  for (int i = 58; i < 61; ++i) bmp[i] = 255;
  return bmp;
}

// A DXT1 DDS header of 8192 x 8192 followed by `dataBytes` bytes.
std::vector<uint8_t> DdsHeaderOnly(size_t dataBytes) {
  std::vector<uint8_t> dds(128 + dataBytes, 0x55);
  std::fill(dds.begin(), dds.begin() + 128, 0);
  dds[0] = 'D';
  dds[1] = 'D';
  dds[2] = 'S';
  dds[3] = ' ';
  Put32(dds, 4, 124);
  Put32(dds, 8, 0x1007);
  Put32(dds, 12, 8192);
  Put32(dds, 16, 8192);
  Put32(dds, 76, 32);
  Put32(dds, 80, 4);
  dds[84] = 'D';
  dds[85] = 'X';
  dds[86] = 'T';
  dds[87] = '1';
  return dds;
}

// A PNG signature and header chunk declaring `width` x `height` RGBA pixels,
// with no image data.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(side >> shift));
  }
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return png;
}

// A baseline JPEG start: SOI and a frame header of `width` x `height`.
std::vector<uint8_t> JpegFrameOnly(uint32_t width, uint32_t height) {
  return {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width),
          1, 1, 0x11, 0};
}

TEST(ResourceBounds, FilesDeclaringMoreThanTheyHoldAreRefusedBeforeDecoding) {
  TempFolder folder;
  std::vector<uint8_t> tga(18 + 100, 0);
  tga[2] = 2;
  Put16(tga, 12, 9000);
  Put16(tga, 14, 9000);
  tga[16] = 32;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"bomb.bmp", BmpBomb(), "truncated or malformed: the BMP header declares 16384x32767 pixels"},
      {"empty.dds", DdsHeaderOnly(0), "truncated or malformed: the DDS header declares 8192x8192 pixels"},
      {"eight-bytes.dds", DdsHeaderOnly(8), "truncated or malformed: the DDS header declares 8192x8192 pixels"},
      {"short.tga", tga, "truncated or malformed: the TGA header declares 9000x9000 pixels"},
      {"huge.png", PngHeaderOnly(100000, 100000), "truncated or malformed: the PNG header declares 100000x100000"},
      {"huge.jpg", JpegFrameOnly(60000, 60000), "truncated or malformed: the JPEG header declares 60000x60000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder.File(c.name), c.bytes);
    const ToolRun run = RunTool({"compress", folder.File(c.name), "-f", "8888", "-o", folder.File("out.dds")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(folder.File("out.dds")));
  }
  // compare reads through the same gate.
  const ToolRun compare = RunTool({"compare", folder.File("bomb.bmp"), folder.File("bomb.bmp")});
  EXPECT_EQ(compare.exitCode, 1);
  EXPECT_NE(compare.err.find("truncated or malformed"), std::string::npos) << compare.err;
}

TEST(ResourceBounds, MaxPixelsSetsTheCeilingOfEachImage) {
  TempFolder folder;
  WriteTga(folder.File("in.tga"), 64, 32, 4, GradientImage(64, 32, 4));
  WriteBmp24(folder.File("in.bmp"), 64, 32, GradientImage(64, 32, 3));
  // Its header and room enough for its data, but no valid data: refused by
  // the header, before a decoder could fail on it.
  std::vector<uint8_t> png = PngHeaderOnly(64, 64);
  png.resize(png.size() + 200, 0);
  WriteBytes(folder.File("header.png"), png);
  struct Case {
    const char* input;
    const char* limit;
    const char* refusal;  // null when the image passes
  };
  const Case cases[] = {
      {"in.tga", "2048", nullptr},
      {"in.tga", "2047", "the image is 64x32, more than the 2047 pixels that --max-pixels allows"},
      {"in.tga", "64x32", nullptr},
      {"in.bmp", "32x63", "the image is 64x32, more than the 2016 pixels that --max-pixels allows"},
      {"in.bmp", "2048", nullptr},
      {"header.png", "1000", "the image is 64x64, more than the 1000 pixels that --max-pixels allows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " --max-pixels " + c.limit);
    const ToolRun run = RunTool({"compress", folder.File(c.input), "-f", "565", "-o", folder.File("out.dds"),
                                 "--force", "--max-pixels", c.limit});
    EXPECT_EQ(run.exitCode, c.refusal ? 1 : 0) << run.err;
    if (c.refusal) {
      EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    }
  }
  for (const char* bad : {"0", "12x", "x12", "-5", "1e6", "3x4x5"}) {
    const ToolRun run = RunTool({"compress", folder.File("in.tga"), "-f", "565", "--max-pixels", bad});
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_NE(run.err.find("--max-pixels takes a number of pixels"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace quarn::test
