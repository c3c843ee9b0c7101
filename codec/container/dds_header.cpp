/*
 * Builds the 128 bytes the DDS writer puts before the levels: the magic, then a 124-byte header.
 * The header's pixel-format block is copied from the table row the writer uses for the codec
 * format. Its mip count comes from the larger side.
 */
#include "codec/container/dds_header.h"

#include "codec/container/dds_pixel_format_table.h"
#include "codec/core/little_endian.h"

namespace quarn {

// Counts right shifts until the larger side reaches zero. For 300 x 200 that is 300, 150, 75, 37,
// 18, 9, 4, 2, 1, 0, which is 9 shifts. A 0 x 0 texture gives 0.
uint32_t DdsMipCount(uint32_t width, uint32_t height) {
  uint32_t side = width > height ? width : height;
  uint32_t count = 0;
  while (side != 0) {
    side >>= 1;
    ++count;
  }
  return count;
}

std::array<uint8_t, kDdsDataOffset> BuildDdsHeader(uint32_t width, uint32_t height, int32_t format,
                                                   uint32_t linearSize) {
  std::array<uint8_t, kDdsDataOffset> bytes{};
  StoreLE32(bytes.data(), kDdsMagic);
  // Field offsets count from the end of the 4-byte magic, so `h` points at file offset 4.
  uint8_t* h = bytes.data() + 4;
  // A format with no writing row gets this all-zero block, and the rest of the header is still
  // filled in.
  static constexpr DdsPixelFormatRow kNone{};
  const DdsPixelFormatRow* row = DdsRowForWriting(format);
  const DdsPixelFormatRow& pf = row ? *row : kNone;
  StoreLE32(h + DdsSize, kDdsHeaderSize);
  StoreLE32(h + DdsFlags, kDdsFlagCaps | kDdsFlagHeight | kDdsFlagWidth | kDdsFlagPixelFormat | kDdsFlagMipCount |
                              kDdsFlagLinearSize);
  StoreLE32(h + DdsHeight, height);
  StoreLE32(h + DdsWidth, width);
  StoreLE32(h + DdsLinearSize, linearSize);
  StoreLE32(h + DdsMipCountField, DdsMipCount(width, height));
  // The pixel-format block spans header offsets 72 to 103, so its size field is 32.
  StoreLE32(h + DdsPfSize, 32);
  StoreLE32(h + DdsPfFlags, pf.flags);
  StoreLE32(h + DdsFourCC, pf.fourCC);
  StoreLE32(h + DdsBitCount, pf.bitCount);
  StoreLE32(h + DdsRedMask, pf.redMask);
  StoreLE32(h + DdsGreenMask, pf.greenMask);
  StoreLE32(h + DdsBlueMask, pf.blueMask);
  StoreLE32(h + DdsAlphaMask, pf.alphaMask);
  // The caps always declare a mipmapped complex texture, to match the mip-count flag set above.
  StoreLE32(h + DdsCaps, kDdsCapsComplex | kDdsCapsTexture | kDdsCapsMipmap);
  return bytes;
}

}  // namespace quarn
