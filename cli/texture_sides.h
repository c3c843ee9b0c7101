// Whether a format and a container can hold an image of given sides, with a
// message that says which sides work and which option gets there.
#ifndef QUARN_CLI_TEXTURE_SIDES_H
#define QUARN_CLI_TEXTURE_SIDES_H

#include <cstdint>
#include <string>

#include "format_names.h"

namespace quarn::cli {

// The DXT formats need power-of-two sides; the ACE container holds square
// textures of the widths its level tables describe (64, 128, 256, 512).
// `resized` tells whether the sides came from --resize, --pow2 or
// --max-size, for the wording. False with `error` set otherwise.
bool CheckTextureSides(int32_t format, Container container, int32_t width, int32_t height, bool resized,
                       std::string& error);

}  // namespace quarn::cli

#endif
