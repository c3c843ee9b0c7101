// libFuzzer target: the tool's header probe, which reads what a PNG, JPEG,
// BMP, TGA, DDS or ACE header declares before any decoder runs. The first
// byte says whether the input counts as a TGA (named .tga). Declared sides
// fit in 32 bits, so pixel counts and byte counts never wrap.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cli/declared_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::vector<uint8_t> head(data + 1, data + size);
  quarn::cli::DeclaredSize declared;
  if (!quarn::cli::ReadDeclaredSize(head, (data[0] & 1) != 0, declared)) return 0;
  if (declared.width > 0xFFFFFFFFu || declared.height > 0xFFFFFFFFu || declared.kind == nullptr) std::abort();
  std::string error;
  const bool fits = quarn::cli::CheckPixelCount(int64_t(declared.width), int64_t(declared.height),
                                                 quarn::cli::kDefaultMaxPixels, error);
  if (fits != (declared.width * declared.height <= quarn::cli::kDefaultMaxPixels) || fits == !error.empty())
    std::abort();
  return 0;
}
