#include "picture_source.h"

#include "texture_source.h"

namespace quarn::cli {

namespace {

bool ReadEitherKind(const std::string& path, Picture& picture, std::string& error, uint32_t level,
                    uint64_t maxPixels) {
  if (IsTextureFile(path)) {
    TextureImage texture;
    return ReadTextureFile(path, texture, error) && TextureLevelPicture(texture, 0, level, picture, error);
  }
  if (level != 0) {
    error = "an image file has level 0 only";
    return false;
  }
  return ReadPictureFile(path, picture, error, maxPixels);
}

}  // namespace

bool ReadAnyPicture(const std::string& path, Picture& picture, std::string& error, uint32_t level,
                    uint64_t maxPixels) {
  if (!CheckReadable(path, error) || !CheckDeclaredSize(path, maxPixels, error) ||
      !ReadEitherKind(path, picture, error, level, maxPixels) || !CheckPixelCount(picture.width, picture.height, maxPixels, error))
    return false;
  // A picture without pixels has nothing to compare or convert; taken as it
  // stands it would even pass as identical to anything of its sides.
  if (picture.width < 1 || picture.height < 1) {
    error = "holds no pixels (" + std::to_string(picture.width) + "x" + std::to_string(picture.height) + ")";
    return false;
  }
  return true;
}

}  // namespace quarn::cli
