/*
 * Maps the two ways a DDS file names its stored format onto a StoredFormat for the decoder. The
 * pixel-format block goes through the shared DDS pixel-format table, which yields either a block
 * kind or a masked layout. The extended header's format number goes through a fixed list kept
 * here. Both functions write their out-parameters only on success and return false otherwise,
 * which leaves building the error message to the caller.
 */
#include "codec/container/dds_stored_formats.h"

#include "codec/container/dds_header.h"

namespace quarn {

bool DdsPixelFormatStoredFormat(const DdsPixelFormatFields& fields, StoredFormat& format) {
  // A null row means the table holds no entry the texture reader accepts for these fields;
  // `format` is then left unchanged.
  const DdsPixelFormatRow* row = DdsRowForTextureReading(fields);
  if (!row) return false;
  // Block rows need no masks; only the kind and the layout name are passed on.
  if (row->storedKind != StoredKind::Masked) {
    format = BlockStoredFormat(row->storedKind, row->layout);
    return true;
  }
  // Luminance copies its one channel to all three colours; alpha-only data
  // has no colour channel, so its colours stay black.
  const bool grey = (row->flags & (kDdsPfLuminance | kDdsPfAlphaOnly)) != 0;
  // The bit count and masks passed on are the table row's values, not fields read from the file.
  format = MaskedStoredFormat(row->layout, row->bitCount, row->redMask, row->greenMask, row->blueMask, row->alphaMask,
                              grey);
  return true;
}

// A linear search over a small fixed list; each number appears in it once, so the first match is
// the only one.
bool DdsExtendedFormat(uint32_t formatNumber, StoredFormat& format, bool& srgb) {
  struct Number {
    uint32_t number;
    bool srgb;
    StoredFormat format;
  };
  // Built once, on the first call, as a function-local static. Masked entries give red, green,
  // blue and alpha masks in that order, and the X8 layouts pass an alpha mask of 0.
  static const Number kNumbers[] = {
      {70, false, BlockStoredFormat(StoredKind::Dxt1, "BC1")},
      {71, false, BlockStoredFormat(StoredKind::Dxt1, "BC1")},
      {72, true, BlockStoredFormat(StoredKind::Dxt1, "BC1")},
      {73, false, BlockStoredFormat(StoredKind::Dxt3, "BC2")},
      {74, false, BlockStoredFormat(StoredKind::Dxt3, "BC2")},
      {75, true, BlockStoredFormat(StoredKind::Dxt3, "BC2")},
      {76, false, BlockStoredFormat(StoredKind::Dxt5, "BC3")},
      {77, false, BlockStoredFormat(StoredKind::Dxt5, "BC3")},
      {78, true, BlockStoredFormat(StoredKind::Dxt5, "BC3")},
      {79, false, BlockStoredFormat(StoredKind::Bc4, "BC4")},
      {80, false, BlockStoredFormat(StoredKind::Bc4, "BC4")},
      {82, false, BlockStoredFormat(StoredKind::Bc5, "BC5")},
      {83, false, BlockStoredFormat(StoredKind::Bc5, "BC5")},
      {27, false, MaskedStoredFormat("R8G8B8A8", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, false)},
      {28, false, MaskedStoredFormat("R8G8B8A8", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, false)},
      {29, true, MaskedStoredFormat("R8G8B8A8", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, false)},
      {87, false, MaskedStoredFormat("B8G8R8A8", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false)},
      {88, false, MaskedStoredFormat("B8G8R8X8", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, false)},
      {90, false, MaskedStoredFormat("B8G8R8A8", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false)},
      {91, true, MaskedStoredFormat("B8G8R8A8", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false)},
      {92, false, MaskedStoredFormat("B8G8R8X8", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, false)},
      {93, true, MaskedStoredFormat("B8G8R8X8", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, false)},
  };
  for (const Number& n : kNumbers) {
    if (n.number == formatNumber) {
      format = n.format;
      srgb = n.srgb;
      return true;
    }
  }
  // An unlisted number leaves both `format` and `srgb` unchanged.
  return false;
}

}  // namespace quarn
