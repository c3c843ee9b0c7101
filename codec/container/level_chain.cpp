/*
 * Works out and decodes the chain of mip levels a container holds. It covers the halving rules and
 * chain lengths, a chooser that picks the level count and rule whose byte total matches the data
 * present, and a decoder that walks faces, then levels, into BGRA levels. DecodeLevelChain takes
 * the sides and counts from ChooseLevelChain's result as given, but checks every read against the
 * data size.
 */
#include "codec/container/level_chain.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quarn {

// Downward truncates and Upward rounds up, and both stop at 1. For example, 5 halves to 2 downward
// and to 3 upward.
uint32_t HalveSide(uint32_t side, HalvingRule rule) {
  const uint32_t half = rule == HalvingRule::Downward ? side / 2 : side / 2 + side % 2;
  return std::max<uint32_t>(half, 1);
}

// Counts the levels, the first included, until every side is 1. For example, 8x2 with depth 1 goes
// 8x2, 4x1, 2x1, 1x1, which is four levels.
uint32_t FullChainLength(uint32_t width, uint32_t height, uint32_t depth, HalvingRule rule) {
  uint32_t levels = 1;
  while (width > 1 || height > 1 || depth > 1) {
    width = HalveSide(width, rule);
    height = HalveSide(height, rule);
    depth = HalveSide(depth, rule);
    ++levels;
  }
  return levels;
}

// The byte total of `levels` levels of one face; each level stores `depth` slices of equal size.
uint64_t ChainBytes(const StoredFormat& format, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                    HalvingRule rule) {
  uint64_t bytes = 0;
  for (uint32_t level = 0; level < levels; ++level) {
    bytes += StoredLevelBytes(format, width, height) * depth;
    width = HalveSide(width, rule);
    height = HalveSide(height, rule);
    depth = HalveSide(depth, rule);
  }
  return bytes;
}

namespace {

// True when every halving up to the last level gives the same sides under both rules, so the
// stored chain cannot tell them apart. For example, 16x16 agrees at every level, while 6x6 agrees
// for two levels but not three (3 halves to 2 or to 1).
bool SameSidesUnderBothRules(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels) {
  for (uint32_t level = 1; level < levels; ++level) {
    if (HalveSide(width, HalvingRule::Upward) != HalveSide(width, HalvingRule::Downward) ||
        HalveSide(height, HalvingRule::Upward) != HalveSide(height, HalvingRule::Downward) ||
        HalveSide(depth, HalvingRule::Upward) != HalveSide(depth, HalvingRule::Downward)) {
      return false;
    }
    width = HalveSide(width, HalvingRule::Upward);
    height = HalveSide(height, HalvingRule::Upward);
    depth = HalveSide(depth, HalvingRule::Upward);
  }
  return true;
}

}  // namespace

// Tries three candidates in order: the declared count halving downward, the same count halving
// upward, and the full upward chain (one level when one is declared and wholeChainAlways is
// false). The first whose total over all faces equals `available` wins; failing that, the largest
// that fits; failing that, the first.
LevelChain ChooseLevelChain(const StoredFormat& format, uint32_t width, uint32_t height, uint32_t depth,
                            uint32_t faces, uint32_t declared, uint64_t available, bool wholeChainAlways) {
  LevelChain chain;
  chain.width = width;
  chain.height = height;
  chain.depth = depth;
  chain.faces = faces;
  // A declared count of 0 is treated as 1, so every candidate has at least one level.
  const uint32_t wanted = std::max<uint32_t>(declared, 1);
  const uint32_t downLength = FullChainLength(width, height, depth, HalvingRule::Downward);
  const uint32_t upLength = FullChainLength(width, height, depth, HalvingRule::Upward);
  struct Candidate {
    HalvingRule rule;
    uint32_t levels;
  };
  const Candidate candidates[] = {
      {HalvingRule::Downward, std::min(wanted, downLength)},
      {HalvingRule::Upward, std::min(wanted, upLength)},
      {HalvingRule::Upward, wanted > 1 || wholeChainAlways ? upLength : 1},
  };
  const Candidate* chosen = nullptr;
  for (const Candidate& c : candidates) {
    if (ChainBytes(format, width, height, depth, c.levels, c.rule) * faces == available) {
      chosen = &c;
      break;
    }
  }
  if (!chosen) {
    uint64_t bestBytes = 0;
    for (const Candidate& c : candidates) {
      const uint64_t bytes = ChainBytes(format, width, height, depth, c.levels, c.rule) * faces;
      if (bytes <= available && bytes > bestBytes) {
        bestBytes = bytes;
        chosen = &c;
      }
    }
  }
  if (!chosen) chosen = &candidates[0];
  chain.levels = chosen->levels;
  // Either is reported when the rule makes no difference to any of the chosen levels.
  chain.rule = SameSidesUnderBothRules(width, height, depth, chain.levels) ? HalvingRule::Either : chosen->rule;
  return chain;
}

