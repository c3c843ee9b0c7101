/*
 * Holds one row per format an FS70 header can announce and looks rows up both ways: by format code
 * for the writer, and by the fields of a read header for the describer. Both lookups scan the
 * table in order, so row order settles ties.
 */
#include "codec/container/fs70_header_table.h"

#include "codec/core/little_endian.h"
#include "codec/core/texture_format.h"

namespace quarn {

namespace {

constexpr uint32_t kDxt1 = FourCC('D', 'X', 'T', '1');
constexpr uint32_t kDxt3 = FourCC('D', 'X', 'T', '3');

// DXT1 and DXT1a share their compression code and bit counts and differ only in alpha class, which
// is how Fs70RowForHeader tells them apart.
constexpr Fs70HeaderRow kRows[] = {
    // format, header, bpp, compression, masks, alpha class, data bits, block format
    {FormatDXT1, kFs70ShortHeader, 16, kDxt1, {0, 0, 0}, Fs70NoAlpha, 4, true},
    {FormatDXT1a, kFs70ShortHeader, 16, kDxt1, {0, 0, 0}, Fs70OneBitAlpha, 4, true},
    {FormatDXT3, kFs70ShortHeader, 16, kDxt3, {0, 0, 0}, Fs70FullAlpha, 8, true},
    {Format4444, kFs70MaskedHeader, 16, kBmpCompressionBitFields, {0x0F00, 0x00F0, 0x000F}, Fs70FullAlpha, 16, false},
    {Format1555, kFs70ShortHeader, 16, kBmpCompressionPlain, {0, 0, 0}, Fs70OneBitAlpha, 16, false},
    {Format565, kFs70MaskedHeader, 16, kBmpCompressionBitFields, {0xF800, 0x07E0, 0x001F}, Fs70NoAlpha, 16, false},
    {Format8888, kFs70ShortHeader, 32, kBmpCompressionPlain, {0, 0, 0}, Fs70FullAlpha, 32, false},
};

// Whether a header's fields fit this row, ignoring the alpha class. Compression must match; block
// formats need nothing more, masked headers are told apart by the red mask, and short ones by the
// bit count. For example, plain compression at 32 bits fits 8888, and at 16 bits it fits 1555.
bool AnnouncedBy(const Fs70HeaderRow& row, uint32_t compression, uint32_t bitsPerPixel, uint32_t redMask) {
  if (row.compression != compression) return false;
  if (row.blockFormat) return true;
  return row.headerLength == kFs70MaskedHeader ? row.masks[0] == redMask : row.bitsPerPixel == bitsPerPixel;
}

}  // namespace

const Fs70HeaderRow* Fs70RowForFormat(int32_t format) {
  for (const Fs70HeaderRow& row : kRows) {
    if (row.format == format) return &row;
  }
  return nullptr;
}

const Fs70HeaderRow* Fs70RowForHeader(uint32_t compression, uint32_t bitsPerPixel, uint32_t redMask,
                                      uint32_t alphaClass) {
  const Fs70HeaderRow* first = nullptr;
  for (const Fs70HeaderRow& row : kRows) {
    if (!AnnouncedBy(row, compression, bitsPerPixel, redMask)) continue;
    // An exact alpha-class match returns at once; otherwise the first fitting row is kept, so
    // DXT1's code with the full-alpha class yields the plain DXT1 row.
    if (row.alphaClass == alphaClass) return &row;
    if (!first) first = &row;
  }
  return first;
}

}  // namespace quarn
