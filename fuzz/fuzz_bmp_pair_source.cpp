// libFuzzer target: the colour-plus-alpha BMP reader of BMPScompressBMP. The
// input is cut in two (fuzz_input_file.h): the colour file and the alpha
// file. A read that succeeds must hand over exactly width x height x 4
// bytes.
#include <cstdint>
#include <cstdlib>

#include "codec/api/source_readers.h"
#include "codec/core/little_endian.h"
#include "fuzz_input_file.h"

namespace {

constexpr uint32_t kMaxFuzzPixels = 1u << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quarn::fuzz::SplitInput parts;
  if (!quarn::fuzz::SplitInTwo(data, size, parts)) return 0;
  if (parts.firstSize >= 24 &&
      uint32_t{quarn::LoadLE16(parts.first + 18)} * quarn::LoadLE16(parts.first + 22) > kMaxFuzzPixels)
    return 0;
  const std::string colour = quarn::fuzz::FuzzInputFile("bmp_colour", parts.first, parts.firstSize);
  const std::string alpha = quarn::fuzz::FuzzInputFile("bmp_alpha", parts.second, parts.secondSize);
  quarn::SourceImage image;
  if (!quarn::ReadBmpPairSource(colour.c_str(), alpha.c_str(), image)) return 0;
  if (image.width < 1 || image.width > quarn::kMaxSourceSide || image.height < 1 ||
      image.height > quarn::kMaxSourceSide || image.planes != 4 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
    std::abort();
  return 0;
}
