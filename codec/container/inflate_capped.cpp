/*
 * Inflates a zlib stream into a vector that grows in chunks. The cap is checked before each chunk,
 * so the output never grows past `cap`. Every return after a successful init ends the zlib stream
 * first.
 */
#include "codec/container/inflate_capped.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace quarn {

bool InflateCapped(const uint8_t* data, size_t size, uint64_t cap, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    error = "cannot start inflating the data";
    return false;
  }
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = uInt(std::min<size_t>(size, UINT_MAX));
  int status = Z_OK;
  try {
    while (status == Z_OK) {
      if (out.size() >= cap) {
        error = "the data inflates to more than " + std::to_string(cap >> 20) + " MiB";
        inflateEnd(&stream);
        return false;
      }
      // Each chunk doubles the output (at least 64 KiB) but never goes past the cap. With 100 KiB
      // written so far and a 1 MiB cap, the next chunk is 100 KiB.
      const size_t chunk = size_t(std::min<uint64_t>(cap - out.size(), std::max<size_t>(out.size(), 1 << 16)));
      const size_t before = out.size();
      out.resize(before + chunk);
      stream.next_out = out.data() + before;
      stream.avail_out = uInt(std::min<size_t>(chunk, UINT_MAX));
      status = inflate(&stream, Z_NO_FLUSH);
      // Shrinks back to what inflate actually wrote, so `out` holds only produced bytes.
      out.resize(before + (chunk - stream.avail_out));
    }
  } catch (const std::bad_alloc&) {
    inflateEnd(&stream);
    error = "not enough memory to inflate the data";
    return false;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    // Z_BUF_ERROR means inflate could make no progress; the loop always offers output space, so
    // here it means the input ran out.
    error = status == Z_BUF_ERROR ? "the compressed data is cut off" : "the compressed data is damaged";
    return false;
  }
  return true;
}

}  // namespace quarn
