// The search over orders of a block's distinct colours for the continuous
// end points that the refinement starts from.
#ifndef QUARN_CODEC_ENCODE_SEARCH_ENDPOINT_SEARCH_H
#define QUARN_CODEC_ENCODE_SEARCH_ENDPOINT_SEARCH_H

#include <cstdint>

#include "codec/encode/cluster/cluster_arrangements.h"
#include "codec/encode/colour_set/colour_set.h"

namespace quarn {

// What the search found: the chosen fit (its kind and end points are what
// the refinement starts from), which candidate it came from, and how many
// fits each stage made.
struct SearchOutcome {
  ClusterFitResult fit;
  int32_t chosen = 0;
  int32_t fits[2] = {0, 0};
  int32_t boundedFits = 0;
};

// Candidate 1 is chosen when it has fitted and its error is not greater than
// candidate 0's; ties go to candidate 1.
int32_t ChooseCandidate(const ClusterFitResult candidate[2], const bool fitted[2]);

// The principal-axis candidate, the farthest-pair candidate, and the bounded
// phase when the chosen fit leaves the box. `centred` are the block's
// `texelCount` centred texels; `colourCount` (3 or 4) is what the block may
// use.
SearchOutcome SearchEndpoints(const ColourSet& set, const double (*centred)[3], int32_t texelCount,
                              int32_t colourCount);

}  // namespace quarn

#endif
