// Words of 24-bit pixels for the decoders that write red, green, blue bytes.
#ifndef QUARN_CODEC_DECODE_RGB_WORDS_H
#define QUARN_CODEC_DECODE_RGB_WORDS_H

#include <cstdint>
#include <cstring>

#include "codec/core/little_endian.h"

namespace quarn {

// 0xAARRGGBB as the word whose low three bytes are red, green, blue.
inline uint32_t RgbOrder(uint32_t pixel) { return (pixel >> 16 & 0xFFu) | (pixel & 0xFF00u) | (pixel & 0xFFu) << 16; }

// Stores `value` low byte first as one unaligned store where the machine is
// little-endian (the byte-wise form is not merged into one store).
inline void StoreWord(uint8_t* at, uint32_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  StoreLE32(at, value);
#else
  std::memcpy(at, &value, sizeof value);
#endif
}

}  // namespace quarn

#endif
