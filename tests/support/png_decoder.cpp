/*
 * Decodes a PNG with stb_image, forced to four channels, and swaps red and blue so the caller gets
 * blue-green-red-alpha bytes.
 */
#include "support/png_decoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace quarn::test {

bool DecodePngFile(const std::string& path, int32_t& width, int32_t& height, std::vector<uint8_t>& bgra) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // Requesting 4 channels makes stb_image return RGBA whatever the file holds; `channels` receives
  // the file's own count and is not used.
  stbi_uc* rgba = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!rgba) return false;
  width = w;
  height = h;
  const size_t texels = static_cast<size_t>(w) * static_cast<size_t>(h);
  bgra.resize(4 * texels);
  // Bytes 0 and 2 trade places; green and alpha stay where they are.
  for (size_t i = 0; i < texels; ++i) {
    bgra[4 * i] = rgba[4 * i + 2];
    bgra[4 * i + 1] = rgba[4 * i + 1];
    bgra[4 * i + 2] = rgba[4 * i];
    bgra[4 * i + 3] = rgba[4 * i + 3];
  }
  stbi_image_free(rgba);
  return true;
}

}  // namespace quarn::test
