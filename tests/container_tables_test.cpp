// The container tables read both ways: every header the writers make is
// classified back to its own format by the reader, Read_DDS's captions and
// the tool's describer, and the tables agree with the format codes' sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codec/container/dds_header.h"
#include "codec/container/dds_layout.h"
#include "codec/container/dds_pixel_format_table.h"
#include "codec/container/fs70_header.h"
#include "codec/container/fs70_header_table.h"
#include "codec/container/stored_format.h"
#include "codec/core/little_endian.h"
#include "codec/core/level_size.h"
#include "codec/decode/source_format.h"

namespace quarn {
namespace {

TEST(DdsPixelFormatTable, EveryWrittenHeaderReadsBackAsItsFormat) {
  struct Case {
    int32_t format;
    uint32_t source;
    uint32_t pictureBytes;
    const char* caption;
  };
  // DXT1 with one-bit alpha is declared as plain DXT1; 8888, 888 and 555 have
  // no caption of their own (555 shares 1555's green mask).
  const Case cases[] = {
      {FormatDXT1, SourceDXT1, 3, "DDS DXT1 Opaque"},   {FormatDXT1a, SourceDXT1, 3, "DDS DXT1 Opaque"},
      {FormatDXT3, SourceDXT3, 4, "DDS DXT3"},          {FormatDXT5, SourceDXT5, 4, "DDS DXT5"},
      {Format4444, SourceA4R4G4B4, 4, "DDS 444-4 16 bit"}, {Format1555, SourceA1R5G5B5, 4, "DDS 555-1 16 bit"},
      {Format565, SourceR5G6B5, 3, "DDS 565 16 bit"},   {Format8888, SourceA8R8G8B8, 4, "DDS ???"},
      {Format888, SourceR8G8B8, 3, "DDS ???"},          {Format555, SourceX1R5G5B5, 3, "DDS 555-1 16 bit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const auto file = BuildDdsHeader(8, 8, c.format, 64);
    const DdsPixelFormatFields fields = DdsPixelFormatFieldsOf(file.data() + 4);
    uint32_t source = 0, pictureBytes = 0;
    ASSERT_TRUE(ClassifySourceFormat(ParseDdsHeader(file.data() + 4), source, pictureBytes));
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(pictureBytes, c.pictureBytes);
    EXPECT_STREQ(DdsCaptionOf(fields), c.caption);
    const DdsPixelFormatRow* described = DdsRowForDescribing(fields);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->format, c.format == FormatDXT1a ? FormatDXT1 : c.format);
  }
}

TEST(DdsPixelFormatTable, RowsAgreeWithTheFormatSizes) {
  size_t count = 0;
  const DdsPixelFormatRow* rows = DdsPixelFormatRows(count);
  ASSERT_GT(count, 0u);
  for (size_t i = 0; i < count; ++i) {
    const DdsPixelFormatRow& row = rows[i];
    SCOPED_TRACE(i);
    // Every row's unit agrees with the texture reader's level size: a 4 x 4
    // level is one block, or 16 pixels.
    const StoredFormat stored = row.storedKind == StoredKind::Masked
                                    ? MaskedStoredFormat(row.layout, row.bitCount, 0, 0, 0, 0)
                                    : BlockStoredFormat(row.storedKind, row.layout);
    EXPECT_EQ(StoredLevelBytes(stored, 4, 4), row.fourCC != 0 ? row.unitBytes : 16 * row.unitBytes) << row.layout;
    if (row.source == 0) continue;  // the texture reader's own rows have no codec format
    const uint32_t expected = IsBlockFormat(row.format) ? BlockBytes(row.format) : PixelBytes(row.format);
    EXPECT_EQ(row.unitBytes, expected);
    EXPECT_EQ(SourceLevelBytes(row.source, 8, 8), LevelByteSize(row.format, 8, 8));
    if (row.fourCC == 0) {
      EXPECT_EQ(row.unitBytes * 8, row.bitCount);
    }
  }
  for (int32_t format = FormatDXT1; format <= Format555; ++format) EXPECT_NE(DdsRowForWriting(format), nullptr);
  EXPECT_EQ(DdsRowForWriting(9), nullptr);
}

TEST(DdsPixelFormatTable, ReaderCaptionAndDescriberKeepTheirOwnRules) {
  // A DXT1 block with flags beyond four-character code and alpha: the reader
  // keeps the alpha (flag bit), the caption says opaque (flags not exactly
  // code plus alpha).
  DdsPixelFormatFields dxt1;
  dxt1.flags = kDdsPfFourCC | kDdsPfAlpha | kDdsPfRgb;
  dxt1.fourCC = FourCC('D', 'X', 'T', '1');
  ASSERT_NE(DdsRowForReading(dxt1), nullptr);
  EXPECT_EQ(DdsRowForReading(dxt1)->pictureBytesPerPixel, 4u);
  EXPECT_STREQ(DdsCaptionOf(dxt1), "DDS DXT1 Opaque");
  dxt1.flags = kDdsPfFourCC | kDdsPfAlpha;
  EXPECT_STREQ(DdsCaptionOf(dxt1), "DDS DXT1 Opaque+Alpha");

  // The reader goes by the code whatever the flags; the describer needs the
  // code's flag.
  DdsPixelFormatFields unflagged;
  unflagged.fourCC = FourCC('D', 'X', 'T', '5');
  ASSERT_NE(DdsRowForReading(unflagged), nullptr);
  EXPECT_EQ(DdsRowForReading(unflagged)->source, SourceDXT5);
  EXPECT_EQ(DdsRowForDescribing(unflagged), nullptr);

  // 565 masks with the alpha flag set: not readable (flags must be exact),
  // not describable (the alpha flag asks for an alpha mask), yet captioned by
  // the green mask alone.
  DdsPixelFormatFields masked;
  masked.flags = kDdsPfRgb | kDdsPfAlpha;
  masked.bitCount = 16;
  masked.greenMask = 0x07E0;
  EXPECT_EQ(DdsRowForReading(masked), nullptr);
  EXPECT_EQ(DdsRowForDescribing(masked), nullptr);
  EXPECT_STREQ(DdsCaptionOf(masked), "DDS 565 16 bit");

  // DXT2 and DXT4 read and describe as their layouts; their captions come
  // from the green mask like any uncaptioned file.
  DdsPixelFormatFields dxt2;
  dxt2.flags = kDdsPfFourCC;
  dxt2.fourCC = FourCC('D', 'X', 'T', '2');
  ASSERT_NE(DdsRowForDescribing(dxt2), nullptr);
  EXPECT_EQ(DdsRowForDescribing(dxt2)->format, FormatDXT3);
  EXPECT_STREQ(DdsCaptionOf(dxt2), "DDS ???");
}

TEST(DdsPixelFormatTable, TextureReaderRowsStayOutOfTheLibrarysRules) {
  // Read_DDS and `info` keep refusing what only the texture reader reads;
  // the texture reader tells them apart by every mask.
  DdsPixelFormatFields twoChannel;
  twoChannel.flags = kDdsPfFourCC;
  twoChannel.fourCC = FourCC('A', 'T', 'I', '2');
  EXPECT_EQ(DdsRowForReading(twoChannel), nullptr);
  EXPECT_EQ(DdsRowForDescribing(twoChannel), nullptr);
  ASSERT_NE(DdsRowForTextureReading(twoChannel), nullptr);
  EXPECT_STREQ(DdsRowForTextureReading(twoChannel)->layout, "BC5");

  DdsPixelFormatFields redLow;
  redLow.flags = kDdsPfRgb | kDdsPfAlpha;
  redLow.bitCount = 32;
  redLow.redMask = 0xFF;
  redLow.greenMask = 0xFF00;
  redLow.blueMask = 0xFF0000;
  redLow.alphaMask = 0xFF000000;
  // Read_DDS goes by the alpha mask alone and reads it as a8r8g8b8, as it always has.
  ASSERT_NE(DdsRowForReading(redLow), nullptr);
  EXPECT_EQ(DdsRowForReading(redLow)->source, SourceA8R8G8B8);
  EXPECT_STREQ(DdsRowForTextureReading(redLow)->layout, "A8B8G8R8");

  DdsPixelFormatFields noAlpha = redLow;
  noAlpha.flags = kDdsPfRgb;  // the alpha mask counts only with the alpha flag
  EXPECT_EQ(DdsRowForReading(noAlpha), nullptr);
  EXPECT_STREQ(DdsRowForTextureReading(noAlpha)->layout, "X8B8G8R8");
}

TEST(Fs70HeaderTable, EveryHeaderNamesItsOwnFormat) {
  for (int32_t format = FormatDXT1; format <= Format555; ++format) {
    SCOPED_TRACE(format);
    const Fs70HeaderRow* row = Fs70RowForFormat(format);
    const std::vector<uint8_t> header = BuildFsHeader(format, 16, 8, true);
    if (!row) {
      EXPECT_TRUE(header.empty());
      continue;
    }
    ASSERT_EQ(header.size(), row->headerLength);
    const uint8_t* h = header.data();
    EXPECT_EQ(std::memcmp(h + row->headerLength - kFs70BlockLength, "FS70", 4), 0);
    const uint32_t redMask = row->headerLength == kFs70MaskedHeader ? LoadLE32(h + 54) : 0;
    const uint32_t alphaClass = LoadLE16(h + row->headerLength - kFs70BlockLength + 8);
    const Fs70HeaderRow* back = Fs70RowForHeader(LoadLE32(h + 30), LoadLE16(h + 28), redMask, alphaClass);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->format, format);
    // The declared first level is the format's level size.
    EXPECT_EQ(FsTextureLayoutOf(format, 16, 8, false).dataSize, LevelByteSize(format, 16, 8));
  }
  // A DXT1 header with an alpha class of neither kind reads as plain DXT1.
  const Fs70HeaderRow* dxt1 = Fs70RowForHeader(FourCC('D', 'X', 'T', '1'), 16, 0, Fs70FullAlpha);
  ASSERT_NE(dxt1, nullptr);
  EXPECT_EQ(dxt1->format, FormatDXT1);
  EXPECT_EQ(Fs70RowForHeader(kBmpCompressionPlain, 24, 0, Fs70NoAlpha), nullptr);
}

}  // namespace
}  // namespace quarn
