// Read_DDS as a host sees it: the record it fills, the caption, the RGB
// picture, and a record left alone on failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codec/core/little_endian.h"
#include "quarn/quarn.h"
#include "support/dds_fixture.h"
#include "support/test_images.h"

namespace quarn {
namespace {

using test::AppendSolidDxt1;
using test::BlockFixture;
using test::DdsFixture;
using test::PixelFixture;
using test::WriteFile;

// Fixture for Read_DDS as a host calls it. record_ starts as a byte pattern so that any field a
// failing read writes shows up in the whole-record comparisons. Only the picture pointer is
// nulled, because Read and TearDown hand it to std::free.
class ReadDdsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every field starts as 0xAB bytes instead of zero, so a field Read_DDS wrongly writes with
    // zero cannot pass unnoticed.
    std::memset(&record_, 0xAB, sizeof record_);
    // This must be null and not the pattern, since freeing a patterned pointer would release
    // memory the test never got.
    record_.rgbPixels = nullptr;
  }
  // The caller owns the picture Read_DDS returns and releases it with std::free. TearDown frees
  // only the last one; Read frees the earlier ones.
  void TearDown() override { std::free(record_.rgbPixels); }

  // Writes the file and reads it into record_ (releasing an earlier picture).
  int32_t Read(const std::vector<uint8_t>& bytes) {
    // Every call reuses the same path, so each case overwrites the file of the one before.
    const std::string path = folder_.File("t.dds");
    WriteFile(path, bytes);
    // The old picture is freed before the read, so at most one is held at a time. Nulling it means
    // a failing read leaves a null pointer, matching the snapshot taken in
    // FailureLeavesTheRecordAsItWas.
    std::free(record_.rgbPixels);
    record_.rgbPixels = nullptr;
    return Read_DDS(path.c_str(), &record_);
  }
  // Reads the caption as a C string, up to its first zero byte.
  std::string Caption() const { return record_.caption; }

  TempFolder folder_;
  ReadDdsResult record_;
};

TEST_F(ReadDdsTest, CaptionsNameTheKind) {
  struct Case {
    DdsFixture file;
    const char* caption;
  };
  // The same DXT1 file is captioned "Opaque+Alpha" with pfFlags 0x5 but plain "Opaque" with 0x45.
  // So the caption does not follow from the 0x1 bit alone.
  DdsFixture dxt1Alpha = BlockFixture('1', 8, 4);
  dxt1Alpha.pfFlags = 0x5;
  DdsFixture dxt1OtherFlags = BlockFixture('1', 8, 4);
  dxt1OtherFlags.pfFlags = 0x45;
  // A 64 x 64 cube map is captioned 384 x 64, which puts the six faces side by side: 6 * 64 = 384.
  DdsFixture cube = BlockFixture('1', 64, 64);
  cube.caps2 = 0xFE00;
  const Case cases[] = {
      {BlockFixture('1', 8, 4), "DDS DXT1 Opaque : 8 x 4"},
      {dxt1Alpha, "DDS DXT1 Opaque+Alpha : 8 x 4"},
      {dxt1OtherFlags, "DDS DXT1 Opaque : 8 x 4"},
      {BlockFixture('3', 8, 4), "DDS DXT3 : 8 x 4"},
      {BlockFixture('5', 256, 256, 9), "DDS DXT5 : 256 x 256"},
      {BlockFixture('2', 4, 4), "DDS ??? : 4 x 4"},
      {BlockFixture('4', 4, 4), "DDS ??? : 4 x 4"},
      {PixelFixture(0x41, 16, 0x00F0, 0xF000, 3, 5), "DDS 444-4 16 bit : 3 x 5"},
      {PixelFixture(0x40, 16, 0x07E0, 0, 3, 5), "DDS 565 16 bit : 3 x 5"},
      {PixelFixture(0x41, 16, 0x03E0, 0x8000, 3, 5), "DDS 555-1 16 bit : 3 x 5"},
      {PixelFixture(0x40, 16, 0x03E0, 0, 3, 5), "DDS 555-1 16 bit : 3 x 5"},
      {PixelFixture(0x40, 24, 0x00FF00, 0, 3, 5), "DDS ??? : 3 x 5"},
      {PixelFixture(0x41, 32, 0x0000FF00, 0xFF000000, 3, 5), "DDS ??? : 3 x 5"},
      {cube, "DDS DXT1 Opaque : 384 x 64"},
  };
  // All cases go through the same record, so each caption must replace the last one completely.
  for (const Case& c : cases) {
    ASSERT_EQ(Read(c.file.Bytes()), 1) << c.caption;
    EXPECT_EQ(Caption(), c.caption);
  }
}

