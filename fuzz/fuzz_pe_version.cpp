// libFuzzer target: our PE version-resource reader, which Kelvane runs on
// every file it installs and on every installed copy. The reader over a
// buffer and the reader through a byte-reading function must agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/common/pe_version_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t inMemory = quarn::platform::ParseProductBuildNumber(data, size, 1020);
  const quarn::platform::ReadBytesAt read = [data, size](uint64_t offset, void* out, size_t count) {
    if (offset > size || count > size - offset) return false;
    std::memcpy(out, data + offset, count);
    return true;
  };
  if (quarn::platform::ParseProductBuildNumber(read, 1020) != inMemory) std::abort();
  // A smaller window on the resource can only lose the version, never
  // invent another one.
  const int32_t narrow = quarn::platform::ParseProductBuildNumber(data, size, 64);
  if (narrow != 0 && narrow != inMemory) std::abort();
  return 0;
}
