#include "codec/container/dds_pixel_format_table.h"

#include "codec/container/dds_header.h"
#include "codec/core/little_endian.h"
#include "codec/core/texture_format.h"
#include "codec/decode/source_format.h"

namespace quarn {

namespace {

constexpr uint32_t kFourCC = kDdsPfFourCC;
constexpr uint32_t kRgb = kDdsPfRgb;
constexpr uint32_t kRgba = kDdsPfRgb | kDdsPfAlpha;
constexpr DdsMaskKey kNoKey = DdsMaskKey::None;
constexpr DdsMaskKey kGreen = DdsMaskKey::GreenMask;
constexpr DdsMaskKey kAlpha = DdsMaskKey::AlphaMask;

// DXT1 and DXT1 with one-bit alpha share one block layout: the writer
// declares both as plain DXT1 (the one-bit alpha lives in the blocks), and a
// file that sets the alpha flag is read with its alpha. DXT2 and DXT4 are
// read (as DXT3 and DXT5 blocks) but never written.
constexpr uint32_t kLuminance = kDdsPfLuminance;
constexpr StoredKind kDxt1 = StoredKind::Dxt1, kDxt3 = StoredKind::Dxt3, kDxt5 = StoredKind::Dxt5;
constexpr StoredKind kBc4 = StoredKind::Bc4, kBc5 = StoredKind::Bc5, kMasked = StoredKind::Masked;

constexpr DdsPixelFormatRow kRows[] = {
    // flags, fourCC, bits, red, green, blue, alpha masks, key, format, written, source, unit bytes, picture bytes,
    // caption, layout, stored kind
    {kFourCC, FourCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0, kNoKey, FormatDXT1, true, SourceDXT1, 8, 3, "DDS DXT1 Opaque",
     "DXT1", kDxt1},
    {kFourCC | kDdsPfAlpha, FourCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0, kNoKey, FormatDXT1, false, SourceDXT1, 8, 4,
     "DDS DXT1 Opaque+Alpha", "DXT1", kDxt1},
    {kFourCC, FourCC('D', 'X', 'T', '2'), 0, 0, 0, 0, 0, kNoKey, FormatDXT3, false, SourceDXT2, 16, 4, nullptr, "DXT2",
     kDxt3},
    {kFourCC, FourCC('D', 'X', 'T', '3'), 256, 0, 0, 0, 0, kNoKey, FormatDXT3, true, SourceDXT3, 16, 4, "DDS DXT3",
     "DXT3", kDxt3},
    {kFourCC, FourCC('D', 'X', 'T', '4'), 0, 0, 0, 0, 0, kNoKey, FormatDXT5, false, SourceDXT4, 16, 4, nullptr, "DXT4",
     kDxt5},
    {kFourCC, FourCC('D', 'X', 'T', '5'), 512, 0, 0, 0, 0, kNoKey, FormatDXT5, true, SourceDXT5, 16, 4, "DDS DXT5",
     "DXT5", kDxt5},
    {kRgba, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, kAlpha, Format4444, true, SourceA4R4G4B4, 2, 4, "DDS 444-4 16 bit",
     "A4R4G4B4", kMasked},
    {kRgba, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, kAlpha, Format1555, true, SourceA1R5G5B5, 2, 4, "DDS 555-1 16 bit",
     "A1R5G5B5", kMasked},
    {kRgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0, kGreen, Format565, true, SourceR5G6B5, 2, 3, "DDS 565 16 bit", "R5G6B5",
     kMasked},
    {kRgba, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, kAlpha, Format8888, true, SourceA8R8G8B8, 4, 4,
     nullptr, "A8R8G8B8", kMasked},
    {kRgb, 0, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, kNoKey, Format888, true, SourceR8G8B8, 3, 3, nullptr, "R8G8B8",
     kMasked},
    {kRgb, 0, 16, 0x7C00, 0x03E0, 0x001F, 0, kGreen, Format555, true, SourceX1R5G5B5, 2, 3, nullptr, "X1R5G5B5",
     kMasked},
    // Read by the texture reader alone: the one- and two-channel block
    // formats and the other layouts in common use, told apart by all masks.
    {kFourCC, FourCC('A', 'T', 'I', '1'), 0, 0, 0, 0, 0, kNoKey, 0, false, 0, 8, 3, nullptr, "BC4", kBc4},
    {kFourCC, FourCC('B', 'C', '4', 'U'), 0, 0, 0, 0, 0, kNoKey, 0, false, 0, 8, 3, nullptr, "BC4", kBc4},
    {kFourCC, FourCC('A', 'T', 'I', '2'), 0, 0, 0, 0, 0, kNoKey, 0, false, 0, 16, 3, nullptr, "BC5", kBc5},
    {kFourCC, FourCC('B', 'C', '5', 'U'), 0, 0, 0, 0, 0, kNoKey, 0, false, 0, 16, 3, nullptr, "BC5", kBc5},
    {kRgb, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, kNoKey, 0, false, 0, 4, 3, nullptr, "X8R8G8B8", kMasked},
    {kRgba, 0, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, kNoKey, 0, false, 0, 4, 4, nullptr, "A8B8G8R8",
     kMasked},
    {kRgb, 0, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0, kNoKey, 0, false, 0, 4, 3, nullptr, "X8B8G8R8", kMasked},
    {kRgb, 0, 16, 0x0F00, 0x00F0, 0x000F, 0, kNoKey, 0, false, 0, 2, 3, nullptr, "X4R4G4B4", kMasked},
    {kLuminance, 0, 8, 0xFF, 0, 0, 0, kNoKey, 0, false, 0, 1, 3, nullptr, "L8", kMasked},
    {kLuminance | kDdsPfAlpha, 0, 16, 0x00FF, 0, 0, 0xFF00, kNoKey, 0, false, 0, 2, 4, nullptr, "A8L8", kMasked},
    {kDdsPfAlphaOnly, 0, 8, 0, 0, 0, 0xFF, kNoKey, 0, false, 0, 1, 4, nullptr, "A8", kMasked},
};

// Whether Read_DDS, the writer and `info` know the row at all.
bool LibraryRow(const DdsPixelFormatRow& row) { return row.source != 0; }

bool KeyMatches(const DdsPixelFormatRow& row, const DdsPixelFormatFields& fields) {
  if (row.bitCount != fields.bitCount) return false;
  switch (row.key) {
    case DdsMaskKey::None:
      return true;
    case DdsMaskKey::GreenMask:
      return row.greenMask == fields.greenMask;
    case DdsMaskKey::AlphaMask:
      return row.alphaMask == fields.alphaMask;
  }
  return false;
}

// Among the rows with the file's four-character code, the first whose alpha
// flag agrees with the file's, else the first with the code at all.
const DdsPixelFormatRow* RowByCode(const DdsPixelFormatFields& fields, bool libraryRowsOnly = true) {
  const DdsPixelFormatRow* first = nullptr;
  for (const DdsPixelFormatRow& row : kRows) {
    if (row.fourCC == 0 || row.fourCC != fields.fourCC || (libraryRowsOnly && !LibraryRow(row))) continue;
    if ((row.flags & kDdsPfAlpha) == (fields.flags & kDdsPfAlpha)) return &row;
    if (!first) first = &row;
  }
  return first;
}

bool AlphaFlagAgrees(const DdsPixelFormatRow& row, const DdsPixelFormatFields& fields) {
  return (row.flags & kDdsPfAlpha) == (fields.flags & kDdsPfAlpha);
}

}  // namespace

const DdsPixelFormatRow* DdsPixelFormatRows(size_t& count) {
  count = sizeof kRows / sizeof kRows[0];
  return kRows;
}

DdsPixelFormatFields DdsPixelFormatFieldsOf(const uint8_t* header) {
  DdsPixelFormatFields fields;
  fields.flags = LoadLE32(header + DdsPfFlags);
  fields.fourCC = LoadLE32(header + DdsFourCC);
  fields.bitCount = LoadLE32(header + DdsBitCount);
  fields.redMask = LoadLE32(header + DdsRedMask);
  fields.greenMask = LoadLE32(header + DdsGreenMask);
  fields.blueMask = LoadLE32(header + DdsBlueMask);
  fields.alphaMask = LoadLE32(header + DdsAlphaMask);
  return fields;
}

const DdsPixelFormatRow* DdsRowForWriting(int32_t format) {
  const int32_t layout = format == FormatDXT1a ? FormatDXT1 : format;
  for (const DdsPixelFormatRow& row : kRows) {
    if (row.written && row.format == layout) return &row;
  }
  return nullptr;
}

const DdsPixelFormatRow* DdsRowForReading(const DdsPixelFormatFields& fields) {
  // The code decides whatever the flags say; RGB data needs flags exactly as
  // the row declares them.
  if (const DdsPixelFormatRow* row = RowByCode(fields)) return row;
  for (const DdsPixelFormatRow& row : kRows) {
    if (LibraryRow(row) && row.fourCC == 0 && row.flags == fields.flags && KeyMatches(row, fields)) return &row;
  }
  return nullptr;
}

const DdsPixelFormatRow* DdsRowForTextureReading(const DdsPixelFormatFields& fields) {
  if (fields.flags & kDdsPfFourCC) return RowByCode(fields, false);
  // The kind of data: RGB wins over luminance, luminance over alpha only.
  const uint32_t kind = (fields.flags & kDdsPfRgb)         ? kDdsPfRgb
                        : (fields.flags & kDdsPfLuminance) ? kDdsPfLuminance
                        : (fields.flags & kDdsPfAlphaOnly) ? kDdsPfAlphaOnly
                                                           : 0;
  if (kind == 0) return nullptr;
  const bool hasAlpha = (fields.flags & (kDdsPfAlpha | kDdsPfAlphaOnly)) != 0;
  const uint32_t alphaMask = hasAlpha ? fields.alphaMask : 0;
  const bool colour = kind == kDdsPfRgb;
  for (const DdsPixelFormatRow& row : kRows) {
    if (row.fourCC != 0 || (row.flags & ~kDdsPfAlpha) != kind || row.bitCount != fields.bitCount) continue;
    if (row.alphaMask != alphaMask || row.redMask != (kind == kDdsPfAlphaOnly ? 0 : fields.redMask)) continue;
    if (colour && (row.greenMask != fields.greenMask || row.blueMask != fields.blueMask)) continue;
    return &row;
  }
  return nullptr;
}

const DdsPixelFormatRow* DdsRowForDescribing(const DdsPixelFormatFields& fields) {
  // Unlike the reader, `info` goes by the four-character-code flag, and for
  // RGB data by the alpha flag alone.
  if ((fields.flags & kDdsPfFourCC) != 0) return RowByCode(fields);
  for (const DdsPixelFormatRow& row : kRows) {
    if (LibraryRow(row) && row.fourCC == 0 && AlphaFlagAgrees(row, fields) && KeyMatches(row, fields)) return &row;
  }
  return nullptr;
}

const char* DdsCaptionOf(const DdsPixelFormatFields& fields) {
  // The captions follow rules of their own that Read_DDS has always had:
  // DXT1 is named "Opaque+Alpha" only for flags of exactly four-character
  // code plus alpha, and any other file is named by its green mask alone
  // (so a 555 file reads as "555-1", and 8888 and 888 files as "???").
  const DdsPixelFormatRow* byCode = nullptr;
  for (const DdsPixelFormatRow& row : kRows) {
    if (row.fourCC == 0 || row.fourCC != fields.fourCC || !row.caption) continue;
    if (row.flags == fields.flags) return row.caption;
    if (!byCode) byCode = &row;
  }
  if (byCode) return byCode->caption;
  for (const DdsPixelFormatRow& row : kRows) {
    if (row.fourCC == 0 && row.caption && row.greenMask == fields.greenMask) return row.caption;
  }
  return "DDS ???";
}

}  // namespace quarn
