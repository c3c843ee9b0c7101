/*
 * Builds a DXT1 block file from a 24-bit colour BMP and an 8-bit alpha BMP. It reads four stored
 * rows of each at a time from fixed offsets and writes the blocks group by group, left to right.
 * It can also append one file to the end of another.
 */
#include "codec/api/alpha_merge_level.h"

#include <cstdio>
#include <vector>

#include "codec/api/alpha_merge_block.h"
#include "codec/api/bmp_rows.h"
#include "codec/core/file_handle.h"

namespace quarn {

bool EncodeMergeLevel(const char* colourPath, const char* alphaPath, const char* blockPath, int32_t width,
                      int32_t height) {
  // Sides below 4 hold no whole block. When a side is not divisible by 4, the last one to three
  // pixels are dropped, but each row is still read at its full padded length.
  if (width < 4 || height < 4) return false;
  const size_t colourRowLength = BmpPaddedRowLength(3 * static_cast<size_t>(width));
  const size_t alphaRowLength = BmpPaddedRowLength(static_cast<size_t>(width));
  std::vector<uint8_t> colourRows(4 * colourRowLength);
  std::vector<uint8_t> alphaRows(4 * alphaRowLength);

  FileHandle colourFile = OpenFile(colourPath, "rb");
  FileHandle alphaFile = OpenFile(alphaPath, "rb");
  if (!colourFile || !alphaFile) return false;
  if (std::fseek(colourFile.get(), kMergeColourRowsOffset, SEEK_SET) != 0 ||
      std::fseek(alphaFile.get(), kMergeAlphaRowsOffset, SEEK_SET) != 0) {
    return false;
  }
  // The block file is created only after both sources have opened and seeked, so a failing source
  // leaves any existing output untouched.
  FileHandle blockFile = OpenFile(blockPath, "wb");
  if (!blockFile) return false;

  const uint8_t* colour[4];
  const uint8_t* alpha[4];
  uint8_t block[kMergeBlockBytes];
  for (int32_t group = 0; group < height / 4; ++group) {
    // A short source would leave rows of an earlier group (or nothing) in the
    // buffers: such a level cannot be produced.
    if (std::fread(colourRows.data(), 1, colourRows.size(), colourFile.get()) != colourRows.size() ||
        std::fread(alphaRows.data(), 1, alphaRows.size(), alphaFile.get()) != alphaRows.size()) {
      return false;
    }
    for (int32_t column = 0; column < width / 4; ++column) {
      for (int32_t r = 0; r < 4; ++r) {
        // Column c starts 12c bytes into a colour row, which is four 3-byte pixels, and 4c bytes
        // into an alpha row.
        colour[r] = colourRows.data() + r * colourRowLength + 12 * static_cast<size_t>(column);
        alpha[r] = alphaRows.data() + r * alphaRowLength + 4 * static_cast<size_t>(column);
      }
      EncodeMergeBlock(colour, alpha, block);
      if (std::fwrite(block, 1, sizeof block, blockFile.get()) != sizeof block) return false;
    }
  }
  return CloseWrittenFile(blockFile);
}

bool AppendFile(const char* destination, const char* source) {
  // Opening with "rb+" requires the destination to exist and does not truncate it. Because it is
  // opened before the source, a missing source leaves the destination unchanged.
  FileHandle out = OpenFile(destination, "rb+");
  if (!out || std::fseek(out.get(), 0, SEEK_END) != 0) return false;
  FileHandle in = OpenFile(source, "rb");
  if (!in) return false;
  char buffer[8192];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    if (std::fwrite(buffer, 1, count, out.get()) != count) return false;
  }
  return !std::ferror(in.get()) && CloseWrittenFile(out);
}

}  // namespace quarn
