// The search over arrangements of the free cluster fit, with the lanes of the
// processor's vector registers.
#ifndef QUARN_CODEC_ENCODE_CLUSTER_FREE_ARRANGEMENT_SEARCH_H
#define QUARN_CODEC_ENCODE_CLUSTER_FREE_ARRANGEMENT_SEARCH_H

#include <cstdint>

#include "codec/encode/cluster/cluster_arrangements.h"

namespace quarn {

// The arrangement with the best score -|S|^2 / V, compared as fractions by
// cross-multiplication in FindBestArrangement's visiting order (the later of
// equal scores wins). With four levels the sums of the arrangements that
// share A and differ in B are worked out side by side, one B per lane, each
// lane adding the same terms in the same order as the one-at-a-time walk;
// the comparison then visits them in order. Every SimdLevel gives the same
// arrangement.
Arrangement FindBestFreeArrangement(const OrderedColours& ordered, int32_t maxLevel);

}  // namespace quarn

#endif
