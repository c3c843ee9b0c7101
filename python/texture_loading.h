// Textures read from files or from bytes in memory, as the quarn tool reads
// them: DDS, FS70 BMP texture, plain BMP, ACE, and per-level mip files given
// the first file's name.
#ifndef QUARN_PYTHON_TEXTURE_LOADING_H
#define QUARN_PYTHON_TEXTURE_LOADING_H

#include <cstdint>
#include <string>

#include "quarn/codec.hpp"

namespace quarn::python {

// Reads the texture in `path`; an FS70 texture named as the first of a mip
// set ("NAME_0.bmp", "PREFIX0.bmp") brings the next levels' files that
// exist. False with `error` set, prefixed with the file's name.
bool LoadTextureFile(const std::string& path, TextureImage& texture, std::string& error);

// Turns every level into red, green, blue, alpha bytes, top row first.
void ToRgbaTopRowFirst(TextureImage& texture);

}  // namespace quarn::python

#endif
