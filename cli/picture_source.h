// Reading any picture the tool can compare, decode or compress: an image file
// (PNG, JPEG, TGA, BMP) or one level of a texture (DDS, FS70 BMP texture,
// ACE, per-level mip files), decoded.
#ifndef QUARN_CLI_PICTURE_SOURCE_H
#define QUARN_CLI_PICTURE_SOURCE_H

#include <cstdint>
#include <string>

#include "declared_size.h"
#include "image_file.h"

namespace quarn::cli {

// Level `level` (0 is the largest) of face 0 of a texture, or an image file
// when `path` holds no texture (images have level 0 only). Top row first.
// Files that declare more than `maxPixels` pixels, or more than their bytes
// can hold, are refused before they are decoded.
bool ReadAnyPicture(const std::string& path, Picture& picture, std::string& error, uint32_t level = 0,
                    uint64_t maxPixels = kDefaultMaxPixels);

}  // namespace quarn::cli

#endif
