/*
 * Decides how a block reaches the quantiser. The channel weights are set first, and alpha blocks
 * are forced to four colours. A nearly uniform block goes to the uniform fitter, and so does a
 * block whose texels merge into one weighted colour. Two distinct colours without an alpha block
 * start refinement from those two colours. Any other block runs the end-point search and starts
 * from the fitted line's end points.
 */
#include "codec/encode/colour_fit_plan.h"

#include "codec/encode/search/endpoint_search.h"

namespace quarn {
namespace {

ColourFitPlan UniformPlan() {
  ColourFitPlan plan;
  plan.uniform = true;
  return plan;
}

ColourFitPlan TwoColourPlan(const DistinctColours& distinct) {
  ColourFitPlan plan;
  plan.startKind = StartTwoColours;
  for (int32_t ch = 0; ch < 3; ++ch) {
    plan.start[0][ch] = distinct.colour[0][ch];
    plan.start[1][ch] = distinct.colour[1][ch];
  }
  return plan;
}

ColourFitPlan SearchedPlan(const ColourBlockFit& fit, const ColourSet& set, const WeightedTexels& texels) {
  const ClusterFitResult best = SearchEndpoints(set, texels.centred, texels.count, fit.colours).fit;
  ColourFitPlan plan;
  // An alpha block always starts from four levels; otherwise the start kind is the cluster fit's
  // kind plus one.
  plan.startKind = fit.alphaBlock ? StartFourLevels : best.kind + 1;
  for (int32_t ch = 0; ch < 3; ++ch) {
    // The search's end points are on the centred scale; adding the texel mean puts them back on
    // the weighted scale.
    plan.start[0][ch] = texels.mean[ch] + best.end[0][ch];
    plan.start[1][ch] = texels.mean[ch] + best.end[1][ch];
  }
  return plan;
}

}  // namespace

ColourFitPlan PlanColourFit(ColourBlockFit& fit, ColourSet& set, int32_t texelColour[16]) {
  // This must run before GatherColourSet, which weighs the texels with set.weight.
  EffectiveWeights(fit, set.weight);
  if (fit.alphaBlock) fit.colours = 4;
  if (IsNearlyUniform(fit)) return UniformPlan();

  WeightedTexels texels;
  GatherColourSet(fit, set, texels);
  for (int32_t i = 0; i < fit.count; ++i) texelColour[i] = texels.colourOf[i];

  // Texels that differ only in channels of weight 0 are one colour on the
  // weighted scale; such a block has nothing to search along.
  const int32_t u = set.distinct.count;
  if (u == 1) return UniformPlan();
  if (u == 2 && !fit.alphaBlock) return TwoColourPlan(set.distinct);
  return SearchedPlan(fit, set, texels);
}

}  // namespace quarn
