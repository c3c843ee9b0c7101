// The pixel formats a DDS file can announce without the extended header:
// four-character codes of block formats, and uncompressed layouts told apart
// by bit count and masks.
#ifndef QUARN_CODEC_CONTAINER_DDS_LEGACY_FORMATS_H
#define QUARN_CODEC_CONTAINER_DDS_LEGACY_FORMATS_H

#include <cstdint>

#include "codec/container/stored_format.h"

namespace quarn {

// Pixel-format flags beyond the engine's: luminance and alpha-only layouts.
constexpr uint32_t kDdsPfAlphaOnly = 0x2;
constexpr uint32_t kDdsPfLuminance = 0x20000;

// The stored format named by a legacy four-character code ("DXT1" to "DXT5",
// "ATI1"/"BC4U", "ATI2"/"BC5U"); false for any other code.
bool DdsFourCCFormat(uint32_t fourCC, StoredFormat& format);

// The uncompressed layout that the pixel-format flags, bit count and masks
// describe (A8R8G8B8, X8R8G8B8, A8B8G8R8, X8B8G8R8, R8G8B8, R5G6B5, X1R5G5B5,
// A1R5G5B5, A4R4G4B4, X4R4G4B4, L8, A8L8, A8); false for any other. The
// alpha mask counts only when the flags say the layout has alpha.
bool DdsMaskFormat(uint32_t pfFlags, uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue,
                   uint32_t alpha, StoredFormat& format);

// The format of an extended ("DX10") header's format number: BC1 to BC5,
// R8G8B8A8, B8G8R8A8 and B8G8R8X8, their sRGB and typeless variants; false
// for any other. `srgb` tells whether the number is an sRGB variant.
bool DdsExtendedFormat(uint32_t formatNumber, StoredFormat& format, bool& srgb);

}  // namespace quarn

#endif
