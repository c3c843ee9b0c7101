// Decodes the test suite's own PNG images (trusted files of the repository)
// into blue-green-red-alpha bytes, alpha 255 where the file has none.
#ifndef QUARN_TESTS_SUPPORT_PNG_DECODER_H
#define QUARN_TESTS_SUPPORT_PNG_DECODER_H

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::test {

bool DecodePngFile(const std::string& path, int32_t& width, int32_t& height, std::vector<uint8_t>& bgra);

}  // namespace quarn::test

#endif
