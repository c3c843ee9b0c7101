// Decoding of one stored level (DXT blocks or an uncompressed pixel format)
// into 32-bit pixels.
#ifndef QUARN_CODEC_DECODE_DECODE_SURFACE_H
#define QUARN_CODEC_DECODE_DECODE_SURFACE_H

#include <cstddef>
#include <cstdint>

#include "codec/core/surface_desc.h"

namespace quarn {

// Decodes the level that `source` describes (its width, height and stored
// bytes in `surface`, which must hold the whole level: SourceLevelBytes) in
// the source format `formatCode` (SourceFormat) into `pixels`: width x height
// words 0xAARRGGBB (bytes blue, green, red, alpha), rows width x 4 bytes
// apart. `output` is set to describe that result. An unknown code leaves the
// pixels as they are. Re-entrant; no allocation.
void DecodeSurface(const SurfaceDesc& source, SurfaceDesc& output, uint8_t* pixels, uint32_t formatCode);

// The two halves, for formats known to be of their kind.
void DecodePixelSurface(const uint8_t* stored, uint32_t width, uint32_t height, uint8_t* pixels,
                        uint32_t formatCode);
void DecodeBlockSurface(const uint8_t* stored, uint32_t width, uint32_t height, uint8_t* pixels,
                        uint32_t formatCode);

// A band of a level straight into 24-bit pixels (bytes red, green, blue;
// the alpha is dropped): `stored` holds the band's rows of pixels, or its
// rows of blocks when `height` is up to four rows per block row, and each
// output row starts `rgbPitch` bytes after the one above. Gives the same
// colours as DecodeSurface. Writes nothing outside the width x height
// pixels; an unknown code writes nothing at all. Re-entrant; no allocation.
void DecodeSurfaceRgb(const uint8_t* stored, uint32_t width, uint32_t height, uint8_t* rgb, size_t rgbPitch,
                      uint32_t formatCode);
void DecodePixelSurfaceRgb(const uint8_t* stored, uint32_t width, uint32_t height, uint8_t* rgb,
                           size_t rgbPitch, uint32_t formatCode);
void DecodeBlockSurfaceRgb(const uint8_t* stored, uint32_t width, uint32_t height, uint8_t* rgb,
                           size_t rgbPitch, uint32_t formatCode);

}  // namespace quarn

#endif
