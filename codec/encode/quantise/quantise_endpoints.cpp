// Quantises two continuous end points to 5:6:5: per channel the grid values
// next to each end point, the best of the 4 x 4 x 4 channel combinations, then
// the nearest palette entry for every distinct colour.
#include "codec/encode/quantise/quantise_endpoints.h"

#include <cmath>

#include "codec/core/simd_level.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define QUARN_QUANTISE_SSE2 1
#include <emmintrin.h>
#endif
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define QUARN_QUANTISE_AVX 1
#include <immintrin.h>
#endif

#include "codec/encode/quantise/grid_candidates.h"

// Fully unrolls the short fixed loops of the inner work (the compilers do
// not at the default optimisation level); other compilers ignore it.
#if defined(__clang__)
#define QUARN_UNROLL_4 _Pragma("unroll 4")
#elif defined(__GNUC__)
#define QUARN_UNROLL_4 _Pragma("GCC unroll 4")
#else
#define QUARN_UNROLL_4
#endif

namespace quarn {
namespace {

// Each choice's total: per colour four times the smallest entry cost, taken
// without branches (three colours: the midpoint cost is doubled to stay on
// the same scale), summed over the colours in order. Lane j is the blue
// combination j; lanes only add, subtract and clear sign bits, exactly as the
// scalar evaluation does.
#if QUARN_QUANTISE_SSE2
__m128d Abs(__m128d x) { return _mm_andnot_pd(_mm_set1_pd(-0.0), x); }

template <int32_t K>
__m128d FourTimesSmallest(const __m128d (&e)[K]) {
  const __m128d t = _mm_sub_pd(_mm_add_pd(e[0], e[1]), Abs(_mm_sub_pd(e[0], e[1])));
  if constexpr (K == 4) {
    const __m128d v = _mm_sub_pd(_mm_add_pd(e[2], e[3]), Abs(_mm_sub_pd(e[2], e[3])));
    return _mm_sub_pd(_mm_add_pd(t, v), Abs(_mm_sub_pd(t, v)));
  } else {
    const __m128d twice = _mm_add_pd(e[2], e[2]);
    return _mm_sub_pd(_mm_add_pd(t, twice), Abs(_mm_sub_pd(twice, t)));
  }
}

template <int32_t K>
void ChoiceTotalsSse2(const double (&cost)[3][4][16][4], const double (&blueCost)[16][4][4], int32_t u,
                      double total[64]) {
  for (int32_t rg = 0; rg < 16; ++rg) {
    const double(&red)[16][4] = cost[0][rg & 3];
    const double(&green)[16][4] = cost[1][rg >> 2];
    __m128d sumLow = _mm_setzero_pd();   // blue combinations 0 and 1
    __m128d sumHigh = _mm_setzero_pd();  // 2 and 3
    for (int32_t i = 0; i < u; ++i) {
      __m128d low[K];
      __m128d high[K];
QUARN_UNROLL_4
      for (int32_t k = 0; k < K; ++k) {
        const __m128d rgCost = _mm_set1_pd(red[i][k] + green[i][k]);
        low[k] = _mm_add_pd(rgCost, _mm_load_pd(&blueCost[i][k][0]));
        high[k] = _mm_add_pd(rgCost, _mm_load_pd(&blueCost[i][k][2]));
      }
      sumLow = _mm_add_pd(sumLow, FourTimesSmallest<K>(low));
      sumHigh = _mm_add_pd(sumHigh, FourTimesSmallest<K>(high));
    }
    double sum[4];
    _mm_storeu_pd(&sum[0], sumLow);
    _mm_storeu_pd(&sum[2], sumHigh);
    for (int32_t j = 0; j < 4; ++j) total[rg + 16 * j] = sum[j];
  }
}

#endif

#if QUARN_QUANTISE_AVX
// All four blue combinations in one register.
__attribute__((target("avx"))) inline __m256d AbsAvx(__m256d x) {
  return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
}

template <int32_t K>
__attribute__((target("avx"))) inline __m256d FourTimesSmallestAvx(const __m256d (&e)[K]) {
  const __m256d t = _mm256_sub_pd(_mm256_add_pd(e[0], e[1]), AbsAvx(_mm256_sub_pd(e[0], e[1])));
  if constexpr (K == 4) {
    const __m256d v = _mm256_sub_pd(_mm256_add_pd(e[2], e[3]), AbsAvx(_mm256_sub_pd(e[2], e[3])));
    return _mm256_sub_pd(_mm256_add_pd(t, v), AbsAvx(_mm256_sub_pd(t, v)));
  } else {
    const __m256d twice = _mm256_add_pd(e[2], e[2]);
    return _mm256_sub_pd(_mm256_add_pd(t, twice), AbsAvx(_mm256_sub_pd(twice, t)));
  }
}

template <int32_t K>
__attribute__((target("avx"))) void ChoiceTotalsAvx(const double (&cost)[3][4][16][4],
                                                    const double (&blueCost)[16][4][4], int32_t u,
                                                    double total[64]) {
  for (int32_t rg = 0; rg < 16; ++rg) {
    const double(&red)[16][4] = cost[0][rg & 3];
    const double(&green)[16][4] = cost[1][rg >> 2];
    __m256d sum = _mm256_setzero_pd();
    for (int32_t i = 0; i < u; ++i) {
      __m256d e[K];
QUARN_UNROLL_4
      for (int32_t k = 0; k < K; ++k) {
        e[k] = _mm256_add_pd(_mm256_set1_pd(red[i][k] + green[i][k]), _mm256_load_pd(&blueCost[i][k][0]));
      }
      sum = _mm256_add_pd(sum, FourTimesSmallestAvx<K>(e));
    }
    double lanes[4];
    _mm256_storeu_pd(lanes, sum);
    for (int32_t j = 0; j < 4; ++j) total[rg + 16 * j] = lanes[j];
  }
}
#endif

template <int32_t K>
void ChoiceTotalsScalar(const double (&cost)[3][4][16][4], const double (&blueCost)[16][4][4], int32_t u,
                        double total[64]) {
  for (int32_t rg = 0; rg < 16; ++rg) {
    const double(&red)[16][4] = cost[0][rg & 3];
    const double(&green)[16][4] = cost[1][rg >> 2];
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    for (int32_t i = 0; i < u; ++i) {
      for (int32_t j = 0; j < 4; ++j) {
        double e[K];
        for (int32_t k = 0; k < K; ++k) e[k] = (red[i][k] + green[i][k]) + blueCost[i][k][j];
        const double t = (e[0] + e[1]) - std::fabs(e[0] - e[1]);
        if constexpr (K == 4) {
          const double v = (e[2] + e[3]) - std::fabs(e[2] - e[3]);
          sum[j] += (t + v) - std::fabs(t - v);
        } else {
          sum[j] += (t + 2.0 * e[2]) - std::fabs(2.0 * e[2] - t);
        }
      }
    }
    for (int32_t j = 0; j < 4; ++j) total[rg + 16 * j] = sum[j];
  }
}

template <int32_t K>
void ChoiceTotals(const double (&cost)[3][4][16][4], const double (&blueCost)[16][4][4], int32_t u,
                  double total[64]) {
  switch (ActiveSimdLevel()) {
#if QUARN_QUANTISE_AVX
    case SimdLevel::Avx:
      return ChoiceTotalsAvx<K>(cost, blueCost, u, total);
#endif
#if QUARN_QUANTISE_SSE2
    case SimdLevel::Sse2:
      return ChoiceTotalsSse2<K>(cost, blueCost, u, total);
#endif
    default:
      return ChoiceTotalsScalar<K>(cost, blueCost, u, total);
  }
}

// An end point's channel on the 0-255 scale.
double ToByteScale(double y, double weight) { return weight == 0.0 ? 0.0 : y / weight * 255.0; }

// Per channel and combination j = 2 * (first end's choice) + second end's
// choice: the two 8-bit end values, the palette on the weighted scale, and
// cost[ch][j][i][k], colour i against entry k of that palette.
struct ChannelTables {
  int32_t entries = 0;
  int32_t endValue[3][4][2];
  alignas(32) double palette[3][4][4];
  alignas(32) double cost[3][4][16][4];
};

// cost[i][k] = (v_i - p_k) * f_i * (v_i - p_k) for the U colours of one
// channel and the four entries p of one palette, entries side by side.
using CostRows = double[16][4];

void TabulateCostsScalar(const DistinctColours& distinct, int32_t ch, const double p[4], CostRows& cost) {
  for (int32_t i = 0; i < distinct.count; ++i) {
    const double v = distinct.colour[i][ch];
    const double f = distinct.fraction[i];
QUARN_UNROLL_4
    for (int32_t k = 0; k < 4; ++k) {
      const double d = v - p[k];
      cost[i][k] = d * f * d;
    }
  }
}

#if QUARN_QUANTISE_SSE2
void TabulateCostsSse2(const DistinctColours& distinct, int32_t ch, const double p[4], CostRows& cost) {
  const __m128d p01 = _mm_load_pd(p);
  const __m128d p23 = _mm_load_pd(p + 2);
  for (int32_t i = 0; i < distinct.count; ++i) {
    const __m128d v = _mm_set1_pd(distinct.colour[i][ch]);
    const __m128d f = _mm_set1_pd(distinct.fraction[i]);
    const __m128d d01 = _mm_sub_pd(v, p01);
    const __m128d d23 = _mm_sub_pd(v, p23);
    _mm_store_pd(&cost[i][0], _mm_mul_pd(_mm_mul_pd(d01, f), d01));
    _mm_store_pd(&cost[i][2], _mm_mul_pd(_mm_mul_pd(d23, f), d23));
  }
}
#endif

#if QUARN_QUANTISE_AVX
__attribute__((target("avx"))) void TabulateCostsAvx(const DistinctColours& distinct, int32_t ch, const double p[4],
                                                     CostRows& cost) {
  const __m256d entries = _mm256_load_pd(p);
  for (int32_t i = 0; i < distinct.count; ++i) {
    const __m256d d = _mm256_sub_pd(_mm256_set1_pd(distinct.colour[i][ch]), entries);
    _mm256_store_pd(&cost[i][0], _mm256_mul_pd(_mm256_mul_pd(d, _mm256_set1_pd(distinct.fraction[i])), d));
  }
}
#endif

using TabulateCosts = void (*)(const DistinctColours&, int32_t, const double[4], CostRows&);

TabulateCosts CostTabulator() {
  switch (ActiveSimdLevel()) {
#if QUARN_QUANTISE_AVX
    case SimdLevel::Avx:
      return TabulateCostsAvx;
#endif
#if QUARN_QUANTISE_SSE2
    case SimdLevel::Sse2:
      return TabulateCostsSse2;
#endif
    default:
      return TabulateCostsScalar;
  }
}

void TabulateChannels(int32_t colourCount, const DistinctColours& distinct, const double weight[3],
                      const double a[3], const double b[3], ChannelTables& tables) {
  const TabulateCosts tabulateCosts = CostTabulator();
  for (int32_t ch = 0; ch < 3; ++ch) {
    const GridCandidates first = NeighbouringGridValues(ToByteScale(a[ch], weight[ch]), kChannelBits[ch]);
    const GridCandidates second = NeighbouringGridValues(ToByteScale(b[ch], weight[ch]), kChannelBits[ch]);
    for (int32_t j = 0; j < 4; ++j) {
      int32_t* ends = tables.endValue[ch][j];
      ends[0] = (j >> 1) != 0 ? first.high : first.low;
      ends[1] = (j & 1) != 0 ? second.high : second.low;
      int32_t entry[4];
      tables.entries = QuantiserPalette(colourCount, ends[0], ends[1], entry);
      double* p = tables.palette[ch][j];
      for (int32_t k = 0; k < tables.entries; ++k) p[k] = static_cast<double>(entry[k]) * weight[ch] / 255.0;
      // Three colours: a fourth entry (never read) keeps the loop below at a
      // fixed length.
      if (tables.entries == 3) p[3] = p[2];
      tabulateCosts(distinct, ch, p, tables.cost[ch][j]);
    }
  }
}

// The choice m = (red combination) + 4 * (green) + 16 * (blue) with the
// smallest total; of equal totals the first.
int32_t ChooseCombinations(const ChannelTables& tables, int32_t u, double squaredWeights) {
  // The totals of the four choices that differ only in blue are computed
  // side by side (blue combination innermost); each is still its own sum,
  // red plus green plus blue per entry and colours in order, so the bits
  // are those of one choice at a time.
  alignas(32) double blueCost[16][4][4];
  for (int32_t i = 0; i < u; ++i) {
    for (int32_t k = 0; k < tables.entries; ++k) {
      for (int32_t j = 0; j < 4; ++j) blueCost[i][k][j] = tables.cost[2][j][i][k];
    }
  }
  double total[64];
  if (tables.entries == 4) {
    ChoiceTotals<4>(tables.cost, blueCost, u, total);
  } else {
    ChoiceTotals<3>(tables.cost, blueCost, u, total);
  }
  double bestTotal = 32.0 * squaredWeights;  // above any total
  int32_t bestChoice = 0;
  for (int32_t m = 0; m < 64; ++m) {
    if (total[m] < bestTotal) {
      bestTotal = total[m];
      bestChoice = m;
    }
  }
  return bestChoice;
}

// Each colour's nearest entry of the chosen palettes (the lowest of equal
// ones); returns the sum of the smallest distances.
double AssignIndices(const ChannelTables& tables, const int32_t combination[3], const DistinctColours& distinct,
                     double squaredWeights, int32_t index[16]) {
  double error = 0.0;
  for (int32_t i = 0; i < distinct.count; ++i) {
    double best = 2.0 * squaredWeights;
    int32_t bestEntry = 0;
    for (int32_t k = 0; k < tables.entries; ++k) {
      double distance = 0.0;
      for (int32_t ch = 0; ch < 3; ++ch) {
        const double d = distinct.colour[i][ch] - tables.palette[ch][combination[ch]][k];
        distance += d * d;
      }
      const double value = distinct.fraction[i] * distance;
      if (value < best) {
        best = value;
        bestEntry = k;
      }
    }
    index[i] = bestEntry;
    error += best;
  }
  return error;
}

}  // namespace

QuantisedEndpoints QuantiseEndpoints(int32_t colourCount, const DistinctColours& distinct, const double weight[3],
                                     const double a[3], const double b[3]) {
  ChannelTables tables;
  TabulateChannels(colourCount, distinct, weight, a, b, tables);
  const double squaredWeights = weight[0] * weight[0] + weight[1] * weight[1] + weight[2] * weight[2];
  const int32_t choice = ChooseCombinations(tables, distinct.count, squaredWeights);

  QuantisedEndpoints result;
  result.mode = tables.entries;
  const int32_t combination[3] = {choice & 3, (choice >> 2) & 3, choice >> 4};
  for (int32_t ch = 0; ch < 3; ++ch) {
    for (int32_t e = 0; e < 2; ++e) {
      result.end[e][ch] = tables.endValue[ch][combination[ch]][e] >> (8 - kChannelBits[ch]);
    }
  }
  result.error = AssignIndices(tables, combination, distinct, squaredWeights, result.index);
  return result;
}

}  // namespace quarn
