// Every format an FS70 BMP texture header can announce, in one table: what
// the writer puts in the BMP header and the "FS70" block, and what the
// describer reads back from them.
#ifndef QUARN_CODEC_CONTAINER_FS70_HEADER_TABLE_H
#define QUARN_CODEC_CONTAINER_FS70_HEADER_TABLE_H

#include <cstdint>

namespace quarn {

constexpr uint32_t kFs70ShortHeader = 74;   // BMP headers and the FS70 block
constexpr uint32_t kFs70MaskedHeader = 86;  // the same with red, green and blue masks before the block
constexpr uint32_t kFs70BlockLength = 20;   // the "FS70" block at the end of the header
constexpr uint32_t kBmpCompressionPlain = 0;
constexpr uint32_t kBmpCompressionBitFields = 3;

// The alpha class of the FS70 block.
enum Fs70AlphaClass : uint32_t { Fs70NoAlpha = 256, Fs70OneBitAlpha = 512, Fs70FullAlpha = 1024 };

struct Fs70HeaderRow {
  int32_t format;         // TextureFormat
  uint32_t headerLength;  // kFs70ShortHeader, or kFs70MaskedHeader with the masks
  uint32_t bitsPerPixel;  // the BMP header's field
  uint32_t compression;   // plain, bit fields, or the block format's four-character code
  uint32_t masks[3];      // red, green, blue (masked headers only)
  uint32_t alphaClass;    // Fs70AlphaClass
  uint32_t dataBits;      // bits per pixel of the stored levels, for the declared sizes
  bool blockFormat;       // the declared levels stop below 4 x 4
};

// The row of `format`; null for the formats no FS70 header announces (DXT5,
// 888, 555) and unknown codes.
const Fs70HeaderRow* Fs70RowForFormat(int32_t format);

// The row a header announces by its compression, bit count, red mask (0 for
// a short header) and alpha class; null when none matches. Block formats are
// told by their code and, where two share it (DXT1, DXT1 with one-bit alpha),
// by the alpha class, the first of them for any other class.
const Fs70HeaderRow* Fs70RowForHeader(uint32_t compression, uint32_t bitsPerPixel, uint32_t redMask,
                                      uint32_t alphaClass);

}  // namespace quarn

#endif
