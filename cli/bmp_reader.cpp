// BMP images: the 12-byte core header and the 40- to 124-byte info headers;
// 1-, 4- and 8-bit palette pixels, 16- and 32-bit pixels with the default
// layout or bit-field masks, and 24-bit pixels; rows bottom to top or (with
// a negative height) top to bottom. Run-length encoded BMP files are
// refused.
#include <vector>

#include "codec/core/little_endian.h"
#include "picture_codecs.h"

namespace quarn::cli {

namespace {

// The header that starts with "BM"; the header after it begins at this offset with four bytes
// giving its own size.
constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;
// Compression codes that are read: 0 is plain pixels, 3 and 6 are bit-field masks (6 with an alpha
// mask); 1 and 2 are the run-length kinds refused in ParseLayout.
constexpr uint32_t kPlain = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

// One colour channel held in a bit mask of the pixel value.
struct Channel {
  uint32_t mask = 0;
  uint32_t shift = 0;
  uint32_t max = 0;  // the largest value of the field

  // The shift counts the zero bits below the mask and max is the field shifted down: mask 0x7C00
  // gives shift 10 and max 31; a zero mask leaves both 0.
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!mask) return;
    while (!((mask >> shift) & 1)) ++shift;
    max = mask >> shift;
  }
  uint8_t Extract(uint32_t pixel) const {
    if (!mask) return 0;
    const uint64_t field = (pixel & mask) >> shift;
    // Scales the field to 0..255 with rounding: a 5-bit value of 16 gives (16*255+15)/31 = 132.
    // The 64-bit field keeps field*255 in range for masks as wide as 32 bits.
    return static_cast<uint8_t>((field * 255 + max / 2) / max);
  }
};

// Filled by ParseLayout and read by DecodeBmp; a channel whose mask stays 0 extracts as 0.
struct BmpLayout {
  int64_t width = 0;
  int64_t height = 0;  // negative: top row first
  uint32_t bits = 0;
  uint32_t compression = 0;
  uint32_t paletteAt = 0;  // file offset of the palette
  // Info headers store four bytes per palette entry and core headers three; only the first three
  // bytes are copied, as blue, green, red.
  uint32_t paletteEntryBytes = 4;
  uint32_t paletteCount = 0;
  Channel red, green, blue, alpha;
};

bool Fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

