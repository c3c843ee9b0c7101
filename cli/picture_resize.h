// Resizing before encoding: the sides that --resize, --pow2 and --max-size
// ask for, and the resampler that brings a picture there.
#ifndef QUARN_CLI_PICTURE_RESIZE_H
#define QUARN_CLI_PICTURE_RESIZE_H

#include <cstdint>
#include <string>

#include "image_file.h"

namespace quarn::cli {

// How --pow2 rounds each side to a power of two.
enum class PowerOfTwo { Off, Nearest, Up, Down };

struct ResizeRequest {
  int32_t width = 0;   // --resize WxH; 0 when not given
  int32_t height = 0;
  PowerOfTwo pow2 = PowerOfTwo::Off;
  int32_t maxSide = 0;  // --max-size N; 0 when not given

  bool Any() const { return width > 0 || pow2 != PowerOfTwo::Off || maxSide > 0; }
};

// "WxH" with whole numbers from 1 to the largest side the codec takes;
// false otherwise.
bool ParseSides(const std::string& text, int32_t& width, int32_t& height);
// "nearest", "up" or "down"; false otherwise.
bool ParsePowerOfTwo(const std::string& text, PowerOfTwo& mode);

// The sides a `width` x `height` image is encoded at: --resize's sides, or
// the image's own, first scaled down (keeping the aspect) so that the longer
// side is at most --max-size, then each rounded to a power of two (nearest:
// the closer one, the larger on a tie) that is again at most --max-size.
void TargetSides(const ResizeRequest& request, int32_t width, int32_t height, int32_t& targetWidth,
                 int32_t& targetHeight);

// Resamples `source` to `width` x `height` with a Mitchell filter (B = C =
// 1/3) on the byte values, edges clamped. Colours are weighted by alpha, so
// fully transparent pixels give none of their colour to their neighbours.
// False with `error` set when the resampler fails (memory).
bool ResizePicture(const Picture& source, int32_t width, int32_t height, Picture& resized, std::string& error);

}  // namespace quarn::cli

#endif
