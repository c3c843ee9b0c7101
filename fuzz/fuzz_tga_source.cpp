// libFuzzer target: the TGA reader of TGAcompressBMP. A read that succeeds
// must hand over exactly width x height x planes bytes, with sides and
// planes in the reader's range.
#include <cstdint>
#include <cstdlib>

#include "codec/api/source_readers.h"
#include "codec/core/little_endian.h"
#include "fuzz_input_file.h"

namespace {

// Larger declared sides only cost time (the reader fills them with zeros);
// their limits are checked before any allocation either way.
constexpr uint32_t kMaxFuzzPixels = 1u << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 16 && uint32_t{quarn::LoadLE16(data + 12)} * quarn::LoadLE16(data + 14) > kMaxFuzzPixels) return 0;
  const std::string path = quarn::fuzz::FuzzInputFile("tga", data, size);
  quarn::SourceImage image;
  if (!quarn::ReadTgaSource(path.c_str(), image)) return 0;
  if (image.width < 1 || image.width > quarn::kMaxSourceSide || image.height < 1 ||
      image.height > quarn::kMaxSourceSide || (image.planes != 3 && image.planes != 4) ||
      image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.planes))
    std::abort();
  return 0;
}
