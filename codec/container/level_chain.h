// The chain of mip levels of a stored texture: side halving under either
// rule, which rule and how many levels a file's size fits, and decoding the
// chain from the file's bytes with every size checked first.
#ifndef QUARN_CODEC_CONTAINER_LEVEL_CHAIN_H
#define QUARN_CODEC_CONTAINER_LEVEL_CHAIN_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/container/texture_reader.h"

namespace quarn {

// The next level's side: upward (s + 1) / 2 or downward s / 2, never below 1.
uint32_t HalveSide(uint32_t side, HalvingRule rule);

// Levels from width x height x depth down to 1 x 1 x 1 under `rule`.
uint32_t FullChainLength(uint32_t width, uint32_t height, uint32_t depth, HalvingRule rule);

// Bytes of the first `levels` levels of one face.
uint64_t ChainBytes(const StoredFormat& format, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                    HalvingRule rule);

struct LevelChain {
  uint32_t width = 0, height = 0, depth = 1;  // level 0
  uint32_t faces = 1;
  uint32_t levels = 1;  // levels per face to read
  HalvingRule rule = HalvingRule::Either;
};

// Chooses the halving rule and the level count that the file's `available`
// data bytes fit, given the `declared` count (0 or 1 for no mip maps). A file
// holding exactly a chain wins; the library's own files hold the whole
// upward chain whatever they declare (DDS files when they declare mip maps at
// all, FS70 files always: `wholeChainAlways`). Sides that halve evenly give
// Either. When nothing fits exactly, the longest candidate that the bytes
// cover, or for a short file the downward chain of the declared length.
LevelChain ChooseLevelChain(const StoredFormat& format, uint32_t width, uint32_t height, uint32_t depth,
                            uint32_t faces, uint32_t declared, uint64_t available, bool wholeChainAlways = false);

// Decodes the chain stored face after face from data[offset, size): each
// level of which at least one byte is present, the missing bytes as zeros.
// Sets storedLevels, the faces, a warning where the file ends early, and
// hasAlpha. False with `error` set when the decoded pixels would exceed
// kMaxTextureDecodedBytes or memory runs out.
bool DecodeLevelChain(const uint8_t* data, size_t size, size_t offset, const LevelChain& chain,
                      TextureImage& texture, std::string& error);

// Whether any pixel of any level has alpha below 255.
bool AnyTransparentPixel(const TextureImage& texture);

// A file of `size` bytes that the reader ends with: checks the sides
// (non-zero, at most kMaxTextureSide). False with `error` set otherwise.
bool CheckSides(uint32_t width, uint32_t height, std::string& error);

}  // namespace quarn

#endif
