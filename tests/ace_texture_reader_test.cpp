// The texture reader on ACE files: the library's own DXT files (with and
// without a level table), structured files of channel rows built byte by
// byte, the same compressed, and damaged files.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codec/container/ace_header.h"
#include "codec/container/inflate_capped.h"
#include "codec/container/texture_reader.h"
#include "codec/core/little_endian.h"
#include "support/texture_bytes.h"

namespace quarn {
namespace {

using test::ByteBuilder;
using test::MustReadTexture;
using test::Dxt1Block;
using test::PixelAt;

// A DXT1 file as the library writes it: header, level table (for widths 64
// to 512), each level from the top down to 4 x 4 behind its length, filler.
// Level n is solid colour `0x0841 * (n + 1)`.
std::vector<uint8_t> LibraryDxt1File(int32_t side, int32_t channels) {
  const auto header = BuildAceHeader(side, side, channels);
  ByteBuilder b;
  b.bytes.assign(header.begin(), header.end());
  b.Append(BuildAceLevelTable(side, channels));
  uint16_t colour = 0x0841;
  for (int32_t w = side; w >= 4; w /= 2, colour = uint16_t(colour + 0x0841)) {
    const uint32_t blocks = uint32_t(w / 4) * uint32_t(w / 4);
    b.U32(blocks * 8);
    for (uint32_t i = 0; i < blocks; ++i) b.Append(Dxt1Block(colour, colour, 0));
  }
  const uint8_t firstPixel[3] = {1, 2, 3};
  return b.Append(BuildAceFiller(firstPixel, channels)).bytes;
}

uint32_t Solid565(uint32_t level) {
  const uint32_t five = level + 1, six = 2 * (level + 1);
  const uint32_t red = (five << 3) | (five >> 2), green = (six << 2) | (six >> 4);
  return 0xFF000000u | red << 16 | green << 8 | red;
}

// A structured 2 x 2 file with mip maps (levels 2 x 2 and 1 x 1): channels
// red, green, blue (8 bits) and a one-bit mask, or an 8-bit alpha as well.
std::vector<uint8_t> StructuredFile(bool withAlpha) {
  struct Channel {
    uint64_t bits, type;
  };
  std::vector<Channel> channels = {{8, 3}, {8, 4}, {8, 5}, {1, 2}};
  if (withAlpha) channels.push_back({8, 6});
  ByteBuilder b;
  b.Text("SIMISA@@@@@@@@@@").U32(1).U32(0x01).U32(2).U32(2).U32(0x10).U32(uint32_t(channels.size()));
  b.Zeros(168 - b.bytes.size());
  for (const Channel& c : channels) b.U64(c.bits).U64(c.type);
  const uint32_t rowTable = uint32_t(b.bytes.size());
  const uint32_t rowBytes2 = withAlpha ? 2 + 2 + 2 + 1 + 2 : 2 + 2 + 2 + 1;
  const uint32_t firstRow = rowTable + 3 * 4 - 16;
  b.U32(firstRow).U32(firstRow + rowBytes2).U32(firstRow + 2 * rowBytes2);
  // Level 0 row 0: red 10 20, green 30 40, blue 50 60, mask: left pixel set.
  b.Bytes({10, 20, 30, 40, 50, 60, 0x80});
  if (withAlpha) b.Bytes({77, 88});
  // Row 1: mask for both pixels clear.
  b.Bytes({11, 21, 31, 41, 51, 61, 0x00});
  if (withAlpha) b.Bytes({99, 111});
  // Level 1.
  b.Bytes({5, 6, 7, 0x80});
  if (withAlpha) b.Bytes({200});
  return b.bytes;
}

std::vector<uint8_t> Compressed(const std::vector<uint8_t>& plain) {
  uLongf size = compressBound(uLong(plain.size() - 16));
  std::vector<uint8_t> packed(size);
  EXPECT_EQ(compress(packed.data(), &size, plain.data() + 16, uLong(plain.size() - 16)), Z_OK);
  packed.resize(size);
  return ByteBuilder().Text("SIMISA@F").U32(uint32_t(plain.size() - 16)).Text("@@@@").Append(packed).bytes;
}

TEST(AceTextureReader, LibraryDxt1FilesEveryLevelDownToFourByFour) {
  struct Case {
    int32_t side, channels;
    uint32_t declared, stored;
  };
  // 512 with a level table; 32 has none, its levels follow the header.
  const Case cases[] = {{512, 3, 10, 8}, {64, 4, 7, 5}, {32, 3, 6, 4}};
  for (const Case& c : cases) {
    const TextureImage t = MustReadTexture(LibraryDxt1File(c.side, c.channels));
    EXPECT_EQ(t.container, TextureContainer::Ace);
    EXPECT_EQ(std::string(t.format.name), "DXT1");
    EXPECT_EQ(t.declaredLevels, c.declared) << c.side;
    EXPECT_EQ(t.storedLevels, c.stored) << c.side;
    ASSERT_EQ(t.faces[0].size(), c.stored) << c.side;
    for (uint32_t level = 0; level < c.stored; ++level) {
      const TextureLevel& l = t.faces[0][level];
      EXPECT_EQ(l.width, uint32_t(c.side) >> level);
      EXPECT_EQ(PixelAt(l, l.width - 1, l.height - 1), Solid565(level)) << c.side << " level " << level;
    }
    EXPECT_TRUE(t.warnings.empty()) << c.side;
  }
}

TEST(AceTextureReader, StructuredChannelRowsPlainAndCompressed) {
  for (bool compressed : {false, true}) {
    const TextureImage t = MustReadTexture(compressed ? Compressed(StructuredFile(false)) : StructuredFile(false));
    ASSERT_EQ(t.faces[0].size(), 2u) << compressed;
    EXPECT_EQ(t.storedLevels, 2u);
    EXPECT_TRUE(t.hasAlpha);
    const TextureLevel& top = t.faces[0][0];
    EXPECT_EQ(PixelAt(top, 0, 0), 0xFF0A1E32u);  // mask bit set: opaque
    EXPECT_EQ(PixelAt(top, 1, 0), 0x0014283Cu);  // mask bit clear
    EXPECT_EQ(PixelAt(top, 1, 1), 0x0015293Du);
    EXPECT_EQ(PixelAt(t.faces[0][1], 0, 0), 0xFF050607u);
    EXPECT_TRUE(t.warnings.empty()) << compressed;
  }
  // An 8-bit alpha channel wins over the mask.
  const TextureImage alpha = MustReadTexture(StructuredFile(true));
  EXPECT_EQ(PixelAt(alpha.faces[0][0], 1, 0), 0x5814283Cu);
  EXPECT_EQ(PixelAt(alpha.faces[0][1], 0, 0), 0xC8050607u);
}

TEST(AceTextureReader, DamagedFilesAreRefusedOrReportedShort) {
  std::vector<uint8_t> rowPastEnd = StructuredFile(false);
  StoreLE32(rowPastEnd.data() + 168 + 4 * 16 + 4, 0x7FFFFFF0);  // level 0 row 1
  const TextureImage shortRow = MustReadTexture(rowPastEnd);
  EXPECT_EQ(shortRow.storedLevels, 0u);
  ASSERT_FALSE(shortRow.warnings.empty());
  EXPECT_EQ(shortRow.warnings[0], "file ends inside level 0");

  std::vector<uint8_t> cutLevel = LibraryDxt1File(64, 3);
  cutLevel.resize(2960);  // inside the 8 x 8 level (bytes 2944 to 2979)
  const TextureImage cut = MustReadTexture(cutLevel);
  EXPECT_EQ(cut.storedLevels, 3u);
  EXPECT_EQ(cut.warnings.at(0), "file ends inside level 3");

  std::vector<uint8_t> manyChannels = StructuredFile(false);
  StoreLE32(manyChannels.data() + 36, 1000);
  std::vector<uint8_t> hugeSides = StructuredFile(false);
  StoreLE32(hugeSides.data() + 24, 30000);
  StoreLE32(hugeSides.data() + 28, 30000);
  std::vector<uint8_t> damagedStream = Compressed(StructuredFile(false));
  damagedStream[20] ^= 0xFF;
  damagedStream[21] ^= 0xFF;
  std::vector<uint8_t> cutStream = Compressed(StructuredFile(false));
  cutStream.resize(cutStream.size() - 6);
  std::vector<uint8_t> oddChannel = StructuredFile(false);
  StoreLE32(oddChannel.data() + 168, 5);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"a thousand channels", manyChannels, "1000 channels"},
      {"sides whose decoding exceeds the limit", hugeSides, "above the limit"},
      {"damaged zlib stream", damagedStream, "damaged"},
      {"cut zlib stream", cutStream, "cut off"},
      {"channel of 5 bits", oddChannel, "5 bits"},
      {"header cut off", {'S', 'I', 'M', 'I', 'S', 'A', '@', '@', '@', '@', '@', '@', '@', '@', '@', '@', 1}, "cut off"},
  };
  for (const Case& c : cases) {
    TextureImage t;
    std::string error;
    EXPECT_FALSE(ReadTexture(c.bytes.data(), c.bytes.size(), t, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(InflateCapped, StopsAtTheCap) {
  const std::vector<uint8_t> zeros(100000, 0);
  uLongf size = compressBound(uLong(zeros.size()));
  std::vector<uint8_t> packed(size);
  ASSERT_EQ(compress(packed.data(), &size, zeros.data(), uLong(zeros.size())), Z_OK);
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(InflateCapped(packed.data(), size, 100000, out, error)) << error;
  EXPECT_EQ(out, zeros);
  EXPECT_FALSE(InflateCapped(packed.data(), size, 99999, out, error));
  EXPECT_NE(error.find("more than"), std::string::npos);
}

}  // namespace
}  // namespace quarn
