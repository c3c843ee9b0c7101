// The free cluster fit of an order of distinct colours.
#ifndef QUARN_CODEC_ENCODE_CLUSTER_CLUSTER_FIT_H
#define QUARN_CODEC_ENCODE_CLUSTER_CLUSTER_FIT_H

#include <cstdint>

#include "codec/encode/cluster/cluster_arrangements.h"

namespace quarn {

// Best split of `order` into contiguous groups at evenly spaced levels
// 0 .. maxLevel (2 or 3), end points unconstrained.
ClusterFitResult ClusterFit(const ColourSet& set, const ColourOrder& order, int32_t maxLevel);

}  // namespace quarn

#endif