// Sides of zero and sides above kMaxTextureSide are refused, each with its own message.
bool CheckSides(uint32_t width, uint32_t height, std::string& error) {
  if (width == 0 || height == 0) {
    error = "the header gives a side of 0";
    return false;
  }
  if (width > kMaxTextureSide || height > kMaxTextureSide) {
    error = "sides " + std::to_string(width) + "x" + std::to_string(height) + " exceed " +
            std::to_string(kMaxTextureSide);
    return false;
  }
  return true;
}

bool DecodeLevelChain(const uint8_t* data, size_t size, size_t offset, const LevelChain& chain,
                      TextureImage& texture, std::string& error) {
  // First pass: what is present, and what decoding it will cost.
  uint64_t decodedBytes = 0;
  uint64_t position = offset;
  for (uint32_t face = 0; face < chain.faces; ++face) {
    uint32_t w = chain.width, h = chain.height, d = chain.depth;
    // A level is counted only if it starts before the end of the data, so the limit applies to
    // what will actually be decoded, at 4 bytes per decoded pixel.
    for (uint32_t level = 0; level < chain.levels && position < size; ++level) {
      decodedBytes += uint64_t{w} * h * d * 4;
      position += StoredLevelBytes(texture.format, w, h) * d;
      w = HalveSide(w, chain.rule);
      h = HalveSide(h, chain.rule);
      d = HalveSide(d, chain.rule);
    }
  }
  // Checked before any level is allocated, so a header with huge sides but little data is refused
  // cheaply.
  if (decodedBytes > kMaxTextureDecodedBytes) {
    error = "the decoded texture would take " + std::to_string(decodedBytes >> 20) + " MiB, above the limit of " +
            std::to_string(kMaxTextureDecodedBytes >> 20) + " MiB";
    return false;
  }

  texture.halving = chain.rule;
  texture.faces.clear();
  texture.storedLevels = chain.levels;
  position = offset;
  std::vector<uint8_t> padded;
  try {
    // A face is started only while data remains, so every started face has data at the start of
    // its first level.
    for (uint32_t face = 0; face < chain.faces && position < size; ++face) {
      std::vector<TextureLevel>& levels = texture.faces.emplace_back();
      uint32_t w = chain.width, h = chain.height, d = chain.depth;
      for (uint32_t level = 0; level < chain.levels; ++level) {
        if (position >= size) {
          // storedLevels keeps the smallest count of wholly present levels across all faces.
          texture.storedLevels = std::min(texture.storedLevels, level);
          break;
        }
        const uint64_t sliceBytes = StoredLevelBytes(texture.format, w, h);
        const uint64_t levelBytes = sliceBytes * d;
        const uint8_t* stored = data + position;
        if (size - position < levelBytes) {
          // Cut off: decode what is there, the rest from zero bytes.
          padded.assign(size_t(levelBytes), 0);
          std::memcpy(padded.data(), stored, size - position);
          stored = padded.data();
          // A cut-off level is decoded and kept, but not counted as stored.
          texture.storedLevels = std::min(texture.storedLevels, level);
          std::string where = "file ends inside level " + std::to_string(level);
          if (chain.faces > 1) where += " of face " + std::to_string(face);
          texture.warnings.push_back(where);
        }
        TextureLevel& out = levels.emplace_back();
        out.width = w;
        out.height = h;
        out.depth = d;
        out.bgra.resize(size_t{w} * h * d * 4);
        for (uint32_t slice = 0; slice < d; ++slice) {
          // Each slice decodes into its own w*h*4-byte block of the level's output.
          DecodeStoredLevel(texture.format, stored + slice * sliceBytes, w, h,
                            out.bgra.data() + size_t{slice} * w * h * 4);
        }
        // position may now pass size; the next level's check then ends this face, and the face
        // loop ends too.
        position += levelBytes;
        w = HalveSide(w, chain.rule);
        h = HalveSide(h, chain.rule);
        d = HalveSide(d, chain.rule);
      }
    }
  } catch (const std::bad_alloc&) {
    error = "not enough memory to decode the texture";
    return false;
  }
  if (texture.faces.empty()) {
    error = "the file ends before its first level";
    return false;
  }
  // With faces missing, no level is present for every face, so storedLevels drops to 0.
  if (texture.faces.size() < chain.faces) {
    texture.storedLevels = 0;
    texture.warnings.push_back("file ends before face " + std::to_string(texture.faces.size()));
  }
  // The summary is added only when no other warning explains the shortfall. storedLevels is at
  // least 1 here, since every path that lowers it to 0 also adds a warning.
  if (texture.storedLevels < chain.levels && texture.warnings.empty()) {
    texture.warnings.push_back("file ends after level " + std::to_string(texture.storedLevels - 1) + " of " +
                               std::to_string(chain.levels));
  }
  // hasAlpha comes from the decoded pixels, not from the format.
  texture.hasAlpha = AnyTransparentPixel(texture);
  return true;
}

// Checks every fourth byte from index 3 (the alpha of each BGRA pixel) in every level of every
// face; a texture with no levels gives false.
bool AnyTransparentPixel(const TextureImage& texture) {
  for (const auto& face : texture.faces) {
    for (const TextureLevel& level : face) {
      for (size_t i = 3; i < level.bgra.size(); i += 4) {
        if (level.bgra[i] != 255) return true;
      }
    }
  }
  return false;
}

}  // namespace quarn
