// Least-squares lines whose two ends are held inside a range, shared by the
// bounded colour cluster fit and the alpha ramp fit. Both keep every
// quantity as a fraction (scaled by the fit's denominators) so that no step
// divides; the caller supplies the scaled ranges.
#ifndef QUARN_CODEC_CORE_BOUNDED_LINE_H
#define QUARN_CODEC_CORE_BOUNDED_LINE_H

#include <cmath>

namespace quarn {

// x held inside [low, high] (low <= high), written without branches; the
// bits of the result are part of the encoder's output.
inline double Clamp(double x, double low, double high) {
  return (high - std::fabs(high - x) + low + std::fabs(low - x)) / 2.0;
}

// The two held ends of a line, still scaled.
struct HeldEnds {
  double low = 0.0;
  double high = 0.0;
};

// The low end moved alone into its room [lowRoom1, lowRoom2], the best high
// end for it held in [highRoom1, highRoom2], then the best low end for that
// high end held in [lowLimit1, lowLimit2] (the low room on the final scale);
// `mixed` and `highScale` are the cross and high-end terms of the normal
// equations.
inline HeldEnds HoldLineEnds(double lowRoom1, double lowRoom2, double highRoom1, double highRoom2, double mixed,
                             double highScale, double lowLimit1, double lowLimit2) {
  const double movedLow = Clamp(0.0, lowRoom1, lowRoom2) * mixed;
  const double high = Clamp(movedLow, highRoom1, highRoom2);
  HeldEnds ends;
  ends.low = Clamp(high * mixed, lowLimit1, lowLimit2);
  ends.high = high * highScale;
  return ends;
}

}  // namespace quarn

#endif
