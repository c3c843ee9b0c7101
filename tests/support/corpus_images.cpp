/*
 * Maps test-image names to PNG paths under a given folder and decodes them into
 * blue-green-red-alpha bytes. LoadCorpusImage then repacks those bytes, one MakePixel per texel,
 * into an RgbaImage.
 */
#include "support/corpus_images.h"

#include <cstdio>

#include "support/png_decoder.h"

namespace quarn::test {

const std::vector<std::string>& CorpusImageNames() {
  static const std::vector<std::string> names = {"astronaut_512", "gravel_512", "brick_512",
                                                 "coffee_256",    "logo_cutout_512", "chelsea_vignette_256"};
  return names;
}

std::string CorpusImagePath(const std::string& dir, const std::string& name) { return dir + "/" + name + ".png"; }

bool ReadCorpusPixels(const std::string& dir, const std::string& name, CorpusPixels& pixels, std::string& error) {
  const std::string path = CorpusImagePath(dir, name);
  if (!DecodePngFile(path, pixels.width, pixels.height, pixels.bgra)) {
    // The file is reopened only to tell a missing file from one that exists but does not decode.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    error = path + (file ? ": cannot be decoded as PNG" : ": missing test image");
    if (file) std::fclose(file);
    return false;
  }
  return true;
}

std::unique_ptr<RgbaImage> LoadCorpusImage(const std::string& dir, const std::string& name) {
  CorpusPixels decoded;
  std::string error;
  if (!ReadCorpusPixels(dir, name, decoded, error)) return nullptr;
  auto image = std::make_unique<RgbaImage>(decoded.width, decoded.height);
  const uint8_t* bytes = decoded.bgra.data();
  const size_t texels = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height);
  for (size_t i = 0; i < texels; ++i)
    image->pixels()[i] = MakePixel(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]);
  return image;
}

}  // namespace quarn::test
