/*
 * Picks a reader from a file's first bytes (a "DDS " tag, the ACE tag or a BMP's "BM") and hands
 * the whole buffer to it.
 */
#include "codec/container/texture_reader.h"

#include <cstring>

namespace quarn {

// Each tag is compared only when the buffer holds enough bytes for it, so a short buffer falls
// through to false without reading past its end. On false, `container` is left unchanged.
bool SniffTextureContainer(const uint8_t* data, size_t size, TextureContainer& container) {
  if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) {
    container = TextureContainer::Dds;
  } else if (size >= 7 && std::memcmp(data, "SIMISA@", 7) == 0) {
    container = TextureContainer::Ace;
  } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    container = TextureContainer::Fs70Bmp;  // or a plain BMP: the reader tells them apart
  } else {
    return false;
  }
  return true;
}

bool ReadTexture(const uint8_t* data, size_t size, TextureImage& texture, std::string& error) {
  TextureContainer container;
  if (!SniffTextureContainer(data, size, container)) {
    texture = TextureImage();
    error = "not a texture file (DDS, BMP or ACE)";
    return false;
  }
  switch (container) {
    case TextureContainer::Dds:
      return ReadDdsTexture(data, size, texture, error);
    case TextureContainer::Ace:
      return ReadAceTexture(data, size, texture, error);
    // Fs70Bmp lands here, and ReadBmpTexture tells an FS70 texture from a plain BMP.
    default:
      return ReadBmpTexture(data, size, texture, error);
  }
}

}  // namespace quarn
