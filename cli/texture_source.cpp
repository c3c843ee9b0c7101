/*
 * Decides by a file's first bytes whether it is a texture, collects the numbered level files of a
 * mip set, reads files whole under a size ceiling, and turns one level of one face into a
 * top-row-first picture. ReadTextureFile asks IsTextureFile first, and looks for sibling level
 * files only in that case. It then hands several files to ReadMipFileTexture, or one buffer to
 * ReadTexture.
 */
#include "texture_source.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "path_names.h"
#include "platform/platform.h"

namespace quarn::cli {
namespace {

// Whole files, refusing any above the decoded-size ceiling before reading.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) {
    error = std::string("cannot open the file (") + std::strerror(errno) + ")";
    return false;
  }
  bytes.clear();
  // The ceiling is tested before each 64 KiB chunk is appended, so `bytes` never grows past
  // kMaxTextureDecodedBytes. A file of exactly that size is accepted.
  uint8_t chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (bytes.size() + got > kMaxTextureDecodedBytes) {
      std::fclose(file);
      error = "the file is larger than " + std::to_string(kMaxTextureDecodedBytes >> 20) + " MiB";
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // fread gives 0 both at the end of the file and on an error; ferror tells the two apart.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = "cannot read the file";
    return false;
  }
  return true;
}

bool HasFs70Block(const uint8_t* head, size_t size) {
  if (size < 54 || head[0] != 'B' || head[1] != 'M') return false;
  // This is the little-endian pixel-data offset at bytes 10 to 13 of the BMP header.
  const uint32_t dataOffset = uint32_t(head[10]) | uint32_t(head[11]) << 8 | uint32_t(head[12]) << 16 |
                              uint32_t(head[13]) << 24;
  // The "FS70" tag sits 20 bytes before the pixel data. An offset of at least 74 puts it after the
  // 54-byte header (offset 74 checks bytes 54 to 57). The `<= size` bound keeps the compared bytes
  // inside the bytes actually read, which are at most 128.
  return dataOffset >= 74 && dataOffset <= size && std::memcmp(head + dataOffset - 20, "FS70", 4) == 0;
}

}  // namespace

bool IsTextureFile(const std::string& path) {
  std::FILE* file = platform::OpenFile(path, "rb");
  // A file that cannot be opened counts as no texture; the readers report the real error later.
  if (!file) return false;
  uint8_t head[128] = {};
  const size_t size = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return (size >= 4 && std::memcmp(head, "DDS ", 4) == 0) || (size >= 7 && std::memcmp(head, "SIMISA@", 7) == 0) ||
         HasFs70Block(head, size);
}

std::vector<std::string> MipFileNames(const std::string& path) {
  std::vector<std::string> names = {path};
  if (LowerExtension(path) != ".bmp") return names;
  const std::string stem = path.substr(0, path.size() - 4);
  size_t digits = stem.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
  if (digits == stem.size() || stem.substr(digits) != "0") return names;
  const std::string prefix = stem.substr(0, digits);
  const std::string extension = path.substr(path.size() - 4);
  // At most 31 further levels are taken, and the search stops at the first missing number. A
  // filesystem error counts as missing.
  for (int level = 1; level < 32; ++level) {
    const std::string next = prefix + std::to_string(level) + extension;
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(platform::FilesystemPath(next), ignored)) break;
    names.push_back(next);
  }
  return names;
}

bool ReadTextureFile(const std::string& path, TextureImage& texture, std::string& error) {
  // Only FS70 textures start a set of level files: numbered plain BMP
  // pictures are pictures of their own.
  const std::vector<std::string> names = IsTextureFile(path) ? MipFileNames(path) : std::vector<std::string>{path};
  if (names.size() > 1) {
    std::vector<std::vector<uint8_t>> files(names.size());
    uint64_t total = 0;
    for (size_t i = 0; i < names.size(); ++i) {
      if (!ReadWholeFile(names[i], files[i], error)) {
        error = names[i] + ": " + error;
        return false;
      }
      total += files[i].size();
      // Each file is already capped by ReadWholeFile; this keeps the whole set under the same
      // ceiling.
      if (total > kMaxTextureDecodedBytes) {
        error = "the level files together are larger than " + std::to_string(kMaxTextureDecodedBytes >> 20) + " MiB";
        return false;
      }
    }
    return ReadMipFileTexture(files, texture, error);
  }
  std::vector<uint8_t> bytes;
  return ReadWholeFile(path, bytes, error) && ReadTexture(bytes.data(), bytes.size(), texture, error);
}

bool TextureLevelPicture(const TextureImage& texture, uint32_t face, uint32_t level, Picture& picture,
                         std::string& error) {
  if (face >= texture.faces.size()) {
    error = "there is no face " + std::to_string(face) + " (the texture has " + std::to_string(texture.faces.size()) +
            ")";
    return false;
  }
  const std::vector<TextureLevel>& levels = texture.faces[face];
  if (level >= levels.size()) {
    error = "there is no level " + std::to_string(level) + " (the file holds " + std::to_string(levels.size()) +
            (levels.size() == 1 ? " level)" : " levels)");
    return false;
  }
  const TextureLevel& l = levels[level];
  picture.width = int32_t(l.width);
  // The slices of a volume level are stacked vertically, so a 16x16 level of depth 4 becomes a
  // 16x64 picture.
  picture.height = int32_t(l.height * l.depth);
  picture.bgra = l.bgra;
  bool transparent = false;
  // The loop stops at the first alpha byte below 255. An opaque level still keeps hasAlpha when
  // the texture itself declares alpha.
  for (size_t i = 3; i < picture.bgra.size() && !transparent; i += 4) transparent = picture.bgra[i] != 255;
  picture.hasAlpha = texture.hasAlpha || transparent;
  // The rows are turned over in the copy, so `texture` is left as read.
  if (texture.bottomRowFirst) FlipRows(picture);
  return true;
}

const char* ContainerName(TextureContainer container) {
  switch (container) {
    case TextureContainer::Dds:
      return "DDS texture";
    case TextureContainer::Fs70Bmp:
      return "FS70 BMP texture";
    case TextureContainer::PlainBmp:
      return "BMP image";
    case TextureContainer::MipFiles:
      return "per-level mip files";
    case TextureContainer::Ace:
      return "ACE texture";
  }
  return "texture";
}

const char* HalvingName(HalvingRule rule) {
  switch (rule) {
    case HalvingRule::Upward:
      return "rounding up";
    case HalvingRule::Downward:
      return "rounding down";
    case HalvingRule::Either:
      break;
  }
  // HalvingRule::Either, and any value outside the enum, end here.
  return "even (both rules agree)";
}

}  // namespace quarn::cli
