// Reading textures back: every level of every face of a DDS file, an FS70 BMP
// texture or plain BMP file, a set of per-level mip files or an ACE file,
// decoded to 8-bit pixels. The readers work on bytes in memory, check every
// size and offset against them before allocating, and never read past them.
#ifndef QUARN_CODEC_CONTAINER_TEXTURE_READER_H
#define QUARN_CODEC_CONTAINER_TEXTURE_READER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/container/stored_format.h"

namespace quarn {

// Ceiling on the decoded pixels of one texture (all levels and faces): the
// same bound the library's DDS reader keeps for its picture.
constexpr uint64_t kMaxTextureDecodedBytes = uint64_t{1} << 30;
// Sides travel in 16-bit signed fields elsewhere in the codec.
constexpr uint32_t kMaxTextureSide = 32767;

enum class TextureContainer : uint8_t { Dds, Fs70Bmp, PlainBmp, MipFiles, Ace };

// How each level's sides follow from the previous level's: the library's
// engine rounds halves up (5 gives 3), most other writers round down (5
// gives 2). `Either` when the sides halve evenly and both rules agree.
enum class HalvingRule : uint8_t { Either, Upward, Downward };

// One decoded level. Pixels are 4 bytes each in the codec's order: blue,
// green, red, alpha (a little-endian 32-bit word reads 0xAARRGGBB). Rows run
// in the order the file stores them (see TextureImage::bottomRowFirst), rows
// width x 4 bytes apart without padding; a volume level holds its `depth`
// slices one after another.
struct TextureLevel {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 1;
  std::vector<uint8_t> bgra;
};

struct TextureImage {
  TextureContainer container = TextureContainer::Dds;
  StoredFormat format;
  bool srgb = false;     // the file marks its colours as sRGB-encoded
  bool cubeMap = false;  // six faces in faces[0..5]: +x, -x, +y, -y, +z, -z
  bool volume = false;   // levels carry depth slices
  // Levels the header announces and complete levels the file holds (per
  // face); a level cut off by the end of the file is decoded with zeros for
  // the missing bytes and counts as not stored.
  uint32_t declaredLevels = 0;
  uint32_t storedLevels = 0;
  HalvingRule halving = HalvingRule::Either;
  bool bottomRowFirst = false;  // BMP-based containers store the bottom row first
  bool hasAlpha = false;        // some decoded pixel has alpha below 255
  // faces[f][l]: level l of face f (one face unless a cube map or an array);
  // only levels of which the file holds at least one byte are present.
  std::vector<std::vector<TextureLevel>> faces;
  std::vector<std::string> warnings;  // e.g. "file ends inside level 3"
};

// Which container the first bytes announce; false for none of them.
bool SniffTextureContainer(const uint8_t* data, size_t size, TextureContainer& container);

// Reads a DDS, FS70 BMP, plain BMP or ACE file held in memory, by its first
// bytes. On failure returns false with the reason in `error` (no file name).
bool ReadTexture(const uint8_t* data, size_t size, TextureImage& texture, std::string& error);

bool ReadDdsTexture(const uint8_t* data, size_t size, TextureImage& texture, std::string& error);
bool ReadBmpTexture(const uint8_t* data, size_t size, TextureImage& texture, std::string& error);
bool ReadAceTexture(const uint8_t* data, size_t size, TextureImage& texture, std::string& error);

// Per-level mip files: files[n] holds the bytes of level n's file (each an
// FS70 BMP texture of one level, or a plain BMP). Missing files end the
// chain; `declaredLevels` is the chain down to 1 x 1 from level 0's sides.
bool ReadMipFileTexture(const std::vector<std::vector<uint8_t>>& files, TextureImage& texture,
                        std::string& error);

}  // namespace quarn

#endif
