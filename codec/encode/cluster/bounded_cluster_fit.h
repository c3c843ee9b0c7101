// The cluster fit with its end points held inside the colour cube.
#ifndef QUARN_CODEC_ENCODE_CLUSTER_BOUNDED_CLUSTER_FIT_H
#define QUARN_CODEC_ENCODE_CLUSTER_BOUNDED_CLUSTER_FIT_H

#include <cstdint>

#include "codec/encode/cluster/cluster_arrangements.h"

namespace quarn {

// The free fit's search with the end points held inside the box
// [lower, upper] of the colour set.
ClusterFitResult BoundedClusterFit(const ColourSet& set, const ColourOrder& order, int32_t maxLevel);

}  // namespace quarn

#endif
