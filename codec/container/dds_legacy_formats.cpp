/*
 * Maps the three ways a DDS header names its pixel layout to a StoredFormat: a legacy
 * four-character code, pixel-format flags with a bit count and masks, or an extended-header format
 * number. Each is a linear scan of a fixed table. On a match it fills `format`; otherwise it
 * returns false and leaves `format` as it was. The mask lookup first clears the fields the
 * announced kind does not use, so leftover values there cannot stop a match.
 */
#include "codec/container/dds_legacy_formats.h"

#include "codec/container/dds_header.h"
#include "codec/core/little_endian.h"

namespace quarn {
namespace {

// The kind of data the flags announce decides which masks take part in matching.
enum class MaskKind : uint8_t { Rgb, Luminance, AlphaOnly };

// One uncompressed layout: its name and kind, plus the bit count and four masks that a cleared
// header must equal exactly.
struct MaskLayout {
  const char* name;
  MaskKind kind;
  uint32_t bitCount, red, green, blue, alpha;
};

// No two entries share a kind, bit count and all four masks, so at most one entry can match.
constexpr MaskLayout kMaskLayouts[] = {
    {"A8R8G8B8", MaskKind::Rgb, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {"X8R8G8B8", MaskKind::Rgb, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {"A8B8G8R8", MaskKind::Rgb, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {"X8B8G8R8", MaskKind::Rgb, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {"R8G8B8", MaskKind::Rgb, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {"R5G6B5", MaskKind::Rgb, 16, 0xF800, 0x07E0, 0x001F, 0},
    {"X1R5G5B5", MaskKind::Rgb, 16, 0x7C00, 0x03E0, 0x001F, 0},
    {"A1R5G5B5", MaskKind::Rgb, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {"A4R4G4B4", MaskKind::Rgb, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {"X4R4G4B4", MaskKind::Rgb, 16, 0x0F00, 0x00F0, 0x000F, 0},
    {"L8", MaskKind::Luminance, 8, 0xFF, 0, 0, 0},
    {"A8L8", MaskKind::Luminance, 16, 0x00FF, 0, 0, 0xFF00},
    {"A8", MaskKind::AlphaOnly, 8, 0, 0, 0, 0xFF},
};

}  // namespace

// DXT2 and DXT4 map to the DXT3 and DXT5 kinds, and the two BC4 and two BC5 spellings share a
// name, so several codes give the same format.
bool DdsFourCCFormat(uint32_t fourCC, StoredFormat& format) {
  struct Code {
    uint32_t fourCC;
    StoredKind kind;
    const char* name;
  };
  // DXT2 and DXT4 hold colours premultiplied by alpha; they decode as stored,
  // like DXT3 and DXT5.
  static const Code kCodes[] = {
      {FourCC('D', 'X', 'T', '1'), StoredKind::Dxt1, "DXT1"}, {FourCC('D', 'X', 'T', '2'), StoredKind::Dxt3, "DXT2"},
      {FourCC('D', 'X', 'T', '3'), StoredKind::Dxt3, "DXT3"}, {FourCC('D', 'X', 'T', '4'), StoredKind::Dxt5, "DXT4"},
      {FourCC('D', 'X', 'T', '5'), StoredKind::Dxt5, "DXT5"}, {FourCC('A', 'T', 'I', '1'), StoredKind::Bc4, "BC4"},
      {FourCC('B', 'C', '4', 'U'), StoredKind::Bc4, "BC4"},   {FourCC('A', 'T', 'I', '2'), StoredKind::Bc5, "BC5"},
      {FourCC('B', 'C', '5', 'U'), StoredKind::Bc5, "BC5"},
  };
  for (const Code& code : kCodes) {
    if (code.fourCC == fourCC) {
      format = BlockStoredFormat(code.kind, code.name);
      return true;
    }
  }
  return false;
}

bool DdsMaskFormat(uint32_t pfFlags, uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue,
                   uint32_t alpha, StoredFormat& format) {
  MaskKind kind;
  // The kind comes from the first flag present, in the order RGB, luminance, alpha only, so a
  // header that sets both RGB and luminance is read as RGB.
  if (pfFlags & kDdsPfRgb) kind = MaskKind::Rgb;
  else if (pfFlags & kDdsPfLuminance) kind = MaskKind::Luminance;
  else if (pfFlags & kDdsPfAlphaOnly) kind = MaskKind::AlphaOnly;
  else return false;
  // For example, a 32-bit RGB header with mask 0xFF000000 in the alpha field but neither alpha
  // flag set is matched with alpha 0, which is X8R8G8B8.
  if (!(pfFlags & (kDdsPfAlpha | kDdsPfAlphaOnly))) alpha = 0;
  // Luminance and alpha-only data ignore green and blue, and alpha-only also ignores red, so stray
  // values there still match.
  if (kind != MaskKind::Rgb) green = blue = 0;
  if (kind == MaskKind::AlphaOnly) red = 0;
  for (const MaskLayout& layout : kMaskLayouts) {
    if (layout.kind == kind && layout.bitCount == bitCount && layout.red == red && layout.green == green &&
        layout.blue == blue && layout.alpha == alpha) {
      format = MaskedStoredFormat(layout.name, bitCount, red, green, blue, alpha, kind == MaskKind::Luminance);
      // This is set after the call, replacing the false that MaskedStoredFormat was given for this
      // kind.
      if (kind == MaskKind::AlphaOnly) {
        // Colour black, like every reader of alpha-only textures shows it.
        format.masks.luminance = true;
      }
      return true;
    }
  }
  return false;
}

// Several numbers share one stored format and differ only in `srgb`; of 70 to 72, for example,
// only 72 sets it. On a miss, neither `format` nor `srgb` is written.
bool DdsExtendedFormat(uint32_t formatNumber, StoredFormat& format, bool& srgb) {
  struct Number {
    uint32_t number;
    bool srgb;
    StoredFormat format;
  };
  // As a function-local static, the table and its BlockStoredFormat and MaskedStoredFormat calls
  // are built once, on the first call.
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
  // Every number appears once, so the scan order does not change the result.
  for (const Number& n : kNumbers) {
    if (n.number == formatNumber) {
      format = n.format;
      srgb = n.srgb;
      return true;
    }
  }
  return false;
}

}  // namespace quarn
