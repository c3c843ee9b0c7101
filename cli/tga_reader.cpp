// TGA images: true colour (15, 16, 24, 32 bits), grey (8 bits) and
// colour-mapped (8-bit indices into a map of 15-, 16-, 24- or 32-bit
// entries), each plain or run-length encoded, in any of the four corner
// orders.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codec/core/little_endian.h"
#include "picture_codecs.h"

namespace quarn::cli {

namespace {

constexpr size_t kHeaderBytes = 18;

struct TgaHeader {
  uint32_t idLength;
  uint32_t mapType;
  uint32_t imageType;
  uint32_t mapFirst;
  uint32_t mapLength;
  uint32_t mapEntryBits;
  uint32_t width;
  uint32_t height;
  uint32_t pixelBits;
  uint32_t descriptor;

  uint32_t AlphaBits() const { return descriptor & 0x0F; }
  bool RightToLeft() const { return (descriptor & 0x10) != 0; }
  bool TopToBottom() const { return (descriptor & 0x20) != 0; }
  bool RunLength() const { return imageType >= 9; }
  uint32_t BaseType() const { return imageType & 7; }  // 1 colour-mapped, 2 true colour, 3 grey
};

TgaHeader ParseHeader(const uint8_t* b) {
  return {b[0],           b[1],           b[2],           LoadLE16(b + 3), LoadLE16(b + 5),
          b[7],           LoadLE16(b + 12), LoadLE16(b + 14), b[16],         b[17]};
}

bool IsColourDepth(uint32_t bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

bool HeaderIsTga(const TgaHeader& h) {
  if (h.mapType > 1) return false;
  switch (h.imageType) {
    case 1:
    case 9:
      return h.mapType == 1 && h.pixelBits == 8 && IsColourDepth(h.mapEntryBits);
    case 2:
    case 10:
      return IsColourDepth(h.pixelBits);
    case 3:
    case 11:
      return h.pixelBits == 8;
    default:
      return false;
  }
}

// One stored colour (15, 16, 24 or 32 bits) as blue, green, red, alpha.
// A 16-bit colour's top bit is alpha only when the header declares one
// alpha bit.
void ColourToBgra(const uint8_t* at, uint32_t bits, bool alphaBit, uint8_t* out) {
  if (bits == 15 || bits == 16) {
    const uint32_t v = LoadLE16(at);
    const auto expand = [](uint32_t q) { return static_cast<uint8_t>((q << 3) | (q >> 2)); };
    out[0] = expand(v & 0x1F);
    out[1] = expand((v >> 5) & 0x1F);
    out[2] = expand((v >> 10) & 0x1F);
    out[3] = (alphaBit && bits == 16 && !(v & 0x8000)) ? 0 : 255;
    return;
  }
  out[0] = at[0];
  out[1] = at[1];
  out[2] = at[2];
  out[3] = bits == 32 ? at[3] : 255;
}

// Turns one stored pixel into BGRA; `map` is the converted colour map of a
// colour-mapped image.
class PixelConverter {
 public:
  PixelConverter(const TgaHeader& h, std::vector<uint8_t> map)
      : type_(h.BaseType()), bits_(h.pixelBits), alphaBit_(h.AlphaBits() >= 1), mapFirst_(h.mapFirst),
        map_(std::move(map)) {}

  uint32_t StoredBytes() const { return (bits_ + 7) / 8; }

  bool Convert(const uint8_t* at, uint8_t* out) const {
    if (type_ == 3) {
      out[0] = out[1] = out[2] = at[0];
      out[3] = 255;
      return true;
    }
    if (type_ == 1) {
      const uint32_t index = at[0];
      if (index < mapFirst_ || (index - mapFirst_) * 4 >= map_.size()) return false;
      std::memcpy(out, map_.data() + (index - mapFirst_) * 4, 4);
      return true;
    }
    ColourToBgra(at, bits_, alphaBit_, out);
    return true;
  }

 private:
  uint32_t type_;
  uint32_t bits_;
  bool alphaBit_;
  uint32_t mapFirst_;
  std::vector<uint8_t> map_;
};

// Reads the pixels in file order into `out` (width x height BGRA).
bool ReadPixels(const TgaHeader& h, const PixelConverter& convert, const uint8_t* data, size_t size,
                std::vector<uint8_t>& out, std::string& error) {
  const uint64_t count = static_cast<uint64_t>(h.width) * h.height;
  const uint32_t stored = convert.StoredBytes();
  const std::string badIndex = "a colour index outside the colour map";
  if (!h.RunLength()) {
    if (count * stored > size) {
      error = "the TGA pixel data is truncated";
      return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
      if (!convert.Convert(data + i * stored, out.data() + i * 4)) {
        error = badIndex;
        return false;
      }
    }
    return true;
  }
  size_t at = 0;
  uint64_t done = 0;
  while (done < count) {
    if (at >= size) {
      error = "the TGA run-length data is truncated";
      return false;
    }
    const uint32_t packet = data[at++];
    const uint64_t length = std::min<uint64_t>((packet & 0x7F) + 1, count - done);
    const bool repeated = (packet & 0x80) != 0;
    const uint64_t storedPixels = repeated ? 1 : (packet & 0x7F) + 1;
    if (storedPixels * stored > size - at) {
      error = "the TGA run-length data is truncated";
      return false;
    }
    for (uint64_t i = 0; i < length; ++i) {
      if (!convert.Convert(data + at + (repeated ? 0 : i * stored), out.data() + (done + i) * 4)) {
        error = badIndex;
        return false;
      }
    }
    at += storedPixels * stored;
    done += length;
  }
  return true;
}

// Puts the rows top to bottom and the pixels of each row left to right.
void ToTopLeftOrder(const TgaHeader& h, std::vector<uint8_t>& bgra) {
  const size_t rowBytes = static_cast<size_t>(h.width) * 4;
  if (!h.TopToBottom()) {
    for (size_t top = 0, bottom = h.height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(bgra.begin() + top * rowBytes, bgra.begin() + (top + 1) * rowBytes,
                       bgra.begin() + bottom * rowBytes);
  }
  if (h.RightToLeft()) {
    for (size_t y = 0; y < h.height; ++y) {
      uint8_t* row = bgra.data() + y * rowBytes;
      for (size_t left = 0, right = h.width - 1; left < right; ++left, --right)
        std::swap_ranges(row + left * 4, row + left * 4 + 4, row + right * 4);
    }
  }
}

}  // namespace

bool DecodeTga(const uint8_t* data, size_t size, uint64_t maxPixels, Picture& picture, std::string& error) {
  const TgaHeader h = size >= kHeaderBytes ? ParseHeader(data) : TgaHeader{};
  if (size < kHeaderBytes || !HeaderIsTga(h)) {
    error = "not a PNG, JPEG, BMP or TGA image, or a TGA kind the tool does not read";
    return false;
  }
  if (!CheckPictureSides(h.width, h.height, maxPixels, error)) return false;

  size_t at = kHeaderBytes + h.idLength;
  const uint32_t mapEntryBytes = (h.mapEntryBits + 7) / 8;
  const uint64_t mapBytes = h.mapType == 1 ? static_cast<uint64_t>(h.mapLength) * mapEntryBytes : 0;
  if (at + mapBytes > size) {
    error = "the TGA colour map is truncated";
    return false;
  }
  std::vector<uint8_t> map;
  if (h.BaseType() == 1) {
    map.resize(static_cast<size_t>(h.mapLength) * 4);
    for (uint32_t i = 0; i < h.mapLength; ++i)
      ColourToBgra(data + at + i * mapEntryBytes, h.mapEntryBits, h.AlphaBits() >= 1, map.data() + i * 4);
  }
  at += mapBytes;

  const PixelConverter convert(h, std::move(map));
  // A run-length packet of one pixel's bytes plus its count byte yields at
  // most 128 pixels: a file too short for its sides is refused before the
  // picture is allocated.
  const uint64_t pixels = static_cast<uint64_t>(h.width) * h.height;
  const uint64_t remaining = size - at;
  const uint64_t mostPixels =
      h.RunLength() ? (remaining / (1 + convert.StoredBytes()) + 1) * 128 : remaining / convert.StoredBytes();
  if (pixels > mostPixels) {
    error = "the TGA pixel data is truncated";
    return false;
  }
  std::vector<uint8_t> bgra(static_cast<size_t>(pixels) * 4);
  if (!ReadPixels(h, convert, data + at, size - at, bgra, error)) return false;
  ToTopLeftOrder(h, bgra);

  const uint32_t colourBits = h.BaseType() == 1 ? h.mapEntryBits : h.pixelBits;
  bool hasAlpha = colourBits == 32 || (colourBits == 16 && h.AlphaBits() >= 1);
  // Many writers store 32-bit pixels with a fourth byte of zero and declare
  // no alpha bits: such a picture is opaque, not fully transparent.
  if (colourBits == 32 && h.AlphaBits() == 0 && MakeOpaqueIfAlphaAllZero(bgra)) hasAlpha = false;
  picture.width = static_cast<int32_t>(h.width);
  picture.height = static_cast<int32_t>(h.height);
  picture.hasAlpha = hasAlpha;
  picture.bgra = std::move(bgra);
  return true;
}

}  // namespace quarn::cli