// Reads the info header and the masks that follow it.
bool ParseLayout(const uint8_t* data, size_t size, BmpLayout& layout, std::string& error) {
  // DecodeBmp has already checked that at least 18 bytes exist, so this read stays inside the
  // data.
  const uint32_t headerBytes = LoadLE32(data + kFileHeaderBytes);
  const size_t infoAt = kFileHeaderBytes;
  // Accepted sizes are 12, or 40 through 124 except 64.
  if (headerBytes != kCoreHeaderBytes && (headerBytes < kInfoHeaderBytes || headerBytes > 124 || headerBytes == 64))
    return Fail(error, "a BMP header kind the tool does not read (" + std::to_string(headerBytes) + " bytes)");
  if (infoAt + headerBytes > size) return Fail(error, "the BMP header is truncated");
  const uint8_t* info = data + infoAt;
  uint32_t planes = 0;
  if (headerBytes == kCoreHeaderBytes) {
    layout.width = LoadLE16(info + 4);
    layout.height = LoadLE16(info + 6);
    planes = LoadLE16(info + 8);
    layout.bits = LoadLE16(info + 10);
    layout.paletteEntryBytes = 3;
  } else {
    // Read as signed 32-bit so that a negative height, meaning top row first, survives into the
    // 64-bit field.
    layout.width = static_cast<int32_t>(LoadLE32(info + 4));
    layout.height = static_cast<int32_t>(LoadLE32(info + 8));
    planes = LoadLE16(info + 12);
    layout.bits = LoadLE16(info + 14);
    layout.compression = LoadLE32(info + 16);
    // A count of 0 means the full palette; it is corrected below, once the bit depth is checked.
    layout.paletteCount = LoadLE32(info + 32);
  }
  if (planes != 1) return Fail(error, "a BMP header with " + std::to_string(planes) + " planes");
  if (layout.compression == 1 || layout.compression == 2)
    return Fail(error, "run-length encoded BMP images are not read (save it uncompressed)");
  if (layout.compression != kPlain && layout.compression != kBitFields && layout.compression != kAlphaBitFields)
    return Fail(error, "a BMP compression the tool does not read (" + std::to_string(layout.compression) + ")");
  const uint32_t b = layout.bits;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
    return Fail(error, "a BMP of " + std::to_string(b) + " bits per pixel");
  if (layout.compression != kPlain && b != 16 && b != 32)
    return Fail(error, "BMP bit-field masks on " + std::to_string(b) + "-bit pixels");

  size_t after = infoAt + headerBytes;
  if (layout.compression != kPlain) {
    // Masks: inside the larger headers, or right after the 40-byte one.
    const size_t masksAt = infoAt + kInfoHeaderBytes;
    // Bit fields with alpha, or a header of 56 bytes or more, give four masks; otherwise three. A
    // 40-byte header with code 3 reads masks at offsets 40, 44 and 48 past the info start and
    // moves `after` on by 12.
    const size_t maskCount = layout.compression == kAlphaBitFields ? 4 : (headerBytes >= 56 ? 4 : 3);
    if (masksAt + maskCount * 4 > size) return Fail(error, "the BMP bit-field masks are truncated");
    layout.red = Channel(LoadLE32(data + masksAt));
    layout.green = Channel(LoadLE32(data + masksAt + 4));
    layout.blue = Channel(LoadLE32(data + masksAt + 8));
    if (maskCount == 4) layout.alpha = Channel(LoadLE32(data + masksAt + 12));
    // The larger headers hold the masks inside themselves, so only the 40-byte one pushes the
    // palette start past them.
    if (headerBytes == kInfoHeaderBytes) after += maskCount * 4;
    // 16-bit pixels are read as two bytes, so a mask above 0xFFFF would reach bits that are never
    // there.
    const uint64_t limit = b == 32 ? 0xFFFFFFFFull : 0xFFFFull;
    for (const Channel* c : {&layout.red, &layout.green, &layout.blue, &layout.alpha}) {
      if (c->mask > limit) return Fail(error, "a BMP bit-field mask wider than its pixels");
    }
  } else if (b == 16) {
    // Plain 16-bit pixels are 5-5-5 with the top bit unused and no alpha; plain 32-bit pixels take
    // alpha from the top byte.
    layout.red = Channel(0x7C00);
    layout.green = Channel(0x03E0);
    layout.blue = Channel(0x001F);
  } else if (b == 32) {
    layout.red = Channel(0x00FF0000);
    layout.green = Channel(0x0000FF00);
    layout.blue = Channel(0x000000FF);
    layout.alpha = Channel(0xFF000000);
  }
  if (b <= 8) {
    // As many entries as the header declares (all 2^bits when it says 0),
    // but no more than fit before the pixels: writers often store fewer.
    const uint64_t pixelsAt = LoadLE32(data + 10);
    // Counts only whole entries between the palette and the pixels: after 54 and pixels at 1078
    // with 4-byte entries give room for 256.
    const uint64_t room = pixelsAt > after ? (pixelsAt - after) / layout.paletteEntryBytes : 0;
    const uint32_t most = 1u << b;
    if (layout.paletteCount == 0 || layout.paletteCount > most) layout.paletteCount = most;
    if (layout.paletteCount > room) layout.paletteCount = static_cast<uint32_t>(room);
    layout.paletteAt = static_cast<uint32_t>(after);
    if (after + static_cast<uint64_t>(layout.paletteCount) * layout.paletteEntryBytes > size)
      return Fail(error, "the BMP palette is truncated");
  }
  return true;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error) {
  if (size < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M') return Fail(error, "not a BMP image");
  BmpLayout layout;
  if (!ParseLayout(data, size, layout, error)) return false;
  const bool topFirst = layout.height < 0;
  // A negative width becomes 0 here and is refused just below.
  const uint64_t width = layout.width > 0 ? static_cast<uint64_t>(layout.width) : 0;
  const uint64_t height = static_cast<uint64_t>(topFirst ? -layout.height : layout.height);
  if (layout.width < 0) return Fail(error, "a BMP with a negative width");
  if (!CheckPictureSides(width, height, maxPixels, error)) return false;

  // Each stored row is padded to a multiple of 4 bytes, while the last row needs only rowBytes: 3
  // pixels of 24 bits take 9 bytes in a 12-byte stride.
  const uint64_t rowStride = (width * layout.bits + 31) / 32 * 4;
  const uint64_t rowBytes = (width * layout.bits + 7) / 8;
  const uint64_t pixelsAt = LoadLE32(data + 10);
  // Checks that the last row, at (height-1)*rowStride, has rowBytes left, by dividing instead of
  // multiplying so the sum cannot overflow.
  if (pixelsAt > size || rowBytes > size - pixelsAt || height - 1 > (size - pixelsAt - rowBytes) / rowStride)
    return Fail(error, "the BMP pixel data is truncated");

  std::vector<uint8_t> bgra(static_cast<size_t>(width * height) * 4);
  const uint32_t bytesPerPixel = layout.bits / 8;
  for (uint64_t row = 0; row < height; ++row) {
    const uint8_t* in = data + pixelsAt + row * rowStride;
    // Rows stored bottom to top fill the picture from its last row upward.
    uint8_t* out = bgra.data() + (topFirst ? row : height - 1 - row) * width * 4;
    for (uint64_t x = 0; x < width; ++x, out += 4) {
      if (layout.bits <= 8) {
        const uint64_t bitAt = x * layout.bits;
        // Packed pixels lie with the leftmost in the high bits: 4-bit pixel x=1 has bitAt 4 and
        // shift 8-4-4 = 0, the low nibble.
        const uint32_t index = (in[bitAt / 8] >> (8 - layout.bits - bitAt % 8)) & ((1u << layout.bits) - 1);
        // The palette can hold fewer than 2^bits entries after clamping, so every index is
        // checked.
        if (index >= layout.paletteCount) return Fail(error, "a colour index outside the BMP palette");
        const uint8_t* entry = data + layout.paletteAt + index * layout.paletteEntryBytes;
        out[0] = entry[0];
        out[1] = entry[1];
        out[2] = entry[2];
        out[3] = 255;
      } else if (layout.bits == 24) {
        const uint8_t* p = in + x * 3;
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out[3] = 255;
      } else {
        const uint8_t* p = in + x * bytesPerPixel;
        // Only 16- or 32-bit pixels reach here, so bytesPerPixel is 2 or 4.
        const uint32_t value = bytesPerPixel == 4 ? LoadLE32(p) : LoadLE16(p);
        out[0] = layout.blue.Extract(value);
        out[1] = layout.green.Extract(value);
        out[2] = layout.red.Extract(value);
        out[3] = layout.alpha.mask ? layout.alpha.Extract(value) : 255;
      }
    }
  }
  // Most 32-bit BMP files keep a zero in the fourth byte: such a picture is
  // opaque, not fully transparent.
  const bool hasAlpha = layout.alpha.mask != 0 && !MakeOpaqueIfAlphaAllZero(bgra);
  picture.width = static_cast<int32_t>(width);
  picture.height = static_cast<int32_t>(height);
  picture.hasAlpha = hasAlpha;
  picture.bgra = std::move(bgra);
  return true;
}

}  // namespace quarn::cli
