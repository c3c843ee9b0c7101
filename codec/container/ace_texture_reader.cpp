// ACE texture files. After the 16-byte signature (zlib-compressed from there
// on when it reads "SIMISA@F"): options, sides, surface format and channel
// count, a channel table at byte 168 and a table of offsets (counted from
// byte 16). With option bit 0x10 the levels are raw block data, each behind
// a 32-bit length, one offset per level; otherwise one offset per row of
// every level, each row holding every channel in table order.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "codec/container/inflate_capped.h"
#include "codec/container/level_chain.h"
#include "codec/container/texture_reader.h"
#include "codec/core/little_endian.h"

namespace quarn {
namespace {

// Files that start with the plain signature are read in place. The compressed one only fixes bytes
// 0 to 7 and 12 to 15, since bytes 8 to 11 hold the inflated length.
constexpr char kPlainSignature[] = "SIMISA@@@@@@@@@@";
constexpr char kCompressedSignature[] = "SIMISA@F";
constexpr size_t kSignatureSize = 16;
// Each channel entry is 16 bytes from byte 168: the bit depth at +0 and the channel type at +8,
// with the words at +4 and +12 required to be zero. The offset table starts right after the last
// entry.
constexpr size_t kChannelTableOffset = 168;
constexpr size_t kChannelEntrySize = 16;
constexpr uint32_t kMaxChannels = 8;
constexpr uint32_t kOptionMipmaps = 0x01;
constexpr uint32_t kOptionRawData = 0x10;
constexpr uint32_t kSurfaceDxt1 = 0x12, kSurfaceDxt3 = 0x14, kSurfaceDxt5 = 0x16;
constexpr uint32_t kChannelMask = 2, kChannelRed = 3, kChannelGreen = 4, kChannelBlue = 5, kChannelAlpha = 6;
// The library's own writer leaves out the channel and offset tables for
// widths it has no table for; its levels then follow the 128-byte header.
constexpr char kLibraryCreator[] = "ACE File Created by Quarn.dll";
// The creator text is compared at byte 60 against the library's prefix only, so any text after it
// does not matter.
constexpr size_t kCreatorOffset = 60;
constexpr size_t kLibraryHeaderSize = 128;

struct Channel {
  uint32_t bits;  // 1 or 8
  uint32_t type;  // kChannel*
};

// Bytes of one channel's row of `width` pixels.
uint64_t ChannelRowBytes(const Channel& channel, uint32_t width) {
  // One-bit channels pack eight pixels per byte and round up, so a 13-pixel row takes 2 bytes;
  // 8-bit channels take one byte per pixel.
  return channel.bits == 1 ? (uint64_t{width} + 7) / 8 : uint64_t{width};
}

// Returns false for any surface code other than the three block formats, and the caller then
// rejects the file.
bool RawFormat(uint32_t surface, StoredFormat& format) {
  format.kind = surface == kSurfaceDxt1   ? StoredKind::Dxt1
                : surface == kSurfaceDxt3 ? StoredKind::Dxt3
                : surface == kSurfaceDxt5 ? StoredKind::Dxt5
                                          : StoredKind::Masked;
  format.name = surface == kSurfaceDxt1 ? "DXT1" : surface == kSurfaceDxt3 ? "DXT3" : "DXT5";
  return format.kind != StoredKind::Masked;
}

const char* StructuredName(uint32_t surface) {
  switch (surface) {
    case 0x0E:
      return "R5G6B5";
    case 0x10:
      return "A1R5G5B5";
    case 0x11:
      return "A4R4G4B4";
    default:
      return "channels";
  }
}

// Sums w × h × 4 bytes over the levels. A 256 × 128 texture gives 131,072 bytes for its first
// level and 32,768 for its second. The message rounds both figures down to whole MiB with >> 20.
bool DecodedSizeFits(uint32_t width, uint32_t height, uint32_t levels, std::string& error) {
  uint64_t bytes = 0;
  for (uint32_t level = 0; level < levels; ++level) {
    bytes += uint64_t{width} * height * 4;
    width = HalveSide(width, HalvingRule::Downward);
    height = HalveSide(height, HalvingRule::Downward);
  }
  if (bytes <= kMaxTextureDecodedBytes) return true;
  error = "the decoded texture would take " + std::to_string(bytes >> 20) + " MiB, above the limit of " +
          std::to_string(kMaxTextureDecodedBytes >> 20) + " MiB";
  return false;
}

// Raw levels: one offset per level, each level a 32-bit length and the
// blocks. Levels below 4 x 4 are filler in such files and are not decoded.
bool ReadRawLevels(const uint8_t* data, size_t size, size_t tableOffset, bool tableless, uint32_t width,
                   uint32_t height, uint32_t levels, TextureImage& texture, std::string& error) {
  // The table needs 4 bytes per level inside the file. The subtraction is only reached once
  // tableOffset ≤ size, so it cannot wrap.
  if (!tableless && (tableOffset > size || uint64_t{levels} * 4 > size - tableOffset)) {
    error = "the level table is cut off";
    return false;
  }
  std::vector<TextureLevel>& out = texture.faces.emplace_back();
  // Tableless files have no offsets. The first level starts right after the 128-byte header, and
  // each later one starts after the previous length word and its data.
  uint64_t position = kLibraryHeaderSize;
  uint32_t w = width, h = height;
  texture.storedLevels = 0;
  bool complete = true;
  for (uint32_t level = 0; level < levels && complete; ++level) {
    // Levels below 4 × 4 end the loop. A mipmapped 64 × 64 chain therefore decodes 64, 32, 16, 8
    // and 4, and leaves out 2 × 2 and 1 × 1.
    if (w < 4 || h < 4) break;
    if (!tableless) position = kSignatureSize + uint64_t{LoadLE32(data + tableOffset + 4 * level)};
    const uint64_t expected = StoredLevelBytes(texture.format, w, h);
    if (position + 4 > size) {
      texture.warnings.push_back("file ends before level " + std::to_string(level));
      break;
    }
    const uint64_t length = LoadLE32(data + position);
    // Copies no more than the expected block bytes, the length word's claim or what the file still
    // holds. Any shortfall stays zero in `stored`, and the loop ends after this level.
    const uint64_t available = std::min<uint64_t>(std::min(length, expected), size - position - 4);
    if (available < expected) {
      texture.warnings.push_back("file ends inside level " + std::to_string(level));
      complete = false;
    }
    std::vector<uint8_t> stored(size_t(expected), 0);
    std::memcpy(stored.data(), data + position + 4, size_t(available));
    TextureLevel& decoded = out.emplace_back();
    decoded.width = w;
    decoded.height = h;
    decoded.bgra.resize(size_t{w} * h * 4);
    DecodeStoredLevel(texture.format, stored.data(), w, h, decoded.bgra.data());
    // storedLevels counts only complete levels; a cut level is still decoded and kept in `out`.
    if (complete) texture.storedLevels = level + 1;
    // Only tableless files use this position, because the others reload it from the table. It
    // advances by the length word, not the expected size.
    position += 4 + length;
    w = HalveSide(w, HalvingRule::Downward);
    h = HalveSide(h, HalvingRule::Downward);
  }
  // `out` stays empty when the first level is already under 4 × 4.
  if (out.empty()) {
    error = "the file holds no level of 4 x 4 or more";
    return false;
  }
  return true;
}

// Structured levels: one offset per row of every level; each row holds every
// channel in table order.
bool ReadStructuredLevels(const uint8_t* data, size_t size, size_t tableOffset, const std::vector<Channel>& channels,
                          uint32_t width, uint32_t height, uint32_t levels, TextureImage& texture,
                          std::string& error) {
  uint64_t rows = 0;
  // There is one 4-byte row offset per row of every level, so `rows` is the sum of each level's
  // height.
  for (uint32_t level = 0, h = height; level < levels; ++level, h = HalveSide(h, HalvingRule::Downward)) rows += h;
  if (tableOffset > size || rows * 4 > size - tableOffset) {
    error = "the row table is cut off";
    return false;
  }
  // An 8-bit alpha channel wins over a one-bit mask.
  bool hasAlphaChannel = false;
  for (const Channel& channel : channels) hasAlphaChannel |= channel.type == kChannelAlpha;
  std::vector<TextureLevel>& out = texture.faces.emplace_back();
  const uint8_t* rowOffsets = data + tableOffset;
  uint32_t w = width, h = height;
  texture.storedLevels = 0;
  for (uint32_t level = 0; level < levels; ++level) {
    uint64_t rowBytes = 0;
    // With three 8-bit colour channels and a one-bit mask at w = 10, a row takes 10 + 10 + 10 + 2
    // = 32 bytes.
    for (const Channel& channel : channels) rowBytes += ChannelRowBytes(channel, w);
    TextureLevel& decoded = out.emplace_back();
    decoded.width = w;
    decoded.height = h;
    decoded.bgra.assign(size_t{w} * h * 4, 0);
    bool complete = true;
    for (uint32_t y = 0; y < h; ++y, rowOffsets += 4) {
      uint8_t* pixels = decoded.bgra.data() + size_t{y} * w * 4;
      // Alpha starts at 255, so levels without an alpha or mask channel come out opaque. A row
      // that cannot be read stays opaque black.
      for (uint32_t x = 0; x < w; ++x) pixels[4 * x + 3] = 255;
      const uint64_t position = kSignatureSize + uint64_t{LoadLE32(rowOffsets)};
      if (position > size || rowBytes > size - position) {
        complete = false;
        // Later rows are still read, because rowOffsets advances in the loop step.
        continue;
      }
      const uint8_t* row = data + position;
      for (const Channel& channel : channels) {
        int target = -1;
        // Blue, green and red go to BGRA bytes 0, 1 and 2, and alpha or the mask goes to byte 3.
        // Other channel types are skipped, but their bytes still advance `row`.
        if (channel.type == kChannelBlue) target = 0;
        else if (channel.type == kChannelGreen) target = 1;
        else if (channel.type == kChannelRed) target = 2;
        else if (channel.type == kChannelAlpha || (channel.type == kChannelMask && !hasAlphaChannel)) target = 3;
        if (target >= 0) {
          for (uint32_t x = 0; x < w; ++x) {
            pixels[4 * x + size_t(target)] =
                channel.bits == 1 ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
          }
        }
        row += ChannelRowBytes(channel, w);
      }
    }
    if (!complete) texture.warnings.push_back("file ends inside level " + std::to_string(level));
    // storedLevels only grows while every earlier level was complete. If level 1 is cut, it stays
    // at 1 even when level 2 is whole.
    if (complete && texture.storedLevels == level) texture.storedLevels = level + 1;
    w = HalveSide(w, HalvingRule::Downward);
    h = HalveSide(h, HalvingRule::Downward);
  }
  return true;
}

bool ReadAceBody(const uint8_t* data, size_t size, TextureImage& texture, std::string& error) {
  if (size < kLibraryHeaderSize) {
    error = "the ACE header is cut off";
    return false;
  }
  // The options, sides, surface code and channel count are little-endian words at bytes 20, 24,
  // 28, 32 and 36.
  const uint32_t options = LoadLE32(data + 20);
  const uint32_t width = LoadLE32(data + 24);
  const uint32_t height = LoadLE32(data + 28);
  const uint32_t surface = LoadLE32(data + 32);
  const uint32_t channelCount = LoadLE32(data + 36);
  if (!CheckSides(width, height, error)) return false;
  // Without the mipmap option bit, only the top level is read.
  const uint32_t levels = (options & kOptionMipmaps) ? FullChainLength(width, height, 1, HalvingRule::Downward) : 1;
  texture.declaredLevels = levels;
  // When halving upward would give a chain of the same length, the chain is marked as fitting
  // either rule.
  texture.halving = levels > 1 && FullChainLength(width, height, 1, HalvingRule::Upward) == levels
                        ? HalvingRule::Either
                        : HalvingRule::Downward;
  // The decoded size is checked before any level buffer is allocated.
  if (!DecodedSizeFits(width, height, levels, error)) return false;

  const bool libraryFile =
      std::memcmp(data + kCreatorOffset, kLibraryCreator, sizeof kLibraryCreator - 1) == 0;
  // Tableless files are library files of raw data whose width is not 64, 128, 256 or 512. For
  // those widths BuildAceLevelTable returns nothing, so the writer puts no table out.
  const bool tableless = libraryFile && (options & kOptionRawData) && width != 64 && width != 128 &&
                         width != 256 && width != 512;
  // The channel count is checked even when tableless, because tableOffset below is computed from
  // it in every case.
  if (channelCount == 0 || channelCount > kMaxChannels) {
    error = "the ACE header gives " + std::to_string(channelCount) + " channels";
    return false;
  }
  std::vector<Channel> channels;
  if (!tableless) {
    if (kChannelTableOffset + uint64_t{channelCount} * kChannelEntrySize > size) {
      error = "the channel table is cut off";
      return false;
    }
    for (uint32_t c = 0; c < channelCount; ++c) {
      const uint8_t* entry = data + kChannelTableOffset + c * kChannelEntrySize;
      const Channel channel{LoadLE32(entry), LoadLE32(entry + 8)};
      // Only 1- and 8-bit channels whose padding words are zero are accepted.
      if ((channel.bits != 1 && channel.bits != 8) || LoadLE32(entry + 4) != 0 || LoadLE32(entry + 12) != 0) {
        error = "unsupported channel of " + std::to_string(channel.bits) + " bits in the channel table";
        return false;
      }
      channels.push_back(channel);
    }
  }
  const size_t tableOffset = kChannelTableOffset + size_t{channelCount} * kChannelEntrySize;
  try {
    if (options & kOptionRawData) {
      if (!RawFormat(surface, texture.format)) {
        error = "unsupported raw surface format " + std::to_string(surface);
        return false;
      }
      if (!ReadRawLevels(data, size, tableOffset, tableless, width, height, levels, texture, error)) return false;
    } else {
      texture.format.kind = StoredKind::Masked;
      texture.format.name = StructuredName(surface);
      if (!ReadStructuredLevels(data, size, tableOffset, channels, width, height, levels, texture, error)) {
        return false;
      }
    }
  } catch (const std::bad_alloc&) {
    error = "not enough memory to decode the texture";
    return false;
  }
  // hasAlpha comes from the decoded pixels, not from the channel table.
  texture.hasAlpha = AnyTransparentPixel(texture);
  return true;
}

}  // namespace

bool ReadAceTexture(const uint8_t* data, size_t size, TextureImage& texture, std::string& error) {
  texture = TextureImage();
  texture.container = TextureContainer::Ace;
  if (size >= kSignatureSize && std::memcmp(data, kPlainSignature, kSignatureSize) == 0) {
    return ReadAceBody(data, size, texture, error);
  }
  // The compressed form must read "SIMISA@F" in bytes 0 to 7 and "@@@@" in bytes 12 to 15; bytes 8
  // to 11 carry the declared inflated length.
  if (size < kSignatureSize || std::memcmp(data, kCompressedSignature, 8) != 0 ||
      std::memcmp(data + 12, "@@@@", 4) != 0) {
    error = "not an ACE file (it does not start with \"SIMISA@\")";
    return false;
  }
  const uint32_t declared = LoadLE32(data + 8);
  std::vector<uint8_t> body;
  try {
    // The plain signature goes in front of the inflated bytes, so the header positions and the
    // offsets counted from byte 16 are the same as in an uncompressed file.
    body.assign(kPlainSignature, kPlainSignature + kSignatureSize);
    std::vector<uint8_t> inflated;
    // Inflation stops at kMaxTextureDecodedBytes.
    if (!InflateCapped(data + kSignatureSize, size - kSignatureSize, kMaxTextureDecodedBytes, inflated, error)) {
      return false;
    }
    body.insert(body.end(), inflated.begin(), inflated.end());
  } catch (const std::bad_alloc&) {
    error = "not enough memory to inflate the texture";
    return false;
  }
  if (!ReadAceBody(body.data(), body.size(), texture, error)) return false;
  // A wrong declared length is only a warning, and it is checked after the body has been read
  // successfully.
  if (declared != body.size() - kSignatureSize) {
    texture.warnings.push_back("the compressed file announces " + std::to_string(declared) + " bytes; it inflates to " +
                               std::to_string(body.size() - kSignatureSize));
  }
  return true;
}

}  // namespace quarn
