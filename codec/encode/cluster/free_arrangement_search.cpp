#include "codec/encode/cluster/free_arrangement_search.h"

#include <limits>

#include "codec/core/simd_level.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define QUARN_CLUSTER_SSE2 1
#include <emmintrin.h>
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define QUARN_CLUSTER_AVX 1
#include <immintrin.h>
#endif

namespace quarn {
namespace {

// The best score so far as a fraction: |S|^2 of the best (the numerator
// kept without its sign: Vb * -x <= -xb * V is exactly Vb * x >= xb * V)
// and its V.
struct FreeLineBest {
  double explained = 0.0;
  double variance = 0.0;

  bool Beaten(double candidateExplained, double candidateVariance) const {
    return variance * candidateExplained >= explained * candidateVariance;
  }

  bool Offer(double candidateExplained, double candidateVariance) {
    if (Beaten(candidateExplained, candidateVariance)) {
      explained = candidateExplained;
      variance = candidateVariance;
      return true;
    }
    return false;
  }
};

// The one-at-a-time walk's scorer.
struct FreeLineScorer {
  FreeLineBest best;
  bool Offer(const LevelSums& sums, int32_t /*highest*/) { return best.Offer(SquaredLength(sums.s), sums.v); }
};

Arrangement FindOneAtATime(const OrderedColours& ordered, int32_t maxLevel) {
  FreeLineScorer scorer;
  return FindBestArrangement(ordered, maxLevel, scorer);
}

constexpr int32_t kMaxLanes = 4;
// The B sums are kept per quantity with room below B = 0, so that a group's
// lanes load from consecutive places whatever its lowest B.
constexpr int32_t kPad = kMaxLanes - 1;

// The sums of every B for the current A, one array per quantity, indexed by
// B + kPad; `key` is B from A up and +infinity below A (A only falls).
struct BoundarySums {
  double v[17 + kPad];
  double w[17 + kPad];
  double s[3][17 + kPad];
  double key[17 + kPad];
};

// Lane i of a group holds boundary B = firstLane + i. From the sums of its
// B, the kernel raises the elements d = U - 1 down to lowestD to level 3 one
// by one, exactly as the one-at-a-time walk does, and stores |S|^2 and V of
// every lane at [d][lane]. Lanes whose B lies above d (or that have no B of
// their own) hold values nobody reads.
//
// The kernel also tells whether any arrangement of the group (the lanes'
// own B arrangements and every scored d >= B) would replace the best as it
// stood before the group. When none would, none replaces it in the in-order
// visit either (the best never moves), so the visit passes over the group.
struct LaneScores {
  double explained[16][kMaxLanes];
  double variance[16][kMaxLanes];
};

struct LaneGroup {
  int32_t firstLane = 0;
  int32_t lowestD = 0;
  double bestExplained = 0.0;
  double bestVariance = 0.0;
};

#if QUARN_CLUSTER_SSE2
bool ScoreLanesSse2(const OrderedColours& ordered, const BoundarySums& sums, const LaneGroup& group,
                    LaneScores& scores) {
  const int32_t at = group.firstLane + kPad;
  __m128d v = _mm_loadu_pd(&sums.v[at]);
  __m128d w = _mm_loadu_pd(&sums.w[at]);
  __m128d s0 = _mm_loadu_pd(&sums.s[0][at]);
  __m128d s1 = _mm_loadu_pd(&sums.s[1][at]);
  __m128d s2 = _mm_loadu_pd(&sums.s[2][at]);
  const __m128d laneB = _mm_loadu_pd(&sums.key[at]);
  const __m128d five = _mm_set1_pd(5.0);
  const __m128d two = _mm_set1_pd(2.0);
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d bestExplained = _mm_set1_pd(group.bestExplained);
  const __m128d bestVariance = _mm_set1_pd(group.bestVariance);
  __m128d dLane = _mm_set1_pd(static_cast<double>(ordered.count - 1));
  __m128d explained = _mm_add_pd(_mm_add_pd(_mm_mul_pd(s0, s0), _mm_mul_pd(s1, s1)), _mm_mul_pd(s2, s2));
  __m128d anyBetter = _mm_and_pd(_mm_cmpge_pd(_mm_mul_pd(bestVariance, explained), _mm_mul_pd(bestExplained, v)),
                                 _mm_cmple_pd(laneB, dLane));
  for (int32_t d = ordered.count - 1; d >= group.lowestD; --d) {
    const __m128d g = _mm_set1_pd(ordered.g[d]);
    v = _mm_add_pd(v, _mm_mul_pd(_mm_sub_pd(_mm_sub_pd(five, _mm_mul_pd(two, w)), g), g));
    w = _mm_add_pd(w, g);
    s0 = _mm_add_pd(s0, _mm_set1_pd(ordered.y[d][0]));
    s1 = _mm_add_pd(s1, _mm_set1_pd(ordered.y[d][1]));
    s2 = _mm_add_pd(s2, _mm_set1_pd(ordered.y[d][2]));
    explained = _mm_add_pd(_mm_add_pd(_mm_mul_pd(s0, s0), _mm_mul_pd(s1, s1)), _mm_mul_pd(s2, s2));
    _mm_storeu_pd(scores.explained[d], explained);
    _mm_storeu_pd(scores.variance[d], v);
    const __m128d better = _mm_cmpge_pd(_mm_mul_pd(bestVariance, explained), _mm_mul_pd(bestExplained, v));
    anyBetter = _mm_or_pd(anyBetter, _mm_and_pd(better, _mm_cmple_pd(laneB, dLane)));
    dLane = _mm_sub_pd(dLane, one);
  }
  return _mm_movemask_pd(anyBetter) != 0;
}
#endif

#if QUARN_CLUSTER_AVX
__attribute__((target("avx"))) bool ScoreLanesAvx(const OrderedColours& ordered, const BoundarySums& sums,
                                                  const LaneGroup& group, LaneScores& scores) {
  const int32_t at = group.firstLane + kPad;
  __m256d v = _mm256_loadu_pd(&sums.v[at]);
  __m256d w = _mm256_loadu_pd(&sums.w[at]);
  __m256d s0 = _mm256_loadu_pd(&sums.s[0][at]);
  __m256d s1 = _mm256_loadu_pd(&sums.s[1][at]);
  __m256d s2 = _mm256_loadu_pd(&sums.s[2][at]);
  const __m256d laneB = _mm256_loadu_pd(&sums.key[at]);
  const __m256d five = _mm256_set1_pd(5.0);
  const __m256d two = _mm256_set1_pd(2.0);
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d bestExplained = _mm256_set1_pd(group.bestExplained);
  const __m256d bestVariance = _mm256_set1_pd(group.bestVariance);
  __m256d dLane = _mm256_set1_pd(static_cast<double>(ordered.count - 1));
  __m256d explained =
      _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(s0, s0), _mm256_mul_pd(s1, s1)), _mm256_mul_pd(s2, s2));
  __m256d anyBetter = _mm256_and_pd(
      _mm256_cmp_pd(_mm256_mul_pd(bestVariance, explained), _mm256_mul_pd(bestExplained, v), _CMP_GE_OQ),
      _mm256_cmp_pd(laneB, dLane, _CMP_LE_OQ));
  for (int32_t d = ordered.count - 1; d >= group.lowestD; --d) {
    const __m256d g = _mm256_set1_pd(ordered.g[d]);
    v = _mm256_add_pd(v, _mm256_mul_pd(_mm256_sub_pd(_mm256_sub_pd(five, _mm256_mul_pd(two, w)), g), g));
    w = _mm256_add_pd(w, g);
    s0 = _mm256_add_pd(s0, _mm256_set1_pd(ordered.y[d][0]));
    s1 = _mm256_add_pd(s1, _mm256_set1_pd(ordered.y[d][1]));
    s2 = _mm256_add_pd(s2, _mm256_set1_pd(ordered.y[d][2]));
    explained = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(s0, s0), _mm256_mul_pd(s1, s1)), _mm256_mul_pd(s2, s2));
    _mm256_storeu_pd(scores.explained[d], explained);
    _mm256_storeu_pd(scores.variance[d], v);
    const __m256d better =
        _mm256_cmp_pd(_mm256_mul_pd(bestVariance, explained), _mm256_mul_pd(bestExplained, v), _CMP_GE_OQ);
    anyBetter = _mm256_or_pd(anyBetter, _mm256_and_pd(better, _mm256_cmp_pd(laneB, dLane, _CMP_LE_OQ)));
    dLane = _mm256_sub_pd(dLane, one);
  }
  return _mm256_movemask_pd(anyBetter) != 0;
}
#endif

