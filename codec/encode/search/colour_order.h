// Ordering the distinct colours along an axis, and recognising an order seen
// before.
#ifndef QUARN_CODEC_ENCODE_SEARCH_COLOUR_ORDER_H
#define QUARN_CODEC_ENCODE_SEARCH_COLOUR_ORDER_H

#include <cstdint>

#include "codec/encode/colour_set/colour_set.h"

namespace quarn {

// The distinct colours by ascending projection on `axis`; among equal
// projections variant 0 takes the lowest index first, variant 1 the highest.
ColourOrder OrderByProjection(const double axis[3], const DistinctColours& distinct, int32_t tieVariant);

// True when the orders are equal, or one is the other reversed.
bool SameOrder(const ColourOrder& first, const ColourOrder& second);

}  // namespace quarn

#endif
