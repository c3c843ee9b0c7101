/*
 * Turns the 124 header bytes into a SurfaceDesc and classifies the pixel format through the
 * table's reading rules. It then plans the one picture the reader fills, with every face's or
 * slice's top level placed side by side. Each row is sized for a face's whole chain of level
 * widths, and there are at least 8 rows when mip maps are present. PlanDdsLayout is the gate: it
 * rejects unknown formats, empty sizes and anything past the side or allocation limits before
 * narrowing any size to 32 bits.
 */
#include "codec/container/dds_layout.h"

#include <algorithm>

#include "codec/container/dds_pixel_format_table.h"
#include "codec/core/little_endian.h"
#include "codec/decode/source_format.h"

namespace quarn {

// Each word is read little-endian at its header offset; the pixel-format block's own size field is
// not kept.
SurfaceDesc ParseDdsHeader(const uint8_t bytes[kDdsHeaderSize]) {
  SurfaceDesc header;
  header.flags = LoadLE32(bytes + DdsFlags);
  header.height = LoadLE32(bytes + DdsHeight);
  header.width = LoadLE32(bytes + DdsWidth);
  header.pitch = int32_t(LoadLE32(bytes + DdsLinearSize));
  header.depth = LoadLE32(bytes + DdsDepth);
  header.mipCount = LoadLE32(bytes + DdsMipCountField);
  header.pfFlags = LoadLE32(bytes + DdsPfFlags);
  header.fourCC = LoadLE32(bytes + DdsFourCC);
  header.bitCount = LoadLE32(bytes + DdsBitCount);
  header.redMask = LoadLE32(bytes + DdsRedMask);
  header.greenMask = LoadLE32(bytes + DdsGreenMask);
  header.blueMask = LoadLE32(bytes + DdsBlueMask);
  header.alphaMask = LoadLE32(bytes + DdsAlphaMask);
  header.caps = LoadLE32(bytes + DdsCaps);
  header.caps2 = LoadLE32(bytes + DdsCaps2);
  return header;
}

// On a miss, `formatCode` and `bytesPerPixel` keep whatever they held.
bool ClassifySourceFormat(const SurfaceDesc& header, uint32_t& formatCode, uint32_t& bytesPerPixel) {
  DdsPixelFormatFields fields;
  fields.flags = header.pfFlags;
  fields.fourCC = header.fourCC;
  fields.bitCount = header.bitCount;
  fields.redMask = header.redMask;
  fields.greenMask = header.greenMask;
  fields.blueMask = header.blueMask;
  fields.alphaMask = header.alphaMask;
  const DdsPixelFormatRow* row = DdsRowForReading(fields);
  if (!row) return false;
  formatCode = row->source;
  bytesPerPixel = row->pictureBytesPerPixel;
  return true;
}

DdsLayoutResult PlanDdsLayout(const SurfaceDesc& header, DdsLayout& layout) {
  DdsLayout plan;
  if (!ClassifySourceFormat(header, plan.formatCode, plan.bytesPerPixel)) return DdsLayoutResult::UnknownFormat;

  // The stored mip count only says whether there are mip maps; how many
  // follows from the sides, as the writer counts them.
  plan.levels = header.mipCount != 0 ? DdsMipCount(header.width, header.height) : 1;
  // The depth is assigned last, so it overrides the cube-map count of 6 when a header sets both.
  plan.faces = plan.sideBySide = 1;
  if ((header.caps2 & kDdsCaps2CubeMapAll) != 0) plan.faces = plan.sideBySide = 6;
  if ((header.flags & kDdsFlagDepth) != 0) plan.faces = plan.sideBySide = header.depth;

  // A depth of 0 lands here through `sideBySide`.
  if (header.width == 0 || header.height == 0 || plan.sideBySide == 0) return DdsLayoutResult::Empty;
  // Everything below is computed in 64 bits from values bounded by 32767.
  if (header.width > kMaxDdsSide || header.height > kMaxDdsSide ||
      uint64_t{plan.sideBySide} * header.width > kMaxDdsSide) {
    return DdsLayoutResult::TooLarge;
  }

  uint64_t levelWidthSum = 0;
  // Halving rounds up. For a width of 10 with mip maps there are 4 levels, 10, 5, 3 and 2, which
  // sum to 20.
  for (uint32_t level = 0, w = header.width; level < plan.levels; ++level, w = (w + 1) / 2) levelWidthSum += w;
  const uint64_t rowPixels = uint64_t{plan.sideBySide} * levelWidthSum;
  // A mip chain needs at least 8 rows in the picture, even when the top level is shorter.
  const uint64_t rows = plan.levels == 1 ? header.height : std::max<uint64_t>(header.height, 8);
  const uint64_t pictureBytes = rowPixels * plan.bytesPerPixel * rows;
  // The reader allocates the stored top level and its 4-byte-per-pixel decode alongside the
  // picture, so both count toward the ceiling.
  const uint64_t topLevelBytes = SourceLevelBytes(plan.formatCode, header.width, header.height) +
                                 uint64_t{header.width} * header.height * 4;
  if (pictureBytes + topLevelBytes > kMaxDdsReadBytes) return DdsLayoutResult::TooLarge;

  // The plan is narrowed and copied out only after every check passes, so a failed plan leaves
  // `layout` untouched.
  plan.rowPixels = uint32_t(rowPixels);
  plan.rows = uint32_t(rows);
  plan.pictureBytes = pictureBytes;
  layout = plan;
  return DdsLayoutResult::Ok;
}

}  // namespace quarn
