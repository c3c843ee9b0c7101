// The header of an ACE texture: a 128-byte header, for some widths a level
// table, then DXT1 levels each behind a length word.
#include <cstring>

#include "codec/container/ace_header.h"
#include "codec/core/little_endian.h"
#include "quarn/codec.hpp"
#include "file_info.h"

namespace quarn::cli {

namespace {

// Reads a fixed-width field up to its first NUL, or all `capacity` bytes when none.
std::string FixedText(const uint8_t* at, size_t capacity) {
  return std::string(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), capacity));
}

// Counts the halvings down to 1 inclusive: width 256 gives 9 levels (256 down to 1).
int32_t LevelsOfSquare(uint32_t width) {
  int32_t levels = 0;
  for (; width > 0; width >>= 1) ++levels;
  return levels;
}

}  // namespace

// Fills `info` from the header, the level table when there is one, then the chain of stored
// levels; fails only on a file shorter than the header, and stops listing levels at the first that
// does not fit.
bool DescribeAce(const std::vector<uint8_t>& bytes, uint64_t fileBytes, FileInfo& info, std::string& error) {
  if (bytes.size() < kAceHeaderLength) {
    error = "an ACE file too short for its header (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  const uint8_t* b = bytes.data();
  const uint32_t width = LoadLE32(b + AceWidthField);
  const uint32_t height = LoadLE32(b + AceHeightField);
  const uint32_t channels = LoadLE32(b + AceChannelsField);
  info.kind = "ACE texture";
  // A channel count of 4 marks DXT1 with one-bit alpha; any other count is shown as plain DXT1.
  info.format = channels == 4 ? "DXT1a" : "DXT1";
  info.width = width;
  info.height = height;
  info.rowOrder = "top row first";
  info.fields = {
      NumberField("width", width),
      NumberField("height", height),
      NumberField("formatField", LoadLE32(b + AceFormatField)),
      NumberField("channels", channels),
      TextField("name", FixedText(b + AceNameField, kAceNameLength)),
      TextField("creator", FixedText(b + AceCreatorField, kAceCreatorLength)),
  };

  size_t at = kAceHeaderLength;
  if (AceWidthHasLevelTable(width)) {
    const int32_t levels = LevelsOfSquare(width);
    const size_t tableBytes = AceLevelTableLength(size_t{channels}, static_cast<size_t>(levels));
    // A table with more than 8 channels or past the bytes read is skipped, and the levels are then
    // sought right after the header.
    if (channels <= 8 && bytes.size() >= at + tableBytes) {
      std::string offsets;
      // The level offsets follow the per-channel part of the table, which is its length at zero
      // levels.
      const uint8_t* first = b + at + AceLevelTableLength(size_t{channels}, 0);  // the level offsets
      for (int32_t level = 0; level < levels; ++level) {
        offsets += (level ? ", " : "") + std::to_string(LoadLE32(first + 4 * level));
      }
      info.fields.push_back(NumberField("tableLength", static_cast<int64_t>(tableBytes)));
      info.fields.push_back(TextField("levelOffsets", offsets));
      info.declaredLevels = levels;
      at += tableBytes;
    }
  }
  // The levels as stored, each behind its length word, down to the first of
  // 8 bytes (4x4); the two smallest levels are replaced by a filler.
  int32_t w = static_cast<int32_t>(width);
  int32_t h = static_cast<int32_t>(height);
  // The length word must lie within both the file and the bytes read.
  while (w > 0 && h > 0 && at + 4 <= fileBytes && at + 4 <= bytes.size()) {
    const uint32_t length = LoadLE32(b + at);
    // A level whose word is not its DXT1 size, or whose data runs past the file, ends the list
    // without an error.
    if (length != LevelByteSize(FormatDXT1, static_cast<uint32_t>(w), static_cast<uint32_t>(h)) ||
        at + 4 + length > fileBytes) {
      break;
    }
    info.levels.push_back({w, h, length});
    at += 4 + length;
    // At 8 bytes per 4 x 4 block, 64x64 lists 2048, 512, 128, 32 and 8 bytes, then stops.
    if (length == 8) break;
    w = NextLevelSide(w);
    h = NextLevelSide(h);
  }
  return true;
}

}  // namespace quarn::cli
