// How one level of a texture is stored (block format or pixels described by
// bit masks), its byte size, and its decoding into 8-bit pixels.
#ifndef QUARN_CODEC_CONTAINER_STORED_FORMAT_H
#define QUARN_CODEC_CONTAINER_STORED_FORMAT_H

#include <cstdint>

namespace quarn {

enum class StoredKind : uint8_t {
  Dxt1,    // 8-byte colour blocks (three-colour mode gives transparent texels)
  Dxt3,    // explicit 4-bit alpha, then a colour block
  Dxt5,    // interpolated alpha, then a colour block
  Bc4,     // one interpolated channel: grey
  Bc5,     // two interpolated channels: red, green
  Masked,  // whole pixels of 8 to 32 bits with one bit mask per channel
};

// A pixel layout described by masks. A luminance layout keeps its mask in
// `red` and copies the value to all three colours; a zero alpha mask means
// opaque.
struct PixelMasks {
  uint32_t bitCount = 0;
  uint32_t red = 0, green = 0, blue = 0, alpha = 0;
  bool luminance = false;
};

struct StoredFormat {
  StoredKind kind = StoredKind::Masked;
  const char* name = "";  // "DXT1", "BC5", "A8R8G8B8", ...
  PixelMasks masks;       // Masked only
};

// A block format, and a layout of whole pixels described by masks.
StoredFormat BlockStoredFormat(StoredKind kind, const char* name);
StoredFormat MaskedStoredFormat(const char* name, uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue,
                                uint32_t alpha, bool luminance = false);

// How many bits of `mask` are set.
uint32_t CountSetBits(uint32_t mask);

// Byte size of one stored level (or one slice of a volume level), in 64 bits
// so that sides from a hostile header cannot wrap.
uint64_t StoredLevelBytes(const StoredFormat& format, uint32_t width, uint32_t height);

// Decodes one stored level (`stored` holds StoredLevelBytes, missing bytes
// already zero) into width x height pixels of bytes blue, green, red, alpha,
// rows top to bottom as stored. Channels narrower than 8 bits widen by bit
// replication (5-bit q gives (q << 3) | (q >> 2)). Re-entrant.
void DecodeStoredLevel(const StoredFormat& format, const uint8_t* stored, uint32_t width, uint32_t height,
                       uint8_t* pixels);

// Widens the bits of `mask` in `value` to 8 bits by replication; 0 when the
// mask is empty.
uint8_t WidenMaskedField(uint32_t value, uint32_t mask);

}  // namespace quarn

#endif
