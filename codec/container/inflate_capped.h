// Inflating a zlib stream from an untrusted file without letting it grow
// beyond a ceiling.
#ifndef QUARN_CODEC_CONTAINER_INFLATE_CAPPED_H
#define QUARN_CODEC_CONTAINER_INFLATE_CAPPED_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quarn {

// Inflates the zlib stream in data[0, size) into `out`. The output grows as
// the stream produces bytes (nothing is reserved on the stream's word), and
// inflating stops with an error once it would pass `cap` bytes. False with
// `error` set for a damaged or cut-off stream.
bool InflateCapped(const uint8_t* data, size_t size, uint64_t cap, std::vector<uint8_t>& out, std::string& error);

}  // namespace quarn

#endif
