#include "codec/container/dds_reader.h"

#include <algorithm>
#include <cstring>

#include "codec/container/dds_layout.h"
#include "codec/decode/decode_surface.h"
#include "codec/decode/source_format.h"
#include "codec/core/little_endian.h"

namespace quarn {
namespace {

// Reads until `byteCount` bytes are in or the source runs dry; what is
// missing keeps its previous contents. Returns how many bytes came in.
size_t ReadFully(ByteSource& input, uint8_t* buffer, size_t byteCount) {
  size_t total = 0;
  while (total < byteCount) {
    const size_t got = input.Read(buffer + total, byteCount - total);
    if (got == 0) break;
    total += got;
  }
  return total;
}

// Passes over a level that is not shown, without allocating for it.
void Skip(ByteSource& input, uint64_t byteCount) {
  uint8_t scratch[4096];
  while (byteCount > 0) {
    const size_t want = size_t(std::min<uint64_t>(byteCount, sizeof scratch));
    const size_t got = input.Read(scratch, want);
    if (got == 0) return;
    byteCount -= got;
  }
}

uint8_t* ZeroedBytes(uint64_t byteCount) { return static_cast<uint8_t*>(std::calloc(size_t(byteCount), 1)); }

// Reads and decodes one top level of w x h and copies it into the picture at
// column `column`. False when memory runs out.
bool ReadTopLevel(ByteSource& input, const DdsLayout& layout, uint32_t w, uint32_t h, uint8_t* picture,
                  uint32_t column) {
  const uint64_t storedBytes = SourceLevelBytes(layout.formatCode, w, h);
  PictureBuffer stored(ZeroedBytes(storedBytes));
  PictureBuffer decoded(ZeroedBytes(uint64_t{w} * h * 4));
  if (!stored || !decoded) return false;
  ReadFully(input, stored.get(), size_t(storedBytes));

  SurfaceDesc source;
  source.width = w;
  source.height = h;
  source.surface = stored.get();
  SurfaceDesc output;
  DecodeSurface(source, output, decoded.get(), layout.formatCode);

  const size_t bpp = layout.bytesPerPixel;
  const size_t pictureRowBytes = size_t{layout.rowPixels} * bpp;
  for (uint32_t y = 0; y < output.height; ++y) {
    const uint8_t* from = decoded.get() + size_t{y} * size_t(output.pitch);
    uint8_t* to = picture + y * pictureRowBytes + size_t{column} * bpp;
    for (uint32_t x = 0; x < output.width; ++x, to += bpp, from += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      if (bpp == 4) to[3] = from[3];  // with 3 bytes the alpha is dropped
    }
  }
  return true;
}

// Reads the magic and the header and plans the picture; false when the file
// is not a readable DDS file or too large.
bool ReadLayout(ByteSource& input, SurfaceDesc& header, DdsLayout& layout) {
  uint8_t magic[4] = {};
  ReadFully(input, magic, sizeof magic);
  if (LoadLE32(magic) != kDdsMagic) return false;
  uint8_t headerBytes[kDdsHeaderSize] = {};
  ReadFully(input, headerBytes, sizeof headerBytes);
  header = ParseDdsHeader(headerBytes);
  return PlanDdsLayout(header, layout) == DdsLayoutResult::Ok;
}

// Reads one top level of w x h a band of rows at a time into `band` and
// decodes each band into the 24-bit picture; bytes past the file's end read
// as zeros, as the whole-level reader gives them.
void ReadTopLevelRgb(ByteSource& input, uint32_t formatCode, uint32_t w, uint32_t h, uint8_t* band,
                     uint32_t bandRows, uint8_t* rgb, size_t rgbPitch) {
  for (uint32_t y = 0; y < h; y += bandRows) {
    const uint32_t rows = std::min(bandRows, h - y);
    const size_t bytes = size_t(SourceLevelBytes(formatCode, w, rows));
    const size_t got = ReadFully(input, band, bytes);
    std::memset(band + got, 0, bytes - got);
    DecodeSurfaceRgb(band, w, rows, rgb + size_t{y} * rgbPitch, rgbPitch, formatCode);
  }
}

}  // namespace

PictureBuffer LoadDdsImage(ByteSource& input, int32_t& width, int32_t& height, int32_t& bytesPerPixel,
                           int32_t& rowPixels, int32_t& rowBytes) {
  SurfaceDesc header;
  DdsLayout layout;
  if (!ReadLayout(input, header, layout)) return nullptr;
  // The layout bounds the picture's width and height by 32767.
  const int32_t pictureWidth = int32_t(layout.sideBySide * header.width);
  const int32_t pictureHeight = int32_t(header.height);

  PictureBuffer picture(ZeroedBytes(layout.pictureBytes));
  if (!picture) return nullptr;
  uint32_t column = 0;
  for (uint32_t face = 0; face < layout.faces; ++face) {
    uint32_t w = header.width, h = header.height;
    for (uint32_t level = 0; level < layout.levels; ++level) {
      if (level == 0) {
        if (!ReadTopLevel(input, layout, w, h, picture.get(), column)) return nullptr;
      } else {
        Skip(input, SourceLevelBytes(layout.formatCode, w, h));
      }
      w = (w + 1) / 2;
      h = (h + 1) / 2;
    }
    column += header.width;
  }

  width = pictureWidth;
  height = pictureHeight;
  bytesPerPixel = int32_t(layout.bytesPerPixel);
  rowPixels = int32_t(layout.rowPixels);
  rowBytes = int32_t(layout.bytesPerPixel * layout.sideBySide * header.width);
  return picture;
}

PictureBuffer LoadDdsRgb(ByteSource& input, int32_t& width, int32_t& height) {
  SurfaceDesc header;
  DdsLayout layout;
  if (!ReadLayout(input, header, layout)) return nullptr;
  // The layout bounds the picture's width and height by 32767.
  const uint32_t pictureWidth = layout.sideBySide * header.width;
  const size_t rgbPitch = size_t{pictureWidth} * 3;
  // The faces cover the picture and every stored format writes each of its
  // pixels (a short file decodes from zeros), so only a format without a
  // decoder needs the picture cleared.
  const uint64_t pictureBytes = uint64_t{rgbPitch} * header.height;
  const bool decoded = IsBlockSource(layout.formatCode) || SourcePixelBytes(layout.formatCode) != 0;
  PictureBuffer rgb(decoded ? static_cast<uint8_t*>(std::malloc(size_t(pictureBytes))) : ZeroedBytes(pictureBytes));
  // Bands of whole block rows of about 64 KiB stored.
  const uint64_t rowBytes = std::max<uint64_t>(1, SourceLevelBytes(layout.formatCode, header.width, 4));
  const uint32_t bandRows = uint32_t(std::max<uint64_t>(1, (64 * 1024) / rowBytes)) * 4;
  PictureBuffer band(static_cast<uint8_t*>(std::malloc(size_t(SourceLevelBytes(layout.formatCode, header.width, bandRows)) + 1)));
  if (!rgb || !band) return nullptr;

  for (uint32_t face = 0; face < layout.faces; ++face) {
    uint32_t w = header.width, h = header.height;
    for (uint32_t level = 0; level < layout.levels; ++level) {
      if (level == 0) {
        ReadTopLevelRgb(input, layout.formatCode, w, h, band.get(), bandRows,
                        rgb.get() + size_t{face} * header.width * 3, rgbPitch);
        if (face + 1 == layout.faces) break;  // nothing after the last top level is shown
      } else {
        Skip(input, SourceLevelBytes(layout.formatCode, w, h));
      }
      w = (w + 1) / 2;
      h = (h + 1) / 2;
    }
  }
  width = int32_t(pictureWidth);
  height = int32_t(header.height);
  return rgb;
}

}  // namespace quarn
