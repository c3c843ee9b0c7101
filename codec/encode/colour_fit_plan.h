// The colour fitter's preparation: which road a block takes into the
// quantiser, and from which end points.
#ifndef QUARN_CODEC_ENCODE_COLOUR_FIT_PLAN_H
#define QUARN_CODEC_ENCODE_COLOUR_FIT_PLAN_H

#include <cstdint>

#include "codec/encode/colour_block_fit.h"
#include "codec/encode/colour_set/colour_set.h"
#include "codec/encode/quantise/refine_endpoints.h"

namespace quarn {

// The uniform path, or a refinement from a start kind and two end points on
// the weighted scale.
struct ColourFitPlan {
  bool uniform = false;
  int32_t startKind = StartTwoColours;
  double start[2][3] = {};
};

// Sets `colours` to 4 when the block has an alpha block, tests for a uniform
// block, gathers the colour set (with each texel's distinct colour in
// `texelColour`) and runs the end-point search when it is needed: a block
// with exactly two distinct colours and no alpha block starts from those
// two colours.
ColourFitPlan PlanColourFit(ColourBlockFit& fit, ColourSet& set, int32_t texelColour[16]);

}  // namespace quarn

#endif
