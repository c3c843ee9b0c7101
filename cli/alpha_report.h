// Alpha, said honestly: which formats drop an image's alpha, the warning the
// tool gives when they do, and the one-bit cut before encoding.
#ifndef QUARN_CLI_ALPHA_REPORT_H
#define QUARN_CLI_ALPHA_REPORT_H

#include <cstdint>
#include <string>

#include "image_file.h"

namespace quarn::cli {

// Whether `format` stores alpha at all (dxt1, 565, 888 and 555 do not).
bool FormatKeepsAlpha(int32_t format);

// Whether any pixel is less than fully opaque.
bool HasTransparentPixel(const Picture& picture);

// "dxt1 keeps none, use dxt1a, dxt3 or dxt5": what is lost and which formats
// would keep it.
std::string AlphaLossAdvice(int32_t format);

// Whether `format` makes alpha one bit (dxt1a, 1555), so that
// --alpha-threshold applies to it.
bool FormatCutsAlpha(int32_t format);

// The codec's own cut for one-bit alpha: alpha below it is transparent.
constexpr int kDefaultAlphaThreshold = 127;

// Makes alpha 0 where it is below `threshold` and 255 elsewhere.
void CutAlpha(Picture& picture, int threshold);

}  // namespace quarn::cli

#endif
