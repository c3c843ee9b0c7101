// libFuzzer target: the quarn tool's BMP decoder on any bytes.
#include "fuzz_image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return quarn::fuzz::FuzzImageDecoder(quarn::cli::DecodeBmp, data, size);
}
