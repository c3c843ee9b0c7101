// Textures as the tool reads them: any container the codec reads (DDS, FS70
// BMP texture, ACE, per-level mip files given the first file), and one level
// of one face of it as a picture.
#ifndef QUARN_CLI_TEXTURE_SOURCE_H
#define QUARN_CLI_TEXTURE_SOURCE_H

#include <string>

#include "image_file.h"
#include "quarn/codec.hpp"

namespace quarn::cli {

// Whether the file is a texture the codec reads (DDS, ACE, or a BMP with the
// FS70 extension block), by its first bytes. Plain BMP files are images.
bool IsTextureFile(const std::string& path);

// The files of a per-level mip texture whose first file is `path`
// ("NAME_0.bmp" or "PREFIX0.bmp": the digits before ".bmp" are the level):
// `path` and each next level's file that exists. Just `path` for any other
// name.
std::vector<std::string> MipFileNames(const std::string& path);

// Reads the texture in `path` (with its further level files when it is an
// FS70 texture named as the first of a mip set), or a plain BMP as a texture
// of one level. False with `error` set when it cannot be read.
bool ReadTextureFile(const std::string& path, TextureImage& texture, std::string& error);

// Level `level` of face `face` as a picture, top row first (textures that
// store the bottom row first are turned over); the slices of a volume level
// one below the other. False with `error` set when there is no such level
// or face.
bool TextureLevelPicture(const TextureImage& texture, uint32_t face, uint32_t level, Picture& picture,
                         std::string& error);

// The name of a texture's container, "DDS texture", "FS70 BMP texture", ...
const char* ContainerName(TextureContainer container);
const char* HalvingName(HalvingRule rule);

}  // namespace quarn::cli

#endif
