// The header of a DDS file.
#include "codec/container/dds_header.h"
#include "codec/container/dds_pixel_format_table.h"
#include "codec/core/little_endian.h"
#include "codec/core/texture_format.h"
#include "file_info.h"
#include "format_names.h"

namespace quarn::cli {

namespace {

// Takes the lowest byte first, so the characters come out in file order for a code read as a
// little-endian word. A byte outside printable ASCII (below 0x20 or 0x7F and above) shows as '?'
// so the text stays readable.
std::string FourCCText(uint32_t code) {
  std::string text;
  for (int shift = 0; shift < 32; shift += 8) {
    const char c = static_cast<char>((code >> shift) & 0xFF);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text;
}

}  // namespace

bool DescribeDds(const std::vector<uint8_t>& bytes, uint64_t fileBytes, FileInfo& info, std::string& error) {
  // Every header word read below comes from the first kDdsDataOffset bytes, so a shorter head is
  // refused before any read.
  if (bytes.size() < kDdsDataOffset) {
    error = "a DDS file too short for its header (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  // Skips the four-byte "DDS " signature that DescribeFile matched, so header offsets count from
  // the header proper.
  const uint8_t* header = bytes.data() + 4;
  const auto word = [header](uint32_t offset) { return LoadLE32(header + offset); };
  const DdsPixelFormatFields pf = DdsPixelFormatFieldsOf(header);
  // DXT1 and DXT1a share one block (the one-bit alpha is in the data, not
  // the header).
  const DdsPixelFormatRow* row = DdsRowForDescribing(pf);
  // Zero means no table row matched; the code below treats 0 as an unknown format.
  const int32_t format = row ? row->format : 0;
  const uint32_t width = word(DdsWidth);
  const uint32_t height = word(DdsHeight);

  info.kind = "DDS texture";
  info.format = format ? FormatName(format) : "unknown pixel format";
  if (format == FormatDXT1) info.format = "DXT1 (opaque or one-bit alpha)";
  info.width = width;
  info.height = height;
  info.rowOrder = "top row first";
  info.declaredLevels = static_cast<int32_t>(word(DdsMipCountField));
  // LevelsThatFit takes int32_t sides, so larger sides and unknown formats leave `levels` empty.
  if (format && width <= static_cast<uint32_t>(INT32_MAX) && height <= static_cast<uint32_t>(INT32_MAX)) {
    // The data is everything after the header, so this counts the complete levels the whole file
    // holds, not just its first 64 KiB.
    info.levels = LevelsThatFit(format, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                fileBytes - kDdsDataOffset);
  }
  // Fields follow the header's order. A zero fourCC gets empty text rather than four '?'.
  info.fields = {
      NumberField("size", word(DdsSize)),       HexField("flags", word(DdsFlags)),
      NumberField("height", height),            NumberField("width", width),
      NumberField("linearSize", word(DdsLinearSize)), NumberField("depth", word(DdsDepth)),
      NumberField("mipCount", word(DdsMipCountField)), NumberField("pfSize", word(DdsPfSize)),
      HexField("pfFlags", pf.flags),            TextField("fourCC", pf.fourCC ? FourCCText(pf.fourCC) : ""),
      NumberField("bitCount", pf.bitCount),     HexField("redMask", pf.redMask),
      HexField("greenMask", pf.greenMask),          HexField("blueMask", pf.blueMask),
      HexField("alphaMask", pf.alphaMask),          HexField("caps", word(DdsCaps)),
      HexField("caps2", word(DdsCaps2)),
  };
  return true;
}

}  // namespace quarn::cli
