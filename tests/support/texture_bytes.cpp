/*
 * Implements the ByteBuilder chain, where wider values are built from single-byte pushes, and
 * helpers that read an in-memory texture under a gtest check, fetch one pixel packed as 0xAARRGGBB
 * and build an 8-byte DXT1 block.
 */
#include "support/texture_bytes.h"

#include <gtest/gtest.h>

namespace quarn::test {

ByteBuilder& ByteBuilder::U8(uint32_t v) {
  bytes.push_back(uint8_t(v));
  return *this;
}
// Low byte first: U16(0x1234) appends 0x34 then 0x12; U32 and U64 compose two halves the same way.
ByteBuilder& ByteBuilder::U16(uint32_t v) { return U8(v).U8(v >> 8); }
ByteBuilder& ByteBuilder::U32(uint32_t v) { return U16(v).U16(v >> 16); }
ByteBuilder& ByteBuilder::U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }
ByteBuilder& ByteBuilder::Text(const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  return *this;
}
ByteBuilder& ByteBuilder::Zeros(size_t count) {
  bytes.insert(bytes.end(), count, 0);
  return *this;
}
ByteBuilder& ByteBuilder::Bytes(std::initializer_list<uint8_t> list) {
  bytes.insert(bytes.end(), list);
  return *this;
}
ByteBuilder& ByteBuilder::Append(const std::vector<uint8_t>& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return *this;
}

TextureImage MustReadTexture(const std::vector<uint8_t>& bytes) {
  TextureImage texture;
  std::string error;
  // EXPECT rather than ASSERT lets the test go on, with `texture` as the reader left it.
  EXPECT_TRUE(ReadTexture(bytes.data(), bytes.size(), texture, error)) << error;
  return texture;
}

uint32_t PixelAt(const TextureLevel& level, uint32_t x, uint32_t y) {
  // Rows are level.width pixels of 4 bytes with no padding; size_t{y} widens before the multiply.
  const uint8_t* p = level.bgra.data() + (size_t{y} * level.width + x) * 4;
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

std::vector<uint8_t> Dxt1Block(uint16_t c0, uint16_t c1, uint8_t indices) {
  // Each end point is stored low byte first, then the same index byte once for each of the four
  // rows.
  return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), indices, indices, indices, indices};
}

}  // namespace quarn::test
