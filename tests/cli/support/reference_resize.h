// An independent resampler to check the tool's resizing against: a plain
// separable Mitchell filter (B = C = 1/3) in double precision, colours
// weighted by alpha, edges clamped. Slow and simple on purpose.
#ifndef QUARN_TESTS_CLI_SUPPORT_REFERENCE_RESIZE_H
#define QUARN_TESTS_CLI_SUPPORT_REFERENCE_RESIZE_H

#include <cstdint>
#include <vector>

namespace quarn::test {

// `pixels`: blue, green, red, alpha bytes, rows top to bottom. Returns the
// premultiplied result as doubles (4 per pixel: blue·a, green·a, red·a, a,
// each on the 0 to 255 scale), so that colours under alpha 0 do not count.
std::vector<double> ReferenceResizePremultiplied(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                                 int32_t newWidth, int32_t newHeight);

// The same premultiplied form of a picture of bytes.
std::vector<double> Premultiplied(const std::vector<uint8_t>& pixels);

// PSNR in dB (peak 255) between two premultiplied pictures of equal size.
double PremultipliedPsnr(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace quarn::test

#endif
