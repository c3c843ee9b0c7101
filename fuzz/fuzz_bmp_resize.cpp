// libFuzzer target: Vorel's _bmpresize on a hostile source BMP. The first two
// bytes give the new width and height (1 to 64), the rest is the source.
// When it reports success, the destination must be a BMP of exactly the new
// sides: header, palette for 8 bits, and padded rows.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codec/core/little_endian.h"
#include "fuzz_input_file.h"
#include "vorel/vorel.h"

namespace {

constexpr uint32_t kMaxFuzzPixels = 1u << 16;

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  uint8_t buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t width = 1 + data[0] % 64, height = 1 + data[1] % 64;
  data += 2;
  size -= 2;
  if (size >= 26) {
    const uint64_t declared = uint64_t(quarn::LoadLE32(data + 18)) *
                              uint64_t(uint32_t(std::abs(int64_t(int32_t(quarn::LoadLE32(data + 22))))));
    if (declared > kMaxFuzzPixels) return 0;
  }
  const std::string source = quarn::fuzz::FuzzInputFile("resize_source", data, size);
  const std::string destination = quarn::fuzz::FuzzFilePath("resize_destination");
  std::remove(destination.c_str());
  if (_bmpresize(source.c_str(), destination.c_str(), nullptr, width, height) != 1) return 0;
  const std::vector<uint8_t> out = ReadAll(destination);
  if (out.size() < 54 || out[0] != 'B' || out[1] != 'M') std::abort();
  const uint32_t bits = quarn::LoadLE16(out.data() + 28);
  const size_t pixelsAt = bits == 8 ? 1078 : 54;
  const size_t row = ((size_t(width) * (bits / 8)) + 3) & ~size_t{3};
  if ((bits != 8 && bits != 24) || int32_t(quarn::LoadLE32(out.data() + 18)) != width ||
      int32_t(quarn::LoadLE32(out.data() + 22)) != height || out.size() != pixelsAt + row * size_t(height))
    std::abort();
  return 0;
}
