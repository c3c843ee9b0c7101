#include "picture_source.h"

#include "texture_source.h"

namespace quarn::cli {

bool ReadAnyPicture(const std::string& path, Picture& picture, std::string& error, uint32_t level) {
  if (!CheckReadable(path, error)) return false;
  if (IsTextureFile(path)) {
    TextureImage texture;
    return ReadTextureFile(path, texture, error) && TextureLevelPicture(texture, 0, level, picture, error);
  }
  if (level != 0) {
    error = "an image file has level 0 only";
    return false;
  }
  return ReadPictureFile(path, picture, error);
}

}  // namespace quarn::cli
