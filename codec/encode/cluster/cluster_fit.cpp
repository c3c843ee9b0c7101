// The free cluster fit: for every split of an order into evenly spaced
// levels, the least-squares line through the colours at those levels
// explains |S|^2 / V of their spread; the split that explains most wins.
#include "codec/encode/cluster/cluster_fit.h"

#include "codec/encode/cluster/free_arrangement_search.h"

namespace quarn {

ClusterFitResult ClusterFit(const ColourSet& set, const ColourOrder& order, int32_t maxLevel) {
  const SettledArrangement settled = FitArrangements(set, order, maxLevel, FindBestFreeArrangement);

  const LevelSums& sums = settled.sums;
  ClusterFitResult result;
  result.kind = settled.kind;
  result.error = -SquaredLength(sums.s) / sums.v;
  const double top = settled.highest;
  for (int32_t ch = 0; ch < 3; ++ch) {
    result.end[0][ch] = -sums.w * sums.s[ch] / sums.v;
    result.end[1][ch] = (top - sums.w) * sums.s[ch] / sums.v;
    result.axis[ch] = sums.s[ch];
  }
  return result;
}

}  // namespace quarn
