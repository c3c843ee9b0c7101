// DDS files: the 124-byte header after the magic, optionally the 20-byte
// extended header (four-character code "DX10"), then every level of every
// face (or, in a volume, every slice of each level).
#include <algorithm>
#include <cstdio>
#include <string>

#include "codec/container/dds_header.h"
#include "codec/container/dds_stored_formats.h"
#include "codec/container/level_chain.h"
#include "codec/container/texture_reader.h"
#include "codec/core/little_endian.h"

namespace quarn {
namespace {

// Bits of the header's caps2 field: the cube-map bit, the six per-face bits (counted below), and
// the volume bit.
constexpr uint32_t kDdsCaps2CubeMap = 0x200;
constexpr uint32_t kDdsCaps2CubeFaces = 0xFC00;
constexpr uint32_t kDdsCaps2Volume = 0x200000;
// The extended header follows the 128 bytes of magic and header. The fields read from it sit at
// offsets 0, 4, 8 and 12.
constexpr size_t kExtendedHeaderSize = 20;
constexpr uint32_t kExtendedCubeFlag = 0x4;
constexpr uint32_t kDimensionTexture3D = 4;
// Ceiling on the face count an extended header may give (array size, times 6 for cubes), checked
// before anything is allocated.
constexpr uint32_t kMaxArrayFaces = 6 * 2048;

// Reads the 32-bit little-endian field at `offset` within the header that starts after the magic.
uint32_t Field(const uint8_t* header, uint32_t offset) { return LoadLE32(header + offset); }

// Formats a value as uppercase hex for error messages; 16 bytes hold "0x", eight digits and the
// terminator.
std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", v);
  return text;
}

}  // namespace

// Checks the headers, works out the format, faces, depth and level count, then passes the bytes
// after the headers to the shared chain chooser and decoder. `texture` is reset first, so a failed
// call keeps nothing from an earlier one, and every false return sets `error`.
bool ReadDdsTexture(const uint8_t* data, size_t size, TextureImage& texture, std::string& error) {
  texture = TextureImage();
  texture.container = TextureContainer::Dds;
  if (size < 4 || LoadLE32(data) != kDdsMagic) {
    error = "not a DDS file (it does not start with \"DDS \")";
    return false;
  }
  if (size < kDdsDataOffset) {
    error = "the DDS header is cut off (" + std::to_string(size) + " of 128 bytes)";
    return false;
  }
  const uint8_t* header = data + 4;
  const uint32_t flags = Field(header, DdsFlags);
  const uint32_t width = Field(header, DdsWidth);
  const uint32_t height = Field(header, DdsHeight);
  const uint32_t pfFlags = Field(header, DdsPfFlags);
  const uint32_t fourCC = Field(header, DdsFourCC);
  const uint32_t caps2 = Field(header, DdsCaps2);
  if (!CheckSides(width, height, error)) return false;

  size_t offset = kDdsDataOffset;
  uint32_t faces = 1;
  uint32_t depth = 1;
  // Either the caps2 volume bit or the header's depth flag marks a volume; an extended header,
  // when present, replaces both this and `cube`.
  bool volume = (caps2 & kDdsCaps2Volume) != 0 || (flags & kDdsFlagDepth) != 0;
  bool cube = (caps2 & kDdsCaps2CubeMap) != 0;
  if ((pfFlags & kDdsPfFourCC) && fourCC == FourCC('D', 'X', '1', '0')) {
    if (size < kDdsDataOffset + kExtendedHeaderSize) {
      error = "the extended DDS header is cut off";
      return false;
    }
    const uint8_t* extended = data + kDdsDataOffset;
    const uint32_t formatNumber = LoadLE32(extended);
    const uint32_t dimension = LoadLE32(extended + 4);
    const uint32_t miscFlags = LoadLE32(extended + 8);
    const uint32_t arraySize = LoadLE32(extended + 12);
    if (!DdsExtendedFormat(formatNumber, texture.format, texture.srgb)) {
      error = "unsupported format number " + std::to_string(formatNumber) + " in the extended DDS header";
      return false;
    }
    if (arraySize == 0) {
      error = "the extended DDS header gives an array size of 0";
      return false;
    }
    volume = dimension == kDimensionTexture3D;
    cube = !volume && (miscFlags & kExtendedCubeFlag) != 0;
    // Computed in 64 bits so that an array size near 2^32 times 6 cannot wrap before the ceiling
    // check. For example, an array of 3 cubes gives 18 faces.
    const uint64_t allFaces = uint64_t{arraySize} * (cube ? 6 : 1);
    if (volume && arraySize != 1) {
      error = "arrays of volume textures are not supported";
      return false;
    }
    if (allFaces > kMaxArrayFaces) {
      error = "the extended DDS header gives " + std::to_string(allFaces) + " faces";
      return false;
    }
    faces = uint32_t(allFaces);
    offset += kExtendedHeaderSize;
  } else {
    const DdsPixelFormatFields fields = DdsPixelFormatFieldsOf(header);
    if (!DdsPixelFormatStoredFormat(fields, texture.format)) {
      if (pfFlags & kDdsPfFourCC) {
        char code[5] = {};
        for (int i = 0; i < 4; ++i) {
          const char c = char(fourCC >> (8 * i));
          code[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
        }
        error = std::string("unsupported four-character code \"") + code + "\"";
      } else {
        error = "unsupported pixel format (flags " + Hex(pfFlags) + ", " + std::to_string(fields.bitCount) +
                " bits, masks " + Hex(fields.redMask) + " " + Hex(fields.greenMask) + " " + Hex(fields.blueMask) +
                " " + Hex(fields.alphaMask) + ")";
      }
      return false;
    }
    // A legacy cube map counts the face bits set in caps2, and six are assumed when none is set. A
    // cube with three face bits gives 3 faces and is not flagged as a cube map below.
    if (cube) faces = CountSetBits(caps2 & kDdsCaps2CubeFaces) != 0 ? CountSetBits(caps2 & kDdsCaps2CubeFaces) : 6;
  }
  // A volume always has one face, and a depth of 0 in the header is read as 1.
  if (volume) {
    cube = false;
    faces = 1;
    depth = Field(header, DdsDepth);
    if (depth == 0) depth = 1;
    if (depth > kMaxTextureSide) {
      error = "the header gives a depth of " + std::to_string(depth);
      return false;
    }
  }
  // Only a complete six-face cube is reported as a cube map, and a volume of depth 1 is reported
  // as flat.
  texture.cubeMap = cube && faces == 6;
  texture.volume = volume && depth > 1;

  const uint32_t mipCount = Field(header, DdsMipCountField);
  const uint32_t longest = FullChainLength(width, height, depth, HalvingRule::Upward);
  // A mip count of 0 means one level. A count above what the sides allow is warned about and then
  // clamped: 16x16 allows 5 levels, so a declared 8 gives wanted = 5.
  texture.declaredLevels = mipCount == 0 ? 1 : mipCount;
  if (texture.declaredLevels > longest) {
    texture.warnings.push_back("the header declares " + std::to_string(mipCount) + " levels; the sides allow " +
                               std::to_string(longest));
  }
  const uint32_t wanted = std::min(texture.declaredLevels, longest);
  // size - offset cannot wrap, because both header-length checks passed above. The chooser picks
  // the level count and halving rule whose byte total fits what the file holds.
  const LevelChain chain = ChooseLevelChain(texture.format, width, height, depth, faces, wanted, size - offset);
  return DecodeLevelChain(data, size, offset, chain, texture, error);
}

}  // namespace quarn
