// libFuzzer target: the texture readers (DDS, FS70 and plain BMP, ACE plain
// and compressed, and per-level mip files from the input cut in two). Every
// successful read must hand over levels whose pixel buffers match their
// sides exactly.
//
// Headers that ask for sides above kMaxFuzzSide are passed over: decoding
// hundreds of megabytes of zeros under the sanitizers starves the search,
// and their sizes go through the same 64-bit checks as small ones.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/container/texture_reader.h"
#include "codec/core/little_endian.h"

namespace {

constexpr uint32_t kMaxFuzzSide = 2048;

bool SidesTooLarge(const uint8_t* data, size_t size) {
  size_t at = 0;
  if (size >= 4 && data[0] == 'D' && data[1] == 'D') at = 12;  // height, width
  else if (size >= 2 && data[0] == 'B' && data[1] == 'M') at = 18;
  else if (size >= 1 && data[0] == 'S') at = 24;
  if (at == 0 || size < at + 8) return false;
  const uint32_t a = quarn::LoadLE32(data + at), b = quarn::LoadLE32(data + at + 4);
  const uint32_t depth = at == 12 && size >= 28 ? quarn::LoadLE32(data + 24) : 1;
  return uint64_t{a} * b * (depth ? depth : 1) > uint64_t{kMaxFuzzSide} * kMaxFuzzSide;
}

void Check(const quarn::TextureImage& texture) {
  if (texture.faces.empty()) std::abort();
  for (const auto& face : texture.faces) {
    for (const quarn::TextureLevel& level : face) {
      if (level.bgra.size() != size_t{level.width} * level.height * level.depth * 4) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (SidesTooLarge(data, size)) return 0;
  quarn::TextureImage texture;
  std::string error;
  if (quarn::ReadTexture(data, size, texture, error)) Check(texture);

  // The same bytes as two level files, split where the first byte says.
  if (size > 1 && data[0] == 'B') {
    const size_t cut = size / 2;
    if (SidesTooLarge(data + cut, size - cut)) return 0;
    const std::vector<std::vector<uint8_t>> files = {std::vector<uint8_t>(data, data + cut),
                                                     std::vector<uint8_t>(data + cut, data + size)};
    if (quarn::ReadMipFileTexture(files, texture, error)) Check(texture);
  }
  return 0;
}
