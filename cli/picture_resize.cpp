/*
 * Parses the size options of a resize, computes the target sides, and resamples BGRA pictures with
 * stb_image_resize. TargetSides first takes an explicit size, then applies the longest-side limit
 * while keeping the aspect ratio, then rounds to powers of two, halving again when the rounding
 * passes the limit. ResizePicture then fills a new picture of those sides, keeping the source's
 * alpha flag.
 */
#include "picture_resize.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <stb_image_resize.h>

#include "quarn/codec.hpp"

namespace quarn::cli {

namespace {

bool ParseSide(const std::string& text, int32_t& side) {
  // Digits only and at most five of them, so strtol cannot overflow, and signs, spaces or an empty
  // side are refused before the range check against kMaxImageSide.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < 1 || value > kMaxImageSide) return false;
  side = static_cast<int32_t>(value);
  return true;
}

// The largest power of two that a side may have.
constexpr int32_t kLargestPowerOfTwoSide = 16384;
static_assert(kLargestPowerOfTwoSide <= kMaxImageSide && kLargestPowerOfTwoSide * 2 > kMaxImageSide,
              "the largest power-of-two side must fit the codec's limit");

int32_t RoundToPowerOfTwo(int32_t side, PowerOfTwo mode) {
  int32_t lower = 1;
  while (lower * 2 <= side && lower < kLargestPowerOfTwoSide) lower *= 2;
  // An exact power, or a side at the cap, returns at once, so upper is never formed beyond the
  // cap.
  if (lower == side || lower == kLargestPowerOfTwoSide) return lower;
  const int32_t upper = lower * 2;
  switch (mode) {
    case PowerOfTwo::Down:
      return lower;
    case PowerOfTwo::Up:
      return upper;
    case PowerOfTwo::Nearest:
      // A tie goes up: for 384, both 256 and 512 are 128 away and 512 is chosen, while 300 gives
      // 256.
      return side - lower < upper - side ? lower : upper;
    case PowerOfTwo::Off:
      break;
  }
  // Off leaves the side as it is.
  return side;
}

}  // namespace

bool ParseSides(const std::string& text, int32_t& width, int32_t& height) {
  const size_t cross = text.find_first_of("xX");
  if (cross == std::string::npos) return false;
  // The first x or X splits the text, so 512x256 gives 512 and 256, while 512 or 512x fails.
  return ParseSide(text.substr(0, cross), width) && ParseSide(text.substr(cross + 1), height);
}

bool ParsePowerOfTwo(const std::string& text, PowerOfTwo& mode) {
  if (text == "nearest") {
    mode = PowerOfTwo::Nearest;
  } else if (text == "up") {
    mode = PowerOfTwo::Up;
  } else if (text == "down") {
    mode = PowerOfTwo::Down;
  } else {
    return false;
  }
  return true;
}

void TargetSides(const ResizeRequest& request, int32_t width, int32_t height, int32_t& targetWidth,
                 int32_t& targetHeight) {
  int64_t w = request.width > 0 ? request.width : width;
  // Both sides come from the request when its width is set, and otherwise from the picture.
  int64_t h = request.width > 0 ? request.height : height;
  if (request.maxSide > 0 && std::max(w, h) > request.maxSide) {
    // Scale the shorter side by the same factor, rounded, at least 1.
    if (w >= h) {
      // Example: 4000x3000 with maxSide 1024 gives h = (3000*1024 + 2000) / 4000 = 768, so
      // 1024x768; int64 keeps the product from overflowing.
      h = std::max<int64_t>(1, (h * request.maxSide + w / 2) / w);
      w = request.maxSide;
    } else {
      w = std::max<int64_t>(1, (w * request.maxSide + h / 2) / h);
      h = request.maxSide;
    }
  }
  if (request.pow2 != PowerOfTwo::Off) {
    w = RoundToPowerOfTwo(static_cast<int32_t>(w), request.pow2);
    h = RoundToPowerOfTwo(static_cast<int32_t>(h), request.pow2);
    // Rounding up can pass the limit again: a side of 1000 with up and maxSide 1000 becomes 1024,
    // then halves to 512.
    if (request.maxSide > 0) {
      while (w > request.maxSide) w /= 2;
      while (h > request.maxSide) h /= 2;
    }
  }
  targetWidth = static_cast<int32_t>(w);
  targetHeight = static_cast<int32_t>(h);
}

bool ResizePicture(const Picture& source, int32_t width, int32_t height, Picture& resized, std::string& error) {
  resized.width = width;
  resized.height = height;
  resized.hasAlpha = source.hasAlpha;
  resized.bgra.assign(resized.RowBytes() * static_cast<size_t>(height), 0);
  constexpr int kChannels = 4;
  constexpr int kAlphaChannel = 3;  // blue, green, red, alpha
  // No flags: the resampler multiplies colours by alpha before it filters
  // and divides after, which is what keeps transparent colours out.
  const int done = stbir_resize_uint8_generic(
      source.bgra.data(), source.width, source.height, static_cast<int>(source.RowBytes()), resized.bgra.data(),
      width, height, static_cast<int>(resized.RowBytes()), kChannels, kAlphaChannel, 0, STBIR_EDGE_CLAMP,
      STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_LINEAR, nullptr);
  // A zero result means the resampler failed, which is reported as a lack of memory.
  if (!done) {
    error = "not enough memory to resize the image to " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  return true;
}

}  // namespace quarn::cli
