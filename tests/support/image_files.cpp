/*
 * Builds TGA and BMP files in memory from field structs and raw pixel bytes, and writes byte
 * vectors to disk. TgaFile lays out an 18-byte header, then the image ID, then the pixels exactly
 * as given. BmpFile fills a 14-byte file header and a 40-byte info header, adds an optional
 * palette, then stores each pixel row padded to a multiple of four bytes with a chosen pad byte.
 * BmpRowLength gives that padded length and is also used by tests that read BMP rows back.
 */
#include "support/image_files.h"

#include <algorithm>
#include <fstream>

#include "codec/core/little_endian.h"

namespace quarn {

// Bytes 3 to 11 (colour map spec and origin) stay zero; only the ID length, types, width, height,
// depth and descriptor are set.
std::vector<uint8_t> TgaFile(const TgaFields& fields, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> file(18, 0);
  file[0] = static_cast<uint8_t>(fields.imageId.size());
  file[1] = fields.colourMapType;
  file[2] = fields.imageType;
  StoreLE16(file.data() + 12, static_cast<uint32_t>(fields.width));
  StoreLE16(file.data() + 14, static_cast<uint32_t>(fields.height));
  file[16] = fields.bitsPerPixel;
  file[17] = fields.descriptor;
  file.insert(file.end(), fields.imageId.begin(), fields.imageId.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

// Rounds the row up to a multiple of four bytes: width 3 at 3 bytes is 9, giving 12; width 2 at 1
// byte is 2, giving 4.
size_t BmpRowLength(int32_t width, int32_t bytesPerPixel) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel) + 3) / 4 * 4;
}

std::vector<uint8_t> BmpFile(const BmpFields& fields, const std::vector<uint8_t>& pixels) {
  const int32_t bytesPerPixel = fields.bitsPerPixel / 8;
  std::vector<uint8_t> palette = fields.palette;
  // An 8-bit file without a given palette gets a 256-entry grey ramp, entry i being (i, i, i, 0).
  if (fields.bitsPerPixel == 8 && palette.empty()) {
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
  }
  // A zero pixelOffset puts the rows right after the headers and palette: 54 with no palette, 54 +
  // 1024 = 1078 for the grey ramp.
  const uint32_t offset = fields.pixelOffset ? fields.pixelOffset : static_cast<uint32_t>(54 + palette.size());
  // A negative (top-down) height still stores |height| rows; the header keeps the signed value.
  const int32_t rows = fields.height < 0 ? -fields.height : fields.height;
  const size_t rowLength = BmpRowLength(fields.width, bytesPerPixel);
  const size_t pixelRowBytes = static_cast<size_t>(fields.width) * static_cast<size_t>(bytesPerPixel);

  std::vector<uint8_t> file(offset, 0);
  file[0] = static_cast<uint8_t>(fields.signature[0]);
  file[1] = static_cast<uint8_t>(fields.signature[1]);
  StoreLE32(file.data() + 2, static_cast<uint32_t>(offset + rowLength * static_cast<size_t>(rows)));
  StoreLE32(file.data() + 10, offset);
  StoreLE32(file.data() + 14, 40);
  StoreLE32(file.data() + 18, static_cast<uint32_t>(fields.width));
  StoreLE32(file.data() + 22, static_cast<uint32_t>(fields.height));
  StoreLE16(file.data() + 26, 1);
  StoreLE16(file.data() + 28, fields.bitsPerPixel);
  StoreLE32(file.data() + 34, static_cast<uint32_t>(rowLength * static_cast<size_t>(rows)));
  if (!palette.empty()) {
    StoreLE32(file.data() + 46, static_cast<uint32_t>(palette.size() / 4));
    std::copy(palette.begin(), palette.end(), file.begin() + 54);
  }
  // Rows missing from `pixels` are zero.
  std::vector<uint8_t> all = pixels;
  // Short pixel data is extended with zeros to rows * pixelRowBytes; extra bytes beyond that are
  // never copied.
  all.resize(std::max(all.size(), pixelRowBytes * static_cast<size_t>(rows)), 0);
  for (int32_t y = 0; y < rows; ++y) {
    const auto row = all.begin() + static_cast<std::ptrdiff_t>(y * pixelRowBytes);
    file.insert(file.end(), row, row + static_cast<std::ptrdiff_t>(pixelRowBytes));
    // The gap from pixelRowBytes to rowLength is filled with padByte: width 2 at 3 bytes gives 6
    // pixel bytes, then 2 pad bytes.
    file.insert(file.end(), rowLength - pixelRowBytes, fields.padByte);
  }
  return file;
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Binary mode writes the bytes unchanged, and trunc replaces whatever the file held before.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quarn
