// The stored format of a DDS file as the texture reader decodes it: from the
// pixel-format block (looked up in the DDS pixel-format table) or from the
// format number of the extended ("DX10") header.
#ifndef QUARN_CODEC_CONTAINER_DDS_STORED_FORMATS_H
#define QUARN_CODEC_CONTAINER_DDS_STORED_FORMATS_H

#include <cstdint>

#include "codec/container/dds_pixel_format_table.h"
#include "codec/container/stored_format.h"

namespace quarn {

// The format of the pixel-format block: the block formats by four-character
// code ("DXT1" to "DXT5", "ATI1"/"BC4U", "ATI2"/"BC5U"), the uncompressed
// layouts by bit count and masks (A8R8G8B8, X8R8G8B8, A8B8G8R8, X8B8G8R8,
// R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, X4R4G4B4, L8, A8L8, A8);
// false for any other.
bool DdsPixelFormatStoredFormat(const DdsPixelFormatFields& fields, StoredFormat& format);

// The format of an extended header's format number: BC1 to BC5, R8G8B8A8,
// B8G8R8A8 and B8G8R8X8, their sRGB and typeless variants; false for any
// other. `srgb` tells whether the number is an sRGB variant.
bool DdsExtendedFormat(uint32_t formatNumber, StoredFormat& format, bool& srgb);

}  // namespace quarn

#endif
