/*
 * Holds the size check shared by the image decoders, the repair of an all-zero alpha channel, and
 * the dispatch that picks a decoder from a file's leading bytes.
 */
#include "picture_codecs.h"

#include <cstring>

namespace quarn::cli {

bool CheckPictureSides(uint64_t width, uint64_t height, uint64_t maxPixels, std::string& error) {
  if (width == 0 || height == 0) {
    error = "holds no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  // The division means width x height is never formed and cannot overflow: with maxPixels 100,
  // 10x10 passes and 10x11 fails, since 11 > 100/10.
  if (width > maxPixels || height > maxPixels / width) {
    error = "the image is too large (" + std::to_string(width) + "x" + std::to_string(height) + ", more than " +
            std::to_string(maxPixels) + " pixels)";
    return false;
  }
  return true;
}

bool MakeOpaqueIfAlphaAllZero(std::vector<uint8_t>& bgra) {
  // Alpha is every fourth byte from index 3; the first pass only reads, so a picture with any
  // nonzero alpha comes back untouched.
  for (size_t i = 3; i < bgra.size(); i += 4) {
    if (bgra[i] != 0) return false;
  }
  for (size_t i = 3; i < bgra.size(); i += 4) bgra[i] = 255;
  return true;
}

bool DecodePicture(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error) {
  static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static constexpr uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};
  const auto startsWith = [&](const uint8_t* signature, size_t length) {
    return size >= length && std::memcmp(data, signature, length) == 0;
  };
  if (startsWith(kPngSignature, sizeof kPngSignature)) return DecodePng(data, size, maxPixels, picture, error);
  if (startsWith(kJpegStart, sizeof kJpegStart)) return DecodeJpeg(data, size, maxPixels, picture, error);
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, maxPixels, picture, error);
  // Anything else, including an empty or very short buffer, goes to the TGA decoder.
  return DecodeTga(data, size, maxPixels, picture, error);
}

}  // namespace quarn::cli
