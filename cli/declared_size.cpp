#include "declared_size.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "path_names.h"
#include "platform/platform.h"

namespace quarn::cli {

namespace {

// Enough for the headers, and for the metadata segments a JPEG may carry
// before its frame header.
constexpr size_t kHeadBytes = 256 * 1024;

// The best ratio deflate reaches (PNG data, compressed ACE).
constexpr uint64_t kDeflateRatio = 1032;

uint32_t BE16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
uint32_t BE32(const uint8_t* p) { return BE16(p) << 16 | BE16(p + 2); }
uint32_t LE16(const uint8_t* p) { return uint32_t{p[1]} << 8 | p[0]; }
uint32_t LE32(const uint8_t* p) { return LE16(p + 2) << 16 | LE16(p); }
uint64_t Magnitude(uint32_t field) {
  const auto value = static_cast<int32_t>(field);
  return value < 0 ? uint64_t{0} - static_cast<int64_t>(value) : static_cast<uint64_t>(value);
}
uint64_t CeilDiv(uint64_t a, uint64_t b) { return a / b + (a % b != 0 ? 1 : 0); }
// Products of declared sizes, held at the largest value instead of wrapping.
uint64_t Times(uint64_t a, uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }
uint64_t Plus(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

bool StartsWith(const std::vector<uint8_t>& head, const char* text, size_t length) {
  return head.size() >= length && std::memcmp(head.data(), text, length) == 0;
}

bool Png(const std::vector<uint8_t>& h, DeclaredSize& d) {
  if (!StartsWith(h, "\x89PNG\r\n\x1a\n", 8) || h.size() < 26) return false;
  static const uint64_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const uint8_t colourType = h[25];
  const uint64_t channels = colourType < 7 ? kChannels[colourType] : 0;
  d = {"PNG", BE32(&h[16]), BE32(&h[20]), 0};
  // Every row is a filter byte and its samples, deflated.
  const uint64_t rowBytes = 1 + CeilDiv(Times(d.width, (channels ? channels : 1) * uint64_t{h[24]}), 8);
  d.leastBytes = 33 + Times(d.height, rowBytes) / kDeflateRatio;
  return true;
}

bool Jpeg(const std::vector<uint8_t>& h, DeclaredSize& d) {
  if (!StartsWith(h, "\xFF\xD8", 2)) return false;
  for (size_t at = 2; at + 9 < h.size();) {
    if (h[at] != 0xFF) return false;
    const uint8_t marker = h[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      d = {"JPEG", BE16(&h[at + 7]), BE16(&h[at + 5]), 0};
      // Huffman-coded scans spend at least one bit on each 8 x 8 block of
      // the first component; arithmetic coding (0xC9 and up) has no such
      // floor.
      const bool huffman = marker < 0xC9;
      d.leastBytes = huffman ? CeilDiv(Times(CeilDiv(d.width, 8), CeilDiv(d.height, 8)), 8) : 0;
      return true;
    }
    at += 2 + BE16(&h[at + 2]);
  }
  return false;
}

bool Bmp(const std::vector<uint8_t>& h, DeclaredSize& d) {
  if (!StartsWith(h, "BM", 2) || h.size() < 30) return false;
  const uint32_t pixelsAt = LE32(&h[10]);
  const uint32_t infoSize = LE32(&h[14]);
  uint64_t bits = 0;
  uint32_t compression = 0;
  if (infoSize == 12) {
    d = {"BMP", LE16(&h[18]), LE16(&h[20]), 0};
    bits = LE16(&h[24]);
  } else {
    if (h.size() < 34) return false;
    d = {"BMP", Magnitude(LE32(&h[18])), Magnitude(LE32(&h[22])), 0};
    bits = LE16(&h[28]);
    compression = LE32(&h[30]);
  }
  if (compression == 0 || compression == 3 || compression == 6) {
    // Plain rows, each padded to 4 bytes; the last row's padding may be
    // missing.
    const uint64_t rowBits = Times(d.width, bits);
    d.leastBytes =
        d.height == 0 ? 0 : Plus(pixelsAt, Plus(Times(d.height - 1, CeilDiv(rowBits, 32) * 4), CeilDiv(rowBits, 8)));
  } else if (compression == 1 || compression == 2) {
    // Run-length data can skip up to 255 x 255 pixels with 4 bytes.
    d.leastBytes = pixelsAt + Times(d.width, d.height) / 16384;
  } else if (compression > 6) {
    // A texture behind a BMP header (an FS70 block format): at least four
    // bits per pixel.
    d.kind = "BMP texture";
    d.leastBytes = pixelsAt + Times(d.width, d.height) / 2;
  }
  return true;
}

bool Tga(const std::vector<uint8_t>& h, DeclaredSize& d) {
  if (h.size() < 18) return false;
  const uint8_t type = h[2];
  const uint64_t pixelBytes = CeilDiv(h[16], 8);
  const uint64_t mapBytes = h[1] ? uint64_t{LE16(&h[5])} * CeilDiv(h[7], 8) : 0;
  d = {"TGA", LE16(&h[12]), LE16(&h[14]), 0};
  const uint64_t start = 18 + h[0] + mapBytes;
  if (type >= 1 && type <= 3) {
    d.leastBytes = start + Times(Times(d.width, d.height), pixelBytes);
  } else if (type >= 9 && type <= 11) {
    // A run packet: one byte and one pixel for up to 128 pixels.
    d.leastBytes = start + CeilDiv(Times(d.width, d.height), 128) * (1 + pixelBytes);
  }
  return true;
}

bool Dds(const std::vector<uint8_t>& h, DeclaredSize& d) {
  if (!StartsWith(h, "DDS ", 4) || h.size() < 32) return false;
  const bool volume = (LE32(&h[8]) & 0x800000u) != 0;
  const uint64_t depth = volume && LE32(&h[24]) > 0 ? LE32(&h[24]) : 1;
  // Slices count as rows; beyond 2^32 rows nothing fits anyway.
  d = {"DDS", LE32(&h[16]), std::min<uint64_t>(uint64_t{LE32(&h[12])} * depth, 0xFFFFFFFFu), 0};
  // No stored format takes less than four bits per pixel.
  d.leastBytes = 128 + Times(d.width, d.height) / 2;
  return true;
}

// Plain ACE files only: a compressed one holds its header inside the
// deflated data, for its reader to check.
bool Ace(const std::vector<uint8_t>& h, DeclaredSize& d) {
  if (!StartsWith(h, "SIMISA@@@@@@@@@@", 16) || h.size() < 32) return false;
  d = {"ACE", LE32(&h[24]), LE32(&h[28]), 0};
  d.leastBytes = 16 + Times(d.width, d.height) / 2;
  return true;
}

std::string PixelsText(uint64_t pixels) {
  if (pixels == kDefaultMaxPixels) return "16384x16384";
  return std::to_string(pixels);
}

}  // namespace

bool ReadDeclaredSize(const std::vector<uint8_t>& head, bool tgaByName, DeclaredSize& declared) {
  return Png(head, declared) || Jpeg(head, declared) || Bmp(head, declared) || Dds(head, declared) ||
         Ace(head, declared) || (tgaByName && Tga(head, declared));
}

bool CheckPixelCount(int64_t width, int64_t height, uint64_t maxPixels, std::string& error) {
  if (width < 0 || height < 0 || Times(static_cast<uint64_t>(width), static_cast<uint64_t>(height)) <= maxPixels)
    return true;
  error = "the image is " + std::to_string(width) + "x" + std::to_string(height) + ", more than the " +
          PixelsText(maxPixels) + " pixels that --max-pixels allows";
  return false;
}

bool CheckDeclaredSize(const std::string& path, uint64_t maxPixels, std::string& error) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) return true;  // the reader reports it
  std::vector<uint8_t> head(kHeadBytes);
  head.resize(std::fread(head.data(), 1, head.size(), file));
  std::fclose(file);
  DeclaredSize declared;
  if (!ReadDeclaredSize(head, LowerExtension(path) == ".tga", declared)) return true;
  std::error_code sizeError;
  const uint64_t fileBytes = std::filesystem::file_size(platform::FilesystemPath(path), sizeError);
  if (!sizeError && fileBytes < declared.leastBytes) {
    error = std::string("truncated or malformed: the ") + declared.kind + " header declares " +
            std::to_string(declared.width) + "x" + std::to_string(declared.height) + " pixels, which need at least " +
            std::to_string(declared.leastBytes) + " bytes, but the file holds " + std::to_string(fileBytes);
    return false;
  }
  // No side above 2^32 - 1 comes out of these headers, so products stay
  // within 64 bits.
  if (!CheckPixelCount(static_cast<int64_t>(declared.width), static_cast<int64_t>(declared.height), maxPixels, error))
    return false;
  return true;
}

}  // namespace quarn::cli
