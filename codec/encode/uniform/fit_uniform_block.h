// Blocks whose texels are all nearly one colour.
#ifndef QUARN_CODEC_ENCODE_UNIFORM_FIT_UNIFORM_BLOCK_H
#define QUARN_CODEC_ENCODE_UNIFORM_FIT_UNIFORM_BLOCK_H

#include "codec/encode/colour_block_fit.h"

namespace quarn {

// Fits the block through the vector quantizer: writes `mode`, `end` and the
// first `count` entries of `index`.
void FitUniformBlock(ColourBlockFit& fit);

}  // namespace quarn

#endif
