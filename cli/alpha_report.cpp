/*
 * Answers the alpha questions the tool asks before encoding: whether a format stores alpha,
 * whether a picture uses it, what to suggest when alpha would be lost, and the one-bit cut for
 * formats that keep only one bit.
 */
#include "alpha_report.h"

#include "codec/core/texture_format.h"

namespace quarn::cli {

bool FormatKeepsAlpha(int32_t format) {
  return format != FormatDXT1 && format != Format565 && format != Format888 && format != Format555;
}

bool HasTransparentPixel(const Picture& picture) {
  // Starts at 3 and steps by 4, so only the alpha byte of each BGRA pixel is read; an empty
  // picture counts as opaque.
  for (size_t i = 3; i < picture.bgra.size(); i += 4) {
    if (picture.bgra[i] != 255) return true;
  }
  return false;
}

std::string AlphaLossAdvice(int32_t format) {
  switch (format) {
    case FormatDXT1:
      return "dxt1 keeps none, use dxt1a, dxt3 or dxt5";
    case Format565:
      return "565 keeps none, use 1555, 4444 or 8888";
    case Format888:
      return "888 keeps none, use 8888";
    case Format555:
      return "555 keeps none, use 1555";
    default:
      return "";
  }
}

bool FormatCutsAlpha(int32_t format) { return format == FormatDXT1a || format == Format1555; }

void CutAlpha(Picture& picture, int threshold) {
  // Alpha equal to the threshold becomes 255: with 127, alpha 126 goes to 0 and 127 to 255.
  for (size_t i = 3; i < picture.bgra.size(); i += 4) picture.bgra[i] = picture.bgra[i] < threshold ? 0 : 255;
}

}  // namespace quarn::cli
