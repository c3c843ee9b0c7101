// Quantising two continuous end points to 5:6:5 end points and indices.
#ifndef QUARN_CODEC_ENCODE_QUANTISE_QUANTISE_ENDPOINTS_H
#define QUARN_CODEC_ENCODE_QUANTISE_QUANTISE_ENDPOINTS_H

#include <cstdint>

#include "codec/encode/colour_set/colour_set.h"

namespace quarn {

// A quantised try: colour count (3 or 4), end points (red 0-31, green 0-63,
// blue 0-31), one index per distinct colour, and its error.
struct QuantisedEndpoints {
  int32_t mode = 4;
  int32_t end[2][3] = {};
  int32_t index[16] = {};
  double error = 0.0;
};

// Quantises `a` and `b` (weighted scale) for a palette of `colourCount`
// (3 or 4) entries: the neighbouring grid values of each end point, the best
// of the 64 channel combinations, the nearest entry per colour.
QuantisedEndpoints QuantiseEndpoints(int32_t colourCount, const DistinctColours& distinct, const double weight[3],
                                     const double a[3], const double b[3]);

}  // namespace quarn

#endif
