// Least-squares fit of one alpha ramp (6 or 8 levels) to up to sixteen values.
//
// The values are centred on their mean. Each iteration assigns every value to
// the nearest ramp index, fits the two end points by least squares held
// inside the range 0 to 1, and, once the assignment is stable, tries moving
// one value to a neighbouring index on updated sums. Scores are fractions
// compared by cross-multiplying. All arithmetic is double precision and is
// evaluated in the written order: the output is defined to the bit.
#include <cmath>

#include "codec/core/bounded_line.h"
#include "codec/decode/alpha_block_fit.h"

namespace quarn {
namespace {

constexpr int32_t kMaxValues = 16;
constexpr int32_t kMaxLevels = 8;
constexpr int32_t kIterationBudget = 64;

// The sums that describe an assignment of ramp indices.
struct RampStatistics {
  double mk;   // mean index
  double skk;  // sum of squared index deviations
  double sxk;  // sum of index times centred value
};

// End points on the centred scale and the score E/D of the fit (the squared
// error less the sum of squared centred values; smaller is better).
struct RampSolution {
  double lo;
  double hi;
  double e;
  double d;
};

// Bounded least squares for the ramp lo + (hi - lo) * k / L through the
// centred values, with both ends held inside -mu to 1 - mu.
RampSolution SolveBoundedRamp(double n, double steps, double mu, const RampStatistics& s) {
  const double P = -s.mk;
  const double Q = steps - s.mk;
  const double A = n * (Q * Q) + s.skk;
  const double B = n * (P * P) + s.skk;
  const double M = n * P * Q + s.skk;
  // Room for the low end (a) and for the high end (b).
  const double a1 = -mu * s.skk - s.sxk * P;
  const double a2 = (1.0 - mu) * s.skk - s.sxk * P;
  const double b1 = (-mu * s.skk - s.sxk * Q) * B;
  const double b2 = ((1.0 - mu) * s.skk - s.sxk * Q) * B;
  const HeldEnds held = HoldLineEnds(a1, a2, b1, b2, M, A, a1 * A * B, a2 * A * B);
  const double t3 = held.low;
  const double t4 = held.high;

  RampSolution solution;
  solution.lo = (s.sxk * P + t3 / (A * B)) / s.skk;
  solution.hi = (s.sxk * Q + t4 / (A * B)) / s.skk;
  const double ab = A * B;
  const double dt = t3 - t4;
  const double dpq = P * t4 - Q * t3;
  solution.e = s.skk * (dt * dt) + n * (dpq * dpq) - (s.sxk * s.sxk) * (steps * steps) * s.skk * (ab * ab);
  solution.d = (steps * steps) * (s.skk * s.skk) * (ab * ab);
  return solution;
}

int32_t RoundEndPoint(double centred, double mu) {
  const double end = std::floor((mu + centred) * 255.0 + 0.5);
  if (end < 0.0) return 0;
  if (end > 255.0) return 255;
  return static_cast<int32_t>(end);
}

// The values centred on their mean, and the ramp's current state: its ends
// on the centred scale, each value's index and the histogram of indices.
struct Ramp {
  int32_t count = 0;
  int32_t levels = 0;
  int32_t steps = 0;  // L = levels - 1
  double n = 0.0;
  double stepsReal = 0.0;
  double mu = 0.0;
  double centred[kMaxValues] = {};
  bool flat = false;  // every value equal
  double lo = 0.0;
  double hi = 0.0;
  int32_t* codes = nullptr;  // the caller's array, the working indices until the finish
  int32_t histogram[kMaxLevels] = {};
  int32_t occupied = 0;
};

// Preparation: centre the values; the ramp starts at their extremes with
// every index 0.
void CentreValues(const double* values, Ramp& ramp) {
  double sum = 0.0;
  for (int32_t j = 0; j < ramp.count; ++j) sum += values[j];
  ramp.mu = sum * (1.0 / ramp.n);
  double smallest = values[0];
  double largest = values[0];
  for (int32_t j = 0; j < ramp.count; ++j) {
    ramp.centred[j] = values[j] - ramp.mu;
    if (values[j] < smallest) smallest = values[j];
    if (values[j] > largest) largest = values[j];
    ramp.codes[j] = 0;
  }
  ramp.lo = smallest - ramp.mu;
  ramp.hi = largest - ramp.mu;
  ramp.flat = smallest == largest;
}

// Assignment: each value takes the first index whose threshold lies above
// it. Returns whether every value kept its index; counts the occupied bins.
bool AssignIndices(Ramp& ramp) {
  const double width = (ramp.hi - ramp.lo) / ramp.stepsReal;
  double threshold[kMaxLevels];
  for (int32_t f = 0; f < ramp.steps; ++f) threshold[f] = (f + 0.5) * width + ramp.lo;
  for (int32_t k = 0; k < ramp.levels; ++k) ramp.histogram[k] = 0;
  bool unchanged = true;
  for (int32_t j = 0; j < ramp.count; ++j) {
    int32_t index = 0;
    while (index < ramp.steps && !(ramp.centred[j] < threshold[index])) ++index;
    if (index != ramp.codes[j]) unchanged = false;
    ramp.codes[j] = index;
    ++ramp.histogram[index];
  }
  ramp.occupied = 0;
  for (int32_t k = 0; k < ramp.levels; ++k) ramp.occupied += ramp.histogram[k] > 0 ? 1 : 0;
  return unchanged;
}

RampStatistics StatisticsOf(const Ramp& ramp) {
  int32_t sumK = 0;
  int32_t sumKK = 0;
  double sxk = 0.0;
  for (int32_t j = 0; j < ramp.count; ++j) {
    sumK += ramp.codes[j];
    sumKK += ramp.codes[j] * ramp.codes[j];
    sxk += ramp.codes[j] * ramp.centred[j];
  }
  RampStatistics stats;
  stats.mk = sumK / ramp.n;
  stats.skk = sumKK - ramp.n * (stats.mk * stats.mk);
  stats.sxk = sxk;
  return stats;
}

// With a stable assignment, tries moving one value to a neighbouring index
// on updated sums: up moves for indices 0 .. L-1 (the bin's largest value),
// then down moves for 1 .. L (its smallest). The first move that scores
// better than `fit` sets the ramp's ends; returns whether one did.
bool MoveOneValue(Ramp& ramp, const RampStatistics& stats, const RampSolution& fit) {
  // Per index, the position of its smallest and of its largest value (the
  // first one on equal values).
  int32_t lowest[kMaxLevels];
  int32_t highest[kMaxLevels];
  for (int32_t k = 0; k < ramp.levels; ++k) lowest[k] = highest[k] = -1;
  for (int32_t j = 0; j < ramp.count; ++j) {
    const int32_t k = ramp.codes[j];
    if (lowest[k] < 0 || ramp.centred[j] < ramp.centred[lowest[k]]) lowest[k] = j;
    if (highest[k] < 0 || ramp.centred[j] > ramp.centred[highest[k]]) highest[k] = j;
  }
  for (int32_t pass = 0; pass < 2; ++pass) {
    const double s = pass == 0 ? 1.0 : -1.0;
    const int32_t first = pass == 0 ? 0 : 1;
    const int32_t last = pass == 0 ? ramp.steps - 1 : ramp.steps;
    for (int32_t l = first; l <= last; ++l) {
      if (ramp.histogram[l] == 0 || (ramp.histogram[l] <= 1 && ramp.occupied <= 2)) continue;
      const double ce = ramp.centred[pass == 0 ? highest[l] : lowest[l]];
      RampStatistics movedStats;
      movedStats.sxk = stats.sxk + s * ce;
      movedStats.mk = stats.mk + s / ramp.n;
      movedStats.skk = stats.skk + 1.0 + 2.0 * s * (l - stats.mk) - 1.0 / ramp.n;
      const RampSolution candidate = SolveBoundedRamp(ramp.n, ramp.stepsReal, ramp.mu, movedStats);
      if (candidate.e * fit.d < candidate.d * fit.e) {
        ramp.lo = candidate.lo;
        ramp.hi = candidate.hi;
        return true;
      }
    }
  }
  return false;
}

// Finishing: integer end points and levels, nearest level per value (the
// lower code on equal distances), error on the 0 to 255 scale.
double FinishRamp(const Ramp& ramp, const double* values, int32_t ends[2]) {
  const int32_t levels = ramp.levels;
  ends[0] = RoundEndPoint(ramp.lo, ramp.mu);
  ends[1] = RoundEndPoint(ramp.hi, ramp.mu);
  int32_t level[kMaxLevels];
  level[0] = ends[0];
  level[1] = ends[1];
  for (int32_t j = 2; j < levels; ++j) {
    level[j] = ((levels - j) * ends[0] + (j - 1) * ends[1] + (levels - 2) / 2) / (levels - 1);
  }
  // Equal end points make every level equal: code 0 wins every tie.
  const int32_t searched = ends[0] == ends[1] ? 1 : levels;
  double error = 0.0;
  for (int32_t j = 0; j < ramp.count; ++j) {
    const double target = 255.0 * values[j];
    int32_t best = 0;
    double bestDistance = std::fabs(level[0] - target);
    for (int32_t k = 1; k < searched; ++k) {
      const double distance = std::fabs(level[k] - target);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = k;
      }
    }
    ramp.codes[j] = best;
    const double difference = level[best] - target;
    error += difference * difference;
  }
  return error;
}

}  // namespace

