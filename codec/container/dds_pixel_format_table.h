// Every DDS pixel format the codec writes or reads, in one table: the
// pixel-format block of the header as stored in the file, the codec format
// and the stored source format it stands for, the bytes per pixel or block,
// and the kind name Read_DDS puts in its caption. The DDS writer, the DDS
// reader's classification, Read_DDS's caption and the tool's `info` all look
// formats up here.
#ifndef QUARN_CODEC_CONTAINER_DDS_PIXEL_FORMAT_TABLE_H
#define QUARN_CODEC_CONTAINER_DDS_PIXEL_FORMAT_TABLE_H

#include <cstddef>
#include <cstdint>

#include "codec/container/stored_format.h"

namespace quarn {

// How a header's pixel-format block is matched against a row with RGB data
// (rows with a four-character code are matched by the code).
enum class DdsMaskKey : uint8_t {
  None,       // the bit count alone (24-bit RGB)
  GreenMask,  // 16-bit layouts without alpha differ in their green mask
  AlphaMask,  // layouts with alpha differ in their alpha mask
};

struct DdsPixelFormatRow {
  uint32_t flags;      // pixel-format flags as written (kDdsPfFourCC, kDdsPfRgb, kDdsPfAlpha)
  uint32_t fourCC;     // four-character code; 0 for RGB data
  uint32_t bitCount;   // bits per pixel; the DXT3 and DXT5 rows carry their alpha-block kind (256, 512)
  uint32_t redMask;
  uint32_t greenMask;
  uint32_t blueMask;
  uint32_t alphaMask;
  DdsMaskKey key;      // how RGB rows are told apart
  int32_t format;      // TextureFormat whose data layout this is
  bool written;        // the writer's row for `format`
  uint32_t source;     // SourceFormat the reader decodes it as
  uint32_t unitBytes;  // bytes per pixel, or per 4x4 block for the block formats
  uint32_t pictureBytesPerPixel;  // of the reader's picture: 4 with alpha, 3 without
  const char* caption;            // Read_DDS's kind name; null: "DDS ???"
  // The texture reader's view: the layout's name and how its levels are
  // stored. Rows with `source` 0 are the texture reader's alone (layouts that
  // Read_DDS, the writer and `info`'s header names leave out).
  const char* layout;
  StoredKind storedKind;
};

// The rows in table order.
const DdsPixelFormatRow* DdsPixelFormatRows(size_t& count);

// The pixel-format fields of a header, as read from a file.
struct DdsPixelFormatFields {
  uint32_t flags = 0;
  uint32_t fourCC = 0;
  uint32_t bitCount = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  uint32_t alphaMask = 0;
};

// The fields from a DDS header's 124 bytes (after the magic).
DdsPixelFormatFields DdsPixelFormatFieldsOf(const uint8_t* header);

// The row the writer declares for `format` (10 to 19); null for other codes.
const DdsPixelFormatRow* DdsRowForWriting(int32_t format);

// The row the DDS reader decodes a file as; null when none matches.
const DdsPixelFormatRow* DdsRowForReading(const DdsPixelFormatFields& fields);

// The row the texture reader decodes a file as: by the four-character code
// when the flags say there is one, otherwise by the kind of data the flags
// announce (RGB, luminance, alpha only), the bit count and every mask (the
// alpha mask only when the flags announce alpha); null when none matches.
const DdsPixelFormatRow* DdsRowForTextureReading(const DdsPixelFormatFields& fields);

// The row the tool's `info` names a file by; null when none matches.
const DdsPixelFormatRow* DdsRowForDescribing(const DdsPixelFormatFields& fields);

// Read_DDS's kind name of a file: "DDS DXT5", "DDS 565 16 bit", ...;
// "DDS ???" when no row names it.
const char* DdsCaptionOf(const DdsPixelFormatFields& fields);

}  // namespace quarn

#endif
