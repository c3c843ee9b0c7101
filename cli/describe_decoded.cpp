// What only decoding tells: the levels a texture really holds, its alpha and
// how its sides halve; the sides and alpha of PNG and JPEG images.
#include "file_info.h"
#include "image_file.h"
#include "texture_source.h"

namespace quarn::cli {

// Decodes the whole picture rather than a header. The format follows whether the file has an alpha
// channel, while `hasAlpha` follows the actual pixels.
bool DescribeDecodedImage(const std::string& path, const std::string& kind, FileInfo& info, std::string& error) {
  Picture picture;
  if (!ReadPictureFile(path, picture, error)) return false;
  info.kind = kind;
  info.format = picture.hasAlpha ? "8-bit RGBA" : "8-bit RGB";
  info.width = picture.width;
  info.height = picture.height;
  info.rowOrder = "top row first";
  info.hasAlpha = false;
  // Starts at index 3, the alpha byte of the first BGRA pixel, and stops at the first pixel below
  // 255. So a fully opaque RGBA PNG reports "8-bit RGBA" with no alpha.
  for (size_t i = 3; i < picture.bgra.size() && !info.hasAlpha; i += 4) info.hasAlpha = picture.bgra[i] != 255;
  return true;
}

// Decoding failure only adds a warning, so the header facts already in `info` stay and
// DescribeFile still succeeds.
void AddDecodedTexture(const std::string& path, FileInfo& info) {
  TextureImage texture;
  std::string error;
  if (!ReadTextureFile(path, texture, error)) {
    info.warnings.push_back("cannot be decoded: " + error);
    return;
  }
  const TextureLevel& top = texture.faces[0][0];
  // Header values win; the decoded ones fill only what the header left empty or zero, as with a
  // compressed ACE whose header sets neither.
  if (info.format.empty()) info.format = texture.format.name;
  if (info.width == 0) {
    info.width = top.width;
    info.height = top.height;
  }
  info.storedFormat = std::string(texture.format.name) + (texture.srgb ? " (sRGB)" : "");
  info.storedLevels = int32_t(texture.storedLevels);
  info.declaredLevels = int32_t(texture.declaredLevels);
  info.faces = int32_t(texture.faces.size());
  info.depth = texture.volume ? int32_t(top.depth) : 0;
  info.hasAlpha = texture.hasAlpha;
  // Halving is reported only for a chain of more than one level, declared or stored.
  if (texture.declaredLevels > 1 || texture.faces[0].size() > 1) info.halving = HalvingName(texture.halving);
  info.warnings.insert(info.warnings.end(), texture.warnings.begin(), texture.warnings.end());
  // Header-reckoned levels are replaced by the first face's decoded levels. Multiplying by depth
  // makes a volume level count all its slices.
  info.levels.clear();
  for (const TextureLevel& level : texture.faces[0]) {
    info.levels.push_back({int32_t(level.width), int32_t(level.height),
                           StoredLevelBytes(texture.format, level.width, level.height) * level.depth});
  }
  if (texture.container == TextureContainer::MipFiles) info.kind = "per-level mip files";
}

}  // namespace quarn::cli
