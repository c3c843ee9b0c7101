// BMP-based files: FS70 BMP textures (a BMP header announcing a block or
// packed pixel format, an extension block tagged "FS70" with the alpha class
// and the count of extra levels, then every level) and plain 24- and 32-bit
// BMP files. Rows stay in the order the file stores them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "codec/container/level_chain.h"
#include "codec/container/texture_reader.h"
#include "codec/core/little_endian.h"

namespace quarn {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kFsBlockSize = 20;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint32_t kAlphaClassOneBit = 512;

// The format that an FS70 header announces.
bool Fs70Format(uint32_t compression, uint32_t bitCount, uint32_t redMask, uint32_t greenMask,
                uint32_t alphaClass, StoredFormat& format) {
  if (compression == FourCC('D', 'X', 'T', '1')) format = BlockStoredFormat(StoredKind::Dxt1, "DXT1");
  else if (compression == FourCC('D', 'X', 'T', '3')) format = BlockStoredFormat(StoredKind::Dxt3, "DXT3");
  else if (compression == FourCC('D', 'X', 'T', '5')) format = BlockStoredFormat(StoredKind::Dxt5, "DXT5");
  else if (compression == kCompressionBitFields && bitCount == 16 && redMask == 0x0F00 && greenMask == 0x00F0)
    format = MaskedStoredFormat("A4R4G4B4", 16, 0x0F00, 0x00F0, 0x000F, 0xF000);
  else if (compression == kCompressionBitFields && bitCount == 16 && redMask == 0xF800 && greenMask == 0x07E0)
    format = MaskedStoredFormat("R5G6B5", 16, 0xF800, 0x07E0, 0x001F, 0);
  else if (compression == kCompressionNone && bitCount == 16 && alphaClass >= kAlphaClassOneBit)
    format = MaskedStoredFormat("A1R5G5B5", 16, 0x7C00, 0x03E0, 0x001F, 0x8000);
  else if (compression == kCompressionNone && bitCount == 16)
    format = MaskedStoredFormat("X1R5G5B5", 16, 0x7C00, 0x03E0, 0x001F, 0);
  else if (compression == kCompressionNone && bitCount == 32)
    format = MaskedStoredFormat("A8R8G8B8", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  else if (compression == kCompressionNone && bitCount == 24)
    format = MaskedStoredFormat("R8G8B8", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  else
    return false;
  return true;
}

bool ReadFs70(const uint8_t* data, size_t size, uint32_t dataOffset, TextureImage& texture, std::string& error) {
  const uint8_t* block = data + dataOffset - kFsBlockSize;
  const uint32_t width = LoadLE32(data + 18);
  const uint32_t height = LoadLE32(data + 22);
  const uint32_t bitCount = LoadLE16(data + 28);
  const uint32_t compression = LoadLE32(data + 30);
  // The 86-byte variant carries red, green and blue masks after the info header.
  const bool hasMasks = dataOffset >= kFileHeaderSize + kInfoHeaderSize + 12 + kFsBlockSize;
  const uint32_t redMask = hasMasks ? LoadLE32(data + 54) : 0;
  const uint32_t greenMask = hasMasks ? LoadLE32(data + 58) : 0;
  const uint32_t alphaClass = LoadLE16(block + 8);
  texture.container = TextureContainer::Fs70Bmp;
  if (!CheckSides(width, height, error)) return false;
  if (!Fs70Format(compression, bitCount, redMask, greenMask, alphaClass, texture.format)) {
    error = "unsupported FS70 texture format (compression " + std::to_string(compression) + ", " +
            std::to_string(bitCount) + " bits)";
    return false;
  }
  texture.bottomRowFirst = true;
  // The header counts the levels its size rule reaches; the library's files
  // hold the whole chain down to 1 x 1 after them all the same.
  texture.declaredLevels = uint32_t(block[14]) + 1;
  const LevelChain chain =
      ChooseLevelChain(texture.format, width, height, 1, 1, texture.declaredLevels, size - dataOffset, true);
  return DecodeLevelChain(data, size, dataOffset, chain, texture, error);
}

// A plain BMP of 24 or 32 bits per pixel without compression; rows padded to
// 4 bytes; a negative height stores the top row first.
bool ReadPlainBmp(const uint8_t* data, size_t size, uint32_t dataOffset, TextureImage& texture,
                  std::string& error) {
  const int32_t width = int32_t(LoadLE32(data + 18));
  const int32_t signedHeight = int32_t(LoadLE32(data + 22));
  const uint32_t bitCount = LoadLE16(data + 28);
  const uint32_t compression = LoadLE32(data + 30);
  texture.container = TextureContainer::PlainBmp;
  const bool bitFields = compression == kCompressionBitFields && (bitCount == 16 || bitCount == 32);
  if (!bitFields && (compression != kCompressionNone || (bitCount != 24 && bitCount != 32))) {
    error = "unsupported BMP layout (" + std::to_string(bitCount) + " bits, compression " +
            std::to_string(compression) + "); 24- and 32-bit uncompressed BMP files and 16- and 32-bit bit fields "
            "are read";
    return false;
  }
  if (width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN) {
    error = "the BMP header gives impossible sides";
    return false;
  }
  const uint32_t height = uint32_t(signedHeight < 0 ? -signedHeight : signedHeight);
  if (!CheckSides(uint32_t(width), height, error)) return false;
  const uint32_t pixelBytes = bitCount / 8;
  const uint64_t rowBytes = (uint64_t(width) * pixelBytes + 3) / 4 * 4;
  if (dataOffset > size || rowBytes * height > size - dataOffset) {
    error = "the file ends inside its pixels";
    return false;
  }
  if (bitFields) {
    // Red, green and blue masks follow the 40-byte header (inside it from
    // the 56-byte version on, which adds the alpha mask).
    const uint32_t infoSize = LoadLE32(data + 14);
    if (dataOffset < kFileHeaderSize + kInfoHeaderSize + 12) {
      error = "the BMP header has no room for its bit masks";
      return false;
    }
    const uint32_t alpha = infoSize >= 56 && dataOffset >= kFileHeaderSize + 56 ? LoadLE32(data + 66) : 0;
    texture.format = MaskedStoredFormat("bit fields", bitCount, LoadLE32(data + 54), LoadLE32(data + 58),
                                  LoadLE32(data + 62), alpha);
  } else {
    texture.format = bitCount == 32 ? MaskedStoredFormat("B8G8R8A8", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
                                    : MaskedStoredFormat("R8G8B8", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  }
  texture.bottomRowFirst = signedHeight > 0;
  texture.declaredLevels = texture.storedLevels = 1;
  TextureLevel level;
  level.width = uint32_t(width);
  level.height = height;
  level.bgra.resize(size_t{level.width} * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    DecodeStoredLevel(texture.format, data + dataOffset + y * rowBytes, level.width, 1,
                      level.bgra.data() + size_t{y} * level.width * 4);
  }
  // A 32-bit BMP whose fourth bytes are all zero does not use them for alpha.
  bool alphaUnused = bitCount == 32 && !bitFields;
  for (size_t i = 3; alphaUnused && i < level.bgra.size(); i += 4) alphaUnused = level.bgra[i] == 0;
  if (alphaUnused) {
    for (size_t i = 3; i < level.bgra.size(); i += 4) level.bgra[i] = 255;
  }
  texture.faces.push_back({std::move(level)});
  texture.hasAlpha = AnyTransparentPixel(texture);
  return true;
}

}  // namespace

bool ReadBmpTexture(const uint8_t* data, size_t size, TextureImage& texture, std::string& error) {
  texture = TextureImage();
  if (size < 2 || data[0] != 'B' || data[1] != 'M') {
    error = "not a BMP file (it does not start with \"BM\")";
    return false;
  }
  if (size < kFileHeaderSize + kInfoHeaderSize) {
    error = "the BMP header is cut off";
    return false;
  }
  const uint32_t dataOffset = LoadLE32(data + 10);
  const uint32_t infoSize = LoadLE32(data + 14);
  if (infoSize < kInfoHeaderSize || dataOffset < kFileHeaderSize + infoSize || dataOffset > size) {
    error = "the BMP header gives an impossible data offset or header size";
    return false;
  }
  const bool fs70 = infoSize == kInfoHeaderSize && dataOffset >= kFileHeaderSize + kInfoHeaderSize + kFsBlockSize &&
                    std::memcmp(data + dataOffset - kFsBlockSize, "FS70", 4) == 0;
  return fs70 ? ReadFs70(data, size, dataOffset, texture, error) : ReadPlainBmp(data, size, dataOffset, texture, error);
}

}  // namespace quarn
