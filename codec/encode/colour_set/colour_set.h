// A block's colours as the colour fit sees them: weighted by the channel
// weights, centred on their mean, and merged into distinct colours.
#ifndef QUARN_CODEC_ENCODE_COLOUR_SET_COLOUR_SET_H
#define QUARN_CODEC_ENCODE_COLOUR_SET_COLOUR_SET_H

#include <cstdint>

#include "codec/encode/colour_block_fit.h"

namespace quarn {

// The distinct colours of a block on the weighted scale (each channel 0 to
// its weight), in order of first appearance, with their fractions of the
// block (summing to 1).
struct DistinctColours {
  int32_t count = 0;  // U, 1 to 16
  double colour[16][3] = {};
  double fraction[16] = {};
};

// The block's distinct colours with what the cluster fits need besides the
// quantiser's inputs. "Centred" means minus the block's mean colour.
struct ColourSet {
  DistinctColours distinct;    // U colours v_j in order of first appearance, fractions f_j
  double weight[3] = {};       // effective channel weights (negative ones as 0)
  double centred[16][3] = {};  // P_j: sum of the centred texels of colour j, times 1/N
  double lower[3] = {};        // the range a centred colour can take: -mean ...
  double upper[3] = {};        // ... to weight - mean
};

// A permutation of the U distinct colours.
struct ColourOrder {
  int32_t count = 0;
  int32_t item[16] = {};
};

// The fit's texels on the weighted scale, centred on their mean, and which
// distinct colour each texel is.
struct WeightedTexels {
  int32_t count = 0;
  double mean[3] = {};
  double centred[16][3] = {};
  int32_t colourOf[16] = {};
};

// The fit's weights with negative ones replaced by 0.
void EffectiveWeights(const ColourBlockFit& fit, double weight[3]);

// True when every channel of every texel lies within 2^-11 of texel 0's
// (compared unweighted): the block goes to the uniform fitter.
bool IsNearlyUniform(const ColourBlockFit& fit);

// Weighs and centres the fit's texels with `set.weight` (already set) and
// merges exactly equal weighted colours; fills the rest of `set` and
// `texels`.
void GatherColourSet(const ColourBlockFit& fit, ColourSet& set, WeightedTexels& texels);

}  // namespace quarn

#endif
