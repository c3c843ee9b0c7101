/*
 * Fills the output description for a 32-bit result, then routes the level to the block decoder or
 * the pixel decoder by its source format code.
 */
#include "codec/decode/decode_surface.h"

#include "codec/decode/source_format.h"

namespace quarn {

void DecodeSurface(const SurfaceDesc& source, SurfaceDesc& output, uint8_t* pixels, uint32_t formatCode) {
  // The reset clears every field not set below, such as the mip count and the caps.
  output = SurfaceDesc{};
  output.width = source.width;
  output.height = source.height;
  output.pitch = int32_t(source.width * 4);
  output.surface = pixels;
  output.bitCount = 32;
  output.redMask = 0x00FF0000;
  output.greenMask = 0x0000FF00;
  output.blueMask = 0x000000FF;
  output.alphaMask = 0xFF000000;

  const auto* stored = static_cast<const uint8_t*>(source.surface);
  // Block codes are tested first because SourcePixelBytes gives 0 for them; a code matching
  // neither writes no pixels but still leaves `output` described.
  if (IsBlockSource(formatCode)) {
    DecodeBlockSurface(stored, source.width, source.height, pixels, formatCode);
  } else if (SourcePixelBytes(formatCode) != 0) {
    DecodePixelSurface(stored, source.width, source.height, pixels, formatCode);
  }
}

void DecodeSurfaceRgb(const uint8_t* stored, uint32_t width, uint32_t height, uint8_t* rgb, size_t rgbPitch,
                      uint32_t formatCode) {
  if (IsBlockSource(formatCode)) {
    DecodeBlockSurfaceRgb(stored, width, height, rgb, rgbPitch, formatCode);
  } else if (SourcePixelBytes(formatCode) != 0) {
    DecodePixelSurfaceRgb(stored, width, height, rgb, rgbPitch, formatCode);
  }
}

}  // namespace quarn