double FitAlphaRamp(int32_t levels, int32_t count, const double* values, int32_t ends[2], int32_t* codes) {
  // Nothing to fit; also refuses ramps that the working arrays cannot hold.
  if (count <= 0 || levels < 2 || levels > kMaxLevels) return 0.0;
  Ramp ramp;
  ramp.count = count > kMaxValues ? kMaxValues : count;
  ramp.levels = levels;
  ramp.steps = levels - 1;
  ramp.n = ramp.count;
  ramp.stepsReal = ramp.steps;
  ramp.codes = codes;
  CentreValues(values, ramp);

  // Equal values (the common flat block) would all land in the last bin of
  // a ramp of width 0 on the first assignment: nothing to iterate.
  int32_t budget = kIterationBudget;
  while (!ramp.flat) {
    const bool unchanged = AssignIndices(ramp);
    if (ramp.occupied == 1) break;
    const RampStatistics stats = StatisticsOf(ramp);
    const RampSolution fit = SolveBoundedRamp(ramp.n, ramp.stepsReal, ramp.mu, stats);
    ramp.lo = fit.lo;
    ramp.hi = fit.hi;
    if (budget-- == 0) break;
    if (!unchanged) continue;
    if (!MoveOneValue(ramp, stats, fit)) break;
  }
  return FinishRamp(ramp, values, ends);
}

}  // namespace quarn
