// A texture kept as one BMP-based file per level: level n's file holds that
// level alone.
#include <string>

#include "codec/container/level_chain.h"
#include "codec/container/texture_reader.h"

namespace quarn {

// Reads the files in level order with ReadBmpTexture and keeps face 0, level 0 of each as the next
// level. It fails on the first file that does not read, or whose format name differs from level
// 0's. Level 0 alone sets the format and the row order.
bool ReadMipFileTexture(const std::vector<std::vector<uint8_t>>& files, TextureImage& texture, std::string& error) {
  // Cleared first, so nothing from an earlier texture survives; after a failure it may still hold
  // level 0's format and some warnings.
  texture = TextureImage();
  if (files.empty()) {
    error = "no level files";
    return false;
  }
  std::vector<TextureLevel> levels;
  uint64_t decodedBytes = 0;
  for (size_t n = 0; n < files.size(); ++n) {
    TextureImage file;
    std::string fileError;
    if (!ReadBmpTexture(files[n].data(), files[n].size(), file, fileError)) {
      error = "level " + std::to_string(n) + ": " + fileError;
      return false;
    }
    if (n == 0) {
      texture.format = file.format;
      texture.bottomRowFirst = file.bottomRowFirst;
    } else if (std::string(file.format.name) != texture.format.name) {
      error = "level " + std::to_string(n) + " is " + file.format.name + ", level 0 " + texture.format.name;
      return false;
    }
    for (const std::string& warning : file.warnings) texture.warnings.push_back("level " + std::to_string(n) + ": " + warning);
    TextureLevel& level = file.faces[0][0];
    decodedBytes += level.bgra.size();
    // The running total covers every level read so far and is checked as each one is added; the
    // message gives 1 << 30 >> 20 = 1024 MiB.
    if (decodedBytes > kMaxTextureDecodedBytes) {
      error = "the decoded texture would exceed the limit of " + std::to_string(kMaxTextureDecodedBytes >> 20) + " MiB";
      return false;
    }
    levels.push_back(std::move(level));
  }
  const TextureLevel& top = levels[0];
  texture.container = TextureContainer::MipFiles;
  // Declared levels are the downward chain from level 0's sides at depth 1: a 5 x 3 level 0 gives
  // 5 x 3, 2 x 1 and 1 x 1, which is 3 levels.
  texture.declaredLevels = FullChainLength(top.width, top.height, 1, HalvingRule::Downward);
  texture.storedLevels = uint32_t(levels.size());
  texture.halving = HalvingRule::Either;
  // The rule is judged from level 1 alone. Under a 5 x 3 level 0, a 2 x 1 level 1 gives Downward
  // and a 3 x 2 level 1 gives Upward. When the sides halve evenly (8 x 8 to 4 x 4), both tests
  // match and the rule stays Either; it also stays Either when neither test matches.
  if (levels.size() > 1) {
    const bool down = levels[1].width == HalveSide(top.width, HalvingRule::Downward) &&
                      levels[1].height == HalveSide(top.height, HalvingRule::Downward);
    const bool up = levels[1].width == HalveSide(top.width, HalvingRule::Upward) &&
                    levels[1].height == HalveSide(top.height, HalvingRule::Upward);
    if (down != up) texture.halving = down ? HalvingRule::Downward : HalvingRule::Upward;
  }
  texture.faces.push_back(std::move(levels));
  texture.hasAlpha = AnyTransparentPixel(texture);
  return true;
}

}  // namespace quarn
