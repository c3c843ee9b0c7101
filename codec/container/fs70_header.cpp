/*
 * Works out the sizes an FS70 header declares and builds its bytes. FsTextureLayoutOf applies the
 * size rule to the format's table row, and BuildFsHeader fills in the BMP fields and the trailing
 * FS70 block from that row and the layout. A format with no row gives an empty layout and an empty
 * header.
 */
#include "codec/container/fs70_header.h"

#include "codec/container/fs70_header_table.h"
#include "codec/core/little_endian.h"

namespace quarn {

namespace {

// Level size in bytes with the header's own arithmetic (truncating, in 64
// bits so that large images cannot overflow; the fields keep the low 32 bits).
int64_t FsLevelSize(const Fs70HeaderRow& row, int64_t w, int64_t h) { return w * h * row.dataBits / 8; }

}  // namespace

FsTextureLayout FsTextureLayoutOf(int32_t format, int32_t width, int32_t height, bool mipmap) {
  FsTextureLayout layout;
  const Fs70HeaderRow* row = Fs70RowForFormat(format);
  if (!row) return layout;
  layout.headerLength = row->headerLength;
  // Example: DXT1 stores 4 data bits per pixel, so 64x64 gives 64*64*4/8 = 2048 bytes.
  int64_t dataSize = FsLevelSize(*row, width, height);
  if (mipmap) {
    int32_t w = width;
    int32_t h = height;
    for (;;) {
      w /= 2;
      h /= 2;
      // Block formats stop before a side drops below 4, all others before a side reaches 0. DXT1
      // at 64x64 with `mipmap` counts 32, 16, 8 and 4, which makes four extra levels.
      const bool stop = row->blockFormat ? (w < 4 || h < 4) : (w == 0 || h == 0);
      if (stop) break;
      dataSize += FsLevelSize(*row, w, h);
      ++layout.extraLevels;
    }
  }
  // Only the low 32 bits fit the header's field.
  layout.dataSize = static_cast<uint32_t>(dataSize);
  return layout;
}

std::vector<uint8_t> BuildFsHeader(int32_t format, int32_t width, int32_t height, bool mipmap) {
  const Fs70HeaderRow* row = Fs70RowForFormat(format);
  if (!row) return {};
  const FsTextureLayout layout = FsTextureLayoutOf(format, width, height, mipmap);
  std::vector<uint8_t> header(row->headerLength, 0);
  uint8_t* h = header.data();
  h[0] = 'B';
  h[1] = 'M';
  // The total file size (data plus header) goes at BMP offset 2, and the data offset goes at 10.
  StoreLE32(h + 2, layout.dataSize + row->headerLength);
  StoreLE32(h + 10, row->headerLength);
  StoreLE32(h + 14, 40);
  StoreLE32(h + 18, static_cast<uint32_t>(width));
  StoreLE32(h + 22, static_cast<uint32_t>(height));
  StoreLE16(h + 26, 1);
  StoreLE16(h + 28, row->bitsPerPixel);
  StoreLE32(h + 30, row->compression);
  StoreLE32(h + 34, layout.dataSize);
  // Only the longer header has room for the three masks, which sit just after the 40-byte info
  // header, at offset 54.
  if (row->headerLength == kFs70MaskedHeader) {
    StoreLE32(h + 54, row->masks[0]);
    StoreLE32(h + 58, row->masks[1]);
    StoreLE32(h + 62, row->masks[2]);
  }
  // The block fills the header's last 20 bytes, and bytes not set here stay zero. Byte 14 keeps
  // the extra-level count truncated to 8 bits.
  uint8_t* block = h + row->headerLength - kFs70BlockLength;
  StoreLE32(block + 0, FourCC('F', 'S', '7', '0'));
  StoreLE32(block + 4, kFs70BlockLength);
  StoreLE16(block + 8, row->alphaClass);
  block[14] = static_cast<uint8_t>(layout.extraLevels);
  return header;
}

}  // namespace quarn
