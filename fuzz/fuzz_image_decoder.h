// The body of the fuzz targets of the quarn tool's image decoders: a decoded
// picture must hold exactly width x height BGRA pixels within the pixel
// limit, and a refusal must say why.
#ifndef QUARN_FUZZ_FUZZ_IMAGE_DECODER_H
#define QUARN_FUZZ_FUZZ_IMAGE_DECODER_H

#include <cstdint>
#include <cstdlib>
#include <string>

#include "picture_codecs.h"

namespace quarn::fuzz {

// Small enough that a crafted header cannot make each run allocate (and the
// decoder fill) hundreds of megabytes; the limit check itself is the same
// at any size.
constexpr uint64_t kFuzzMaxPixels = uint64_t{1} << 22;

using ImageDecoder = bool (*)(const uint8_t*, size_t, uint64_t, cli::Picture&, std::string&);

inline int FuzzImageDecoder(ImageDecoder decode, const uint8_t* data, size_t size) {
  cli::Picture picture;
  std::string error;
  if (!decode(data, size, kFuzzMaxPixels, picture, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const uint64_t pixels = static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height);
  if (picture.width <= 0 || picture.height <= 0 || pixels > kFuzzMaxPixels || picture.bgra.size() != pixels * 4)
    std::abort();
  return 0;
}

}  // namespace quarn::fuzz

#endif
