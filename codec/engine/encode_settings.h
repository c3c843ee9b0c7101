// The records that the compression engine works on: the caller's choices,
// the description of the source image and the per-call context.
#ifndef QUARN_CODEC_ENGINE_ENCODE_SETTINGS_H
#define QUARN_CODEC_ENGINE_ENCODE_SETTINGS_H

#include <cstddef>
#include <cstdint>

#include "codec/core/byte_stream.h"

namespace quarn {

struct EncodeSettings {
  uint8_t oneBitAlpha = 0;  // alpha forced to 0 / 255 on the base level and in-place reductions
  uint8_t dither = 0;       // ordered dither of the base level to the target precision
  int16_t format = 0;       // TextureFormat code
  int32_t threads = 1;      // threads that share the rows of each block level (1: the caller's alone)
};

// The settings for a format code as every caller builds them: one-bit alpha
// exactly for the two formats that store one alpha bit (DXT1 with one-bit
// alpha, 1555). A code that does not survive the 16-bit field becomes 0,
// which the engine refuses, rather than aliasing some other format.
inline EncodeSettings SettingsForFormat(int32_t format, bool dither) {
  EncodeSettings settings;
  settings.oneBitAlpha = (format == 11 || format == 15) ? 1 : 0;
  settings.dither = dither ? 1 : 0;
  settings.format = static_cast<int16_t>(format);
  if (settings.format != format) settings.format = 0;
  return settings;
}

struct SurfaceInfo {
  int16_t imageMode = 0;
  int16_t height = 0;
  int16_t width = 0;
  int16_t channelDepth = 0;
  int16_t planes = 0;  // bytes per source pixel, 3 or 4
  const uint8_t* pixels = nullptr;
  int32_t rowBytes = 0;
};

struct EncodeContext {
  SurfaceInfo surface;
  EncodeSettings settings;
};

}  // namespace quarn

#endif
