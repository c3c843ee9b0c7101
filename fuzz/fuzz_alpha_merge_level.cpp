// libFuzzer target: one level of CombineAlphaDXT1 from hostile source files.
// The first byte picks the level's side (4 to 256), the rest is cut in two
// (fuzz_input_file.h): the colour BMP and the alpha BMP. A level that is
// encoded must fill its block file with exactly one 8-byte block per 4 x 4
// pixels.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "codec/api/alpha_merge_level.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t side = 4 << (data[0] % 7);
  quarn::fuzz::SplitInput parts;
  if (!quarn::fuzz::SplitInTwo(data + 1, size - 1, parts)) return 0;
  const std::string colour = quarn::fuzz::FuzzInputFile("merge_colour", parts.first, parts.firstSize);
  const std::string alpha = quarn::fuzz::FuzzInputFile("merge_alpha", parts.second, parts.secondSize);
  const std::string blocks = quarn::fuzz::FuzzFilePath("merge_blocks");
  if (!quarn::EncodeMergeLevel(colour.c_str(), alpha.c_str(), blocks.c_str(), side, side)) return 0;
  std::error_code error;
  const uintmax_t written = std::filesystem::file_size(blocks, error);
  if (error || written != uintmax_t(side) * uintmax_t(side) / 2) std::abort();
  return 0;
}
