/*
 * Resamples in double precision. For each output position along one axis, Weights builds a
 * normalised list of clamped input indexes and Mitchell weights. ReferenceResizePremultiplied
 * applies these lists across each row, then down each column, to premultiplied values.
 * PremultipliedPsnr scores two such pictures against each other.
 */
#include "support/reference_resize.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::test {

namespace {

double Mitchell(double x) {
  constexpr double B = 1.0 / 3.0;
  constexpr double C = 1.0 / 3.0;
  x = std::fabs(x);
  // At x = 0 this gives (6 - 2/3) / 6 = 8/9; at x = 1 both pieces give 1/18. From 2 on, the kernel
  // is zero.
  if (x < 1.0) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6.0;
  if (x < 2.0) {
    return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6.0;
  }
  return 0.0;
}

// One output row of weights per output position: (input index, weight).
std::vector<std::vector<std::pair<int32_t, double>>> Weights(int32_t from, int32_t to) {
  const double scale = static_cast<double>(to) / from;
  const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;  // a wider kernel when shrinking
  std::vector<std::vector<std::pair<int32_t, double>>> weights(static_cast<size_t>(to));
  for (int32_t out = 0; out < to; ++out) {
    // Maps the output pixel's centre into input coordinates. Shrinking 4 to 2 (scale 0.5, stretch
    // 2) puts output 0 at 0.5, with taps from -4 to 5.
    const double centre = (out + 0.5) / scale - 0.5;
    const int32_t first = static_cast<int32_t>(std::floor(centre - 2 * stretch));
    const int32_t last = static_cast<int32_t>(std::ceil(centre + 2 * stretch));
    double sum = 0.0;
    for (int32_t in = first; in <= last; ++in) {
      const double weight = Mitchell((in - centre) / stretch);
      if (weight == 0.0) continue;
      // Taps past an edge reuse the edge pixel, so one index can appear several times in a list.
      weights[static_cast<size_t>(out)].push_back({std::clamp(in, 0, from - 1), weight});
      sum += weight;
    }
    // Normalising by the sum makes each output a weighted mean, so flat areas stay flat.
    for (auto& entry : weights[static_cast<size_t>(out)]) entry.second /= sum;
  }
  return weights;
}

}  // namespace

std::vector<double> Premultiplied(const std::vector<uint8_t>& pixels) {
  std::vector<double> out(pixels.size());
  // Expects 4 bytes per pixel. Colours are scaled by alpha / 255 and alpha is kept: blue 200 under
  // alpha 128 becomes about 100.4.
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const double alpha = pixels[i + 3];
    for (size_t c = 0; c < 3; ++c) out[i + c] = pixels[i + c] * alpha / 255.0;
    out[i + 3] = alpha;
  }
  return out;
}

std::vector<double> ReferenceResizePremultiplied(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                                 int32_t newWidth, int32_t newHeight) {
  const std::vector<double> source = Premultiplied(pixels);
  const auto across = Weights(width, newWidth);
  const auto down = Weights(height, newHeight);
  // This intermediate has the new width but the old height.
  std::vector<double> rows(static_cast<size_t>(newWidth) * static_cast<size_t>(height) * 4, 0.0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < newWidth; ++x) {
      for (const auto& [in, weight] : across[static_cast<size_t>(x)]) {
        for (size_t c = 0; c < 4; ++c) {
          rows[(static_cast<size_t>(y) * newWidth + x) * 4 + c] +=
              weight * source[(static_cast<size_t>(y) * width + in) * 4 + c];
        }
      }
    }
  }
  std::vector<double> out(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4, 0.0);
  for (int32_t y = 0; y < newHeight; ++y) {
    for (const auto& [in, weight] : down[static_cast<size_t>(y)]) {
      for (int32_t x = 0; x < newWidth; ++x) {
        for (size_t c = 0; c < 4; ++c) {
          out[(static_cast<size_t>(y) * newWidth + x) * 4 + c] +=
              weight * rows[(static_cast<size_t>(in) * newWidth + x) * 4 + c];
        }
      }
    }
  }
  // The filter's negative lobes can overshoot the byte range.
  for (double& value : out) value = std::clamp(value, 0.0, 255.0);
  return out;
}

double PremultipliedPsnr(const std::vector<double>& a, const std::vector<double>& b) {
  double squared = 0.0;
  // Sums over the shorter length, but then returns 0 on any size mismatch. Identical pictures give
  // infinity.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) squared += (a[i] - b[i]) * (a[i] - b[i]);
  if (a.size() != b.size()) return 0.0;
  if (squared == 0.0) return std::numeric_limits<double>::infinity();
  // The mean squared error covers all values, alpha included; a mean of 1 gives about 48.13 dB.
  return 10.0 * std::log10(255.0 * 255.0 / (squared / static_cast<double>(a.size())));
}

}  // namespace quarn::test
