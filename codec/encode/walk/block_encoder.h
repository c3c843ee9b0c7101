// The four block-format entries that the compression driver calls per level.
#ifndef QUARN_CODEC_ENCODE_WALK_BLOCK_ENCODER_H
#define QUARN_CODEC_ENCODE_WALK_BLOCK_ENCODER_H

#include <cstdint>
#include <vector>

#include "codec/mip/rgba_image.h"

namespace quarn {

// Each returns the level's blocks (8 or 16 bytes per 4x4 block, whole blocks
// across and down), rows of blocks from the top. Re-entrant.
std::vector<uint8_t> EncodeDXT1(const RgbaImage& image);
std::vector<uint8_t> EncodeDXT1a(const RgbaImage& image);
std::vector<uint8_t> EncodeDXT3(const RgbaImage& image);
std::vector<uint8_t> EncodeDXT5(const RgbaImage& image);

// Rows of 4x4 blocks of the level in a block format (FormatDXT1 to
// FormatDXT5).
uint32_t BlockRowCount(const RgbaImage& image);

// Encodes the block rows firstRow .. firstRow + rowCount - 1 of the level in
// a block format into their place in `level`, which holds the whole level's
// bytes. Rows encoded apart, on any thread and in any order, give the bytes
// of the whole level.
void EncodeBlockLevelRows(const RgbaImage& image, int32_t format, uint8_t* level, uint32_t firstRow,
                          uint32_t rowCount);

}  // namespace quarn

#endif