TEST_F(ReadDdsTest, FillsTheRecordWithRedGreenBlueTopRowFirst) {
  // 3 x 2 r8g8b8 with mip maps: the reader's picture is 3 + 2 + 1 columns
  // wide and 8 rows high; only the 3 x 2 pixels reach the host.
  DdsFixture f = PixelFixture(0x40, 24, 0x00FF00, 0, 3, 2);
  f.mipCount = 2;
  // Pixel i is stored as 10+i, 20+i, 30+i.
  for (uint8_t i = 0; i < 6; ++i) f.data.insert(f.data.end(), {uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i)});
  f.data.insert(f.data.end(), 9, 0xEE);  // levels 1 and 2
  // Set before the read and checked after it: Read_DDS sets reserved1 to 0 but leaves reserved2 as
  // it was.
  record_.reserved2 = 4242;
  ASSERT_EQ(Read(f.Bytes()), 1);
  EXPECT_EQ(record_.width, 3);
  EXPECT_EQ(record_.height, 2);
  EXPECT_EQ(record_.bitsPerPixel, 24);
  EXPECT_EQ(record_.reserved1, 0);
  EXPECT_EQ(record_.reserved2, 4242);
  ASSERT_NE(record_.rgbPixels, nullptr);
  std::vector<uint8_t> expected;
  // The first and third bytes swap places. For example, pixel 0, stored as 10, 20, 30, reaches the
  // host as 30, 20, 10.
  for (uint8_t i = 0; i < 6; ++i) expected.insert(expected.end(), {uint8_t(30 + i), uint8_t(20 + i), uint8_t(10 + i)});
  EXPECT_EQ(std::vector<uint8_t>(record_.rgbPixels, record_.rgbPixels + 18), expected);
}

TEST_F(ReadDdsTest, AlphaIsDropped) {
  DdsFixture f = PixelFixture(0x41, 32, 0x0000FF00, 0xFF000000, 2, 1);
  f.data = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(Read(f.Bytes()), 1);
  // Two 32-bit pixels, 1 2 3 4 and 5 6 7 8, arrive as 3 2 1 and 7 6 5. The fourth byte is dropped
  // and the other three are reversed.
  EXPECT_EQ(std::vector<uint8_t>(record_.rgbPixels, record_.rgbPixels + 6), (std::vector<uint8_t>{3, 2, 1, 7, 6, 5}));
}

TEST_F(ReadDdsTest, FailureLeavesTheRecordAsItWas) {
  DdsFixture tooWide = PixelFixture(0x40, 24, 0, 0, 40000, 1);
  DdsFixture unknown = PixelFixture(0x41, 24, 0, 0, 4, 4);
  // Per its case name, a depth of 0xFFFFFFFF makes the picture size overflow.
  DdsFixture hugeVolume = PixelFixture(0x41, 32, 0, 0xFF000000, 8, 8);
  hugeVolume.flags |= 0x800000;
  hugeVolume.depth = 0xFFFFFFFF;
  DdsFixture twoChannelBlocks = BlockFixture('1', 4, 4);
  twoChannelBlocks.fourCC = FourCC('A', 'T', 'I', '2');  // between "DXT1" and "DXT5" as a number
  twoChannelBlocks.data.assign(16, 0);
  std::vector<uint8_t> notDds = BlockFixture('1', 4, 4).Bytes();
  // Changing only the first byte is enough to spoil the magic number.
  notDds[0] = 'X';
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"not a DDS file", notDds},
      {"empty file", {}},
      {"unknown pixel format", unknown.Bytes()},
      {"fourCC that is no DXT code", twoChannelBlocks.Bytes()},
      {"side above 32767", tooWide.Bytes()},
      {"depth that overflows", hugeVolume.Bytes()},
  };
  // The snapshot is taken after SetUp, so rgbPixels is null in both it and every record left by a
  // failed Read.
  const ReadDdsResult before = record_;
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.bytes), 0) << c.name;
    EXPECT_EQ(std::memcmp(&record_, &before, sizeof before), 0) << c.name;
  }
  // A missing file, a null path and a null record each give 0. Only the missing-file case also
  // checks the record.
  EXPECT_EQ(Read_DDS(folder_.File("missing.dds").c_str(), &record_), 0);
  EXPECT_EQ(std::memcmp(&record_, &before, sizeof before), 0);
  EXPECT_EQ(Read_DDS(nullptr, &record_), 0);
  EXPECT_EQ(Read_DDS(folder_.File("t.dds").c_str(), nullptr), 0);
}

TEST_F(ReadDdsTest, ShortFileIsNamedFromItsOwnBytes) {
  // A 565 file first, then an r8g8b8 file cut at byte 92, before its green
  // mask: the caption must not pick up the previous file's mask.
  DdsFixture first = PixelFixture(0x40, 16, 0x07E0, 0, 1, 1);
  first.data = {0, 0};
  ASSERT_EQ(Read(first.Bytes()), 1);
  EXPECT_EQ(Caption(), "DDS 565 16 bit : 1 x 1");

  std::vector<uint8_t> cut = PixelFixture(0x40, 24, 0x07E0, 0, 2, 2).Bytes();
  // 92 bytes keep the magic number and enough of the header for the sides, but nothing after them.
  cut.resize(92);
  ASSERT_EQ(Read(cut), 1);
  EXPECT_EQ(Caption(), "DDS ??? : 2 x 2");
  // Even with no pixel bytes in the file the 2 x 2 picture is returned, all 12 bytes of it zero.
  EXPECT_EQ(std::vector<uint8_t>(record_.rgbPixels, record_.rgbPixels + 12), std::vector<uint8_t>(12, 0));
}

}  // namespace
}  // namespace quarn
