/*
 * Prepares a block's texels for the colour fit. Negative channel weights are clamped to 0, and a
 * block whose texels are all within 2^-11 of the first texel is flagged as uniform. Otherwise the
 * texels are scaled by the weights, centred on their mean and merged into distinct colours, each
 * with its fraction of the block and P_j.
 */
#include "codec/encode/colour_set/colour_set.h"

#include <cmath>

namespace quarn {
namespace {

// Texels closer than this in every channel (on the 0-1 scale) make a uniform
// block; it is below one step of an 8-bit channel.
constexpr double kUniformTolerance = 0.00048828125;  // 2^-11

bool SameColour(const double a[3], const double b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

}  // namespace

void EffectiveWeights(const ColourBlockFit& fit, double weight[3]) {
  for (int32_t ch = 0; ch < 3; ++ch) weight[ch] = fit.weight[ch] < 0.0 ? 0.0 : fit.weight[ch];
}

bool IsNearlyUniform(const ColourBlockFit& fit) {
  for (int32_t i = 1; i < fit.count; ++i) {
    for (int32_t ch = 0; ch < 3; ++ch) {
      // The negated comparison treats a difference that is not a number as non-uniform.
      if (!(std::fabs(fit.texel[i][ch] - fit.texel[0][ch]) < kUniformTolerance)) return false;
    }
  }
  return true;
}

void GatherColourSet(const ColourBlockFit& fit, ColourSet& set, WeightedTexels& texels) {
  const int32_t n = fit.count;
  const double inverseCount = 1.0 / n;
  const double* w = set.weight;
  texels.count = n;

  double x[16][3];
  double sum[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t ch = 0; ch < 3; ++ch) {
      x[i][ch] = fit.texel[i][ch] * w[ch];
      sum[ch] = sum[ch] + x[i][ch];
    }
  }
  for (int32_t ch = 0; ch < 3; ++ch) {
    texels.mean[ch] = sum[ch] * inverseCount;
    // A weighted channel lies in 0..w, so centred it lies in -mean..w-mean; for example, w = 1 and
    // mean 0.25 give -0.25..0.75.
    set.lower[ch] = -texels.mean[ch];
    set.upper[ch] = w[ch] - texels.mean[ch];
  }
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t ch = 0; ch < 3; ++ch) texels.centred[i][ch] = x[i][ch] - texels.mean[ch];
  }

  // Distinct colours in order of first appearance, with their texel counts
  // and the sums of their centred texels.
  DistinctColours& distinct = set.distinct;
  int32_t texelsOfColour[16];
  int32_t u = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t j = 0;
    while (j < u && !SameColour(distinct.colour[j], x[i])) ++j;
    if (j == u) {
      for (int32_t ch = 0; ch < 3; ++ch) {
        distinct.colour[j][ch] = x[i][ch];
        set.centred[j][ch] = texels.centred[i][ch];
      }
      texelsOfColour[j] = 1;
      ++u;
    } else {
      for (int32_t ch = 0; ch < 3; ++ch) set.centred[j][ch] = set.centred[j][ch] + texels.centred[i][ch];
      ++texelsOfColour[j];
    }
    texels.colourOf[i] = j;
  }
  distinct.count = u;
  for (int32_t j = 0; j < u; ++j) {
    // A colour seen on 4 of 16 texels gets fraction 4 * 0.0625 = 0.25, and P_j becomes the sum of
    // its centred texels divided by 16.
    distinct.fraction[j] = texelsOfColour[j] * inverseCount;
    for (int32_t ch = 0; ch < 3; ++ch) set.centred[j][ch] = set.centred[j][ch] * inverseCount;
  }
}

}  // namespace quarn
