// Little helpers for building texture files byte by byte in the tests, and
// for looking at the pixels the texture readers return.
#ifndef QUARN_TESTS_SUPPORT_TEXTURE_BYTES_H
#define QUARN_TESTS_SUPPORT_TEXTURE_BYTES_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "codec/container/texture_reader.h"

namespace quarn::test {

// Appends little-endian values to a byte vector.
struct ByteBuilder {
  std::vector<uint8_t> bytes;
  ByteBuilder& U8(uint32_t v);
  ByteBuilder& U16(uint32_t v);
  ByteBuilder& U32(uint32_t v);
  ByteBuilder& U64(uint64_t v);
  ByteBuilder& Text(const std::string& text);        // without a terminator
  ByteBuilder& Zeros(size_t count);
  ByteBuilder& Bytes(std::initializer_list<uint8_t> list);
  ByteBuilder& Append(const std::vector<uint8_t>& more);
};

// Reads a texture held in memory, failing the current test (with the
// reader's reason) when it cannot be read.
TextureImage MustReadTexture(const std::vector<uint8_t>& bytes);

// Pixel (x, y) of a level, as 0xAARRGGBB.
uint32_t PixelAt(const TextureLevel& level, uint32_t x, uint32_t y);

// An 8-byte DXT1 block of end points c0, c1 and the same 2-bit index row
// `indices` for all four rows.
std::vector<uint8_t> Dxt1Block(uint16_t c0, uint16_t c1, uint8_t indices);

}  // namespace quarn::test

#endif
