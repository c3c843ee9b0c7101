// A contact sheet: every level of every face of some textures in one picture,
// for a person who would rather look than read.
#ifndef QUARN_CLI_CONTACT_SHEET_H
#define QUARN_CLI_CONTACT_SHEET_H

#include <vector>

#include "image_file.h"
#include "quarn/codec.hpp"

namespace quarn::cli {

// One row per face of each texture, in order: the levels side by side from
// the largest, each labelled below with its sides ("64x32"), each shown over
// a grey checkerboard so that alpha can be seen. Opaque; top row first.
Picture BuildContactSheet(const std::vector<const TextureImage*>& textures);

}  // namespace quarn::cli

#endif
