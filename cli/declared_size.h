// Decompression bombs: what an image or texture file's header declares,
// read before any decoder runs, so that a small file cannot make the tool
// allocate gigabytes. A file is refused when it declares more pixels than
// the limit (--max-pixels), or more than its bytes can hold in its format
// at that format's best compression (then it is truncated or malformed).
#ifndef QUARN_CLI_DECLARED_SIZE_H
#define QUARN_CLI_DECLARED_SIZE_H

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::cli {

// The tool's default ceiling on the pixels of one picture: 16384 x 16384.
constexpr uint64_t kDefaultMaxPixels = uint64_t{16384} * 16384;

struct DeclaredSize {
  const char* kind = "";
  uint64_t width = 0;
  uint64_t height = 0;       // slices of a volume counted in
  uint64_t leastBytes = 0;   // the smallest file that can hold those pixels
};

// Reads the declaration from the first bytes of a PNG, JPEG, BMP (FS70
// textures included), DDS or ACE file, or of a TGA file when `tgaByName`
// (TGA has no signature). False when the header is not one of these or too
// short to tell: the decoder then decides alone.
bool ReadDeclaredSize(const std::vector<uint8_t>& head, bool tgaByName, DeclaredSize& declared);

// Refuses `path` before decoding (false with `error` set) when its header
// declares more than `maxPixels` pixels or more than its bytes can hold.
bool CheckDeclaredSize(const std::string& path, uint64_t maxPixels, std::string& error);

// Refuses decoded sides above `maxPixels`, for files without a header the
// probe knows.
bool CheckPixelCount(int64_t width, int64_t height, uint64_t maxPixels, std::string& error);

}  // namespace quarn::cli

#endif
