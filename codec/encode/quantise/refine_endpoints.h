// Refinement: the start end points and their reinterpretations, each
// quantised, the best one kept.
#ifndef QUARN_CODEC_ENCODE_QUANTISE_REFINE_ENDPOINTS_H
#define QUARN_CODEC_ENCODE_QUANTISE_REFINE_ENDPOINTS_H

#include <cstdint>

#include "codec/encode/colour_set/colour_set.h"
#include "codec/encode/quantise/quantise_endpoints.h"

namespace quarn {

// Start kinds of RefineEndpoints.
enum StartKind : int32_t {
  StartTwoColours = 2,   // a and b are two colours of the block (or ends of a two-group fit)
  StartThreeLevels = 3,  // ends of a three-level fit
  StartFourLevels = 4,   // ends of a four-level fit
};

// Tries `a`, `b` and their reinterpretations for the start kind, keeps the
// try with the smallest error (the earliest of equal ones). `colourCount`
// (3 or 4) is what the block may use.
QuantisedEndpoints RefineEndpoints(int32_t startKind, int32_t colourCount, const DistinctColours& distinct,
                                   const double weight[3], const double a[3], const double b[3]);

}  // namespace quarn

#endif
