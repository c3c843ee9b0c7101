// The search over orders of the distinct colours. Each candidate fits an
// order, re-orders the colours along the fitted line and fits again until an
// order comes back (or its budget runs out): candidate 0 starts from the
// principal axis, candidate 1 from the most distant pair of colours. When the
// better fit leaves the colour cube, a bounded phase refits it inside.
#include "codec/encode/search/endpoint_search.h"

#include "codec/encode/cluster/bounded_cluster_fit.h"
#include "codec/encode/cluster/cluster_fit.h"
#include "codec/encode/search/colour_order.h"
#include "codec/encode/search/order_ring.h"
#include "codec/encode/search/search_axes.h"

namespace quarn {
namespace {

constexpr int32_t kCandidateBudget = 16;
constexpr int32_t kBoundedBudget = 8;

bool OutsideBox(const ClusterFitResult& fit, const ColourSet& set) {
  for (const auto& end : fit.end) {
    for (int32_t ch = 0; ch < 3; ++ch) {
      if (end[ch] < set.lower[ch] || end[ch] > set.upper[ch]) return true;
    }
  }
  return false;
}

void CopyAxis(const double from[3], double to[3]) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// Fits each candidate's orders until one repeats or its budget runs out;
// the ring's position carries over from candidate 0 to candidate 1.
void RunCandidates(const ColourSet& set, int32_t maxLevel, double axis[3], OrderRing& ring,
                   ClusterFitResult candidate[2], bool fitted[2], ColourOrder saved[2], SearchOutcome& outcome) {
  for (int32_t k = 0; k < 2; ++k) {
    int32_t budget = kCandidateBudget;
    bool firstPass = true;
    for (;;) {
      candidate[k].kind = maxLevel;
      if (k == 1 && firstPass) {
        FarthestPairAxis(set.distinct, axis);
      } else {
        candidate[k] = ClusterFit(set, ring.Current(), maxLevel);
        CopyAxis(candidate[k].axis, axis);
        fitted[k] = true;
        ++outcome.fits[k];
      }
      firstPass = false;
      const bool repeats = ring.Advance(axis, set.distinct, budget);
      const bool exhausted = budget == 0;
      --budget;
      if (exhausted || repeats) break;
    }
    saved[k] = ring.Current();
  }
}

// Refits the chosen candidate inside the box, from its saved order.
void RunBoundedPhase(const ColourSet& set, int32_t maxLevel, const ColourOrder& start, double axis[3],
                     OrderRing& ring, SearchOutcome& outcome) {
  ring.Restart(start);
  int32_t budget = kBoundedBudget;
  for (;;) {
    outcome.fit = BoundedClusterFit(set, ring.Current(), maxLevel);
    ++outcome.boundedFits;
    CopyAxis(outcome.fit.axis, axis);
    const bool repeats = ring.Advance(axis, set.distinct, budget);
    const bool exhausted = budget == 0;
    --budget;
    if (exhausted || repeats) break;
  }
}

}  // namespace

int32_t ChooseCandidate(const ClusterFitResult candidate[2], const bool fitted[2]) {
  return fitted[1] && !(candidate[1].error > candidate[0].error) ? 1 : 0;
}

SearchOutcome SearchEndpoints(const ColourSet& set, const double (*centred)[3], int32_t texelCount,
                              int32_t colourCount) {
  SearchOutcome outcome;
  const int32_t maxLevel = colourCount - 1;
  double axis[3];
  PrincipalAxis(centred, texelCount, axis);
  OrderRing ring;
  ring.Restart(OrderByProjection(axis, set.distinct, 0));

  ClusterFitResult candidate[2];
  bool fitted[2] = {false, false};
  ColourOrder saved[2];
  RunCandidates(set, maxLevel, axis, ring, candidate, fitted, saved, outcome);

  outcome.chosen = ChooseCandidate(candidate, fitted);
  outcome.fit = candidate[outcome.chosen];
  if (OutsideBox(outcome.fit, set)) RunBoundedPhase(set, maxLevel, saved[outcome.chosen], axis, ring, outcome);
  return outcome;
}

}  // namespace quarn
