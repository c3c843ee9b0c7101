// The directions along which the search orders a block's distinct colours.
#ifndef QUARN_CODEC_ENCODE_SEARCH_SEARCH_AXES_H
#define QUARN_CODEC_ENCODE_SEARCH_SEARCH_AXES_H

#include <cstdint>

#include "codec/encode/colour_set/colour_set.h"

namespace quarn {

// Dominant direction of `count` centred colours (unit length), by repeated
// squaring of their scatter matrix.
void PrincipalAxis(const double (*centred)[3], int32_t count, double axis[3]);

// Unit direction from the second to the first colour of the most distant
// pair of distinct colours (the first such pair in visiting order).
void FarthestPairAxis(const DistinctColours& distinct, double axis[3]);

}  // namespace quarn

#endif