using ScoreLanes = bool (*)(const OrderedColours&, const BoundarySums&, const LaneGroup&, LaneScores&);

// Four levels, lanes over B: for each A, the B sums one after another (a
// short chain), the level-3 chains of `lanes` B values at a time, and the
// in-order comparison of what a group scored unless nothing in it beats the
// best that stood before it.
Arrangement FindWithLanes(const OrderedColours& ordered, ScoreLanes scoreLanes, int32_t lanes) {
  const int32_t u = ordered.count;
  Arrangement best{u, u, u};
  FreeLineBest bestScore;
  LevelSums sumsA;
  BoundarySums sums;
  for (int32_t i = 0; i < 17 + kPad; ++i) {
    sums.v[i] = sums.w[i] = sums.s[0][i] = sums.s[1][i] = sums.s[2][i] = 0.0;
    sums.key[i] = std::numeric_limits<double>::infinity();
  }
  LaneScores scores;
  for (int32_t a = u; a >= 1; --a) {
    if (a < u) RaiseLevel(sumsA, 1.0, ordered.g[a], ordered.y[a]);
    // B = U has no level-3 element.
    if (bestScore.Offer(SquaredLength(sumsA.s), sumsA.v)) best = Arrangement{a, u, u};
    LevelSums sumsB = sumsA;
    for (int32_t b = u - 1; b >= a; --b) {
      RaiseLevel(sumsB, 3.0, ordered.g[b], ordered.y[b]);
      sums.v[b + kPad] = sumsB.v;
      sums.w[b + kPad] = sumsB.w;
      for (int32_t ch = 0; ch < 3; ++ch) sums.s[ch][b + kPad] = sumsB.s[ch];
      sums.key[b + kPad] = static_cast<double>(b);
    }
    for (int32_t firstB = u - 1; firstB >= a; firstB -= lanes) {
      const int32_t lastB = firstB - lanes + 1 < a ? a : firstB - lanes + 1;
      LaneGroup group;
      group.firstLane = firstB - lanes + 1;
      group.lowestD = lastB;
      group.bestExplained = bestScore.explained;
      group.bestVariance = bestScore.variance;
      if (!scoreLanes(ordered, sums, group, scores)) continue;
      for (int32_t b = firstB; b >= lastB; --b) {
        const int32_t lane = b - group.firstLane;
        const double sb[3] = {sums.s[0][b + kPad], sums.s[1][b + kPad], sums.s[2][b + kPad]};
        if (bestScore.Offer(SquaredLength(sb), sums.v[b + kPad])) best = Arrangement{a, b, u};
        for (int32_t d = u - 1; d >= b; --d) {
          if (bestScore.Offer(scores.explained[d][lane], scores.variance[d][lane])) best = Arrangement{a, b, d};
        }
      }
    }
  }
  return best;
}

}  // namespace

Arrangement FindBestFreeArrangement(const OrderedColours& ordered, int32_t maxLevel) {
  if (maxLevel < 3) return FindOneAtATime(ordered, maxLevel);
  switch (ActiveSimdLevel()) {
#if QUARN_CLUSTER_AVX
    case SimdLevel::Avx:
      return FindWithLanes(ordered, ScoreLanesAvx, 4);
#endif
#if QUARN_CLUSTER_SSE2
    case SimdLevel::Sse2:
      return FindWithLanes(ordered, ScoreLanesSse2, 2);
#endif
    default:
      return FindOneAtATime(ordered, maxLevel);
  }
}

}  // namespace quarn
