/*
 * Checks whether a format and a container can hold the given sides, and words the refusal so that
 * it names an option that reaches usable sides. The power-of-two rule comes from the codec; the
 * ACE rule, square sides of one of four widths, is kept here.
 */
#include "texture_sides.h"

#include <cstdlib>

#include "quarn/codec.hpp"

namespace quarn::cli {

namespace {

constexpr int32_t kAceWidths[] = {64, 128, 256, 512};

bool IsAceWidth(int32_t side) {
  for (const int32_t width : kAceWidths) {
    if (side == width) return true;
  }
  return false;
}

// The ACE width closest to the image's longer side.
int32_t NearestAceWidth(int32_t width, int32_t height) {
  // For example, 300x200 has a longer side of 300; the distances are 236, 172, 44 and 212, so the
  // result is 256. On a tie such as 96 the strict `<` keeps the smaller width, 64, and any side
  // above 512 gives 512.
  const int32_t longer = width > height ? width : height;
  int32_t best = kAceWidths[0];
  for (const int32_t side : kAceWidths) {
    if (std::abs(side - longer) < std::abs(best - longer)) best = side;
  }
  return best;
}

}  // namespace

bool CheckTextureSides(int32_t format, Container container, int32_t width, int32_t height, bool resized,
                       std::string& error) {
  const std::string sides =
      std::to_string(width) + "x" + std::to_string(height) + (resized ? " after resizing" : "");
  // Only the power-of-two refusal is reported here; any other status from the codec passes this
  // check. Because it comes first, a DXT picture with odd sides gets this message before the ACE
  // one.
  if (quarn::CheckEncodable(format, width, height) == Status::SidesNotPowerOfTwo) {
    error = FormatName(format) + " needs power-of-two sides, the image is " + sides +
            "; use --pow2 nearest|up|down or --resize WxH";
    return false;
  }
  if (container == Container::Ace && (width != height || !IsAceWidth(width))) {
    const std::string side = std::to_string(NearestAceWidth(width, height));
    error = "the ace container holds square textures of 64x64, 128x128, 256x256 or 512x512 only, the image is " +
            sides + "; use --resize " + side + "x" + side;
    return false;
  }
  return true;
}

}  // namespace quarn::cli
