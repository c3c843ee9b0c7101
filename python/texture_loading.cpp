/*
 * Reads texture files for the Python module and converts decoded levels into the byte and row
 * order its arrays use. LoadTextureFile reads one file whole and decodes it. Only when that file
 * is an FS70 BMP does it look for sibling level files; it then reads them all and decodes the set
 * together through ReadMipFileTexture. ToRgbaTopRowFirst runs after a successful read, rewrites
 * every level in place and clears bottomRowFirst.
 */
#include "texture_loading.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace quarn::python {

namespace {

// The whole file, refused before reading past the decoded-size ceiling.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::string("cannot open the file (") + std::strerror(errno) + ")";
    return false;
  }
  bytes.clear();
  // Reading goes in 64 KiB chunks. The size is checked before each append, so bytes never holds
  // more than kMaxTextureDecodedBytes.
  std::vector<uint8_t> chunk(1 << 16);
  size_t got = 0;
  // fread returns 0 both at the end of the file and on an error; the ferror check below tells the
  // two apart.
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
    if (bytes.size() + got > kMaxTextureDecodedBytes) {
      std::fclose(file);
      error = "the file is larger than " + std::to_string(kMaxTextureDecodedBytes >> 20) + " MiB";
      return false;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = "cannot read the file";
    return false;
  }
  return true;
}

// The names of the levels after the first of a mip set: "sky_1.bmp", ...
// for "sky_0.bmp", as long as they exist; none for any other name.
std::vector<std::string> FurtherLevelFiles(const std::string& path) {
  std::vector<std::string> names;
  // At least one character must come before ".bmp".
  if (path.size() < 5) return names;
  std::string extension = path.substr(path.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".bmp") return names;
  const std::string stem = path.substr(0, path.size() - 4);
  size_t digits = stem.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
  if (stem.substr(digits) != "0") return names;
  // Levels go up to 31, and the set stops at the first missing file, so a gap ends it.
  for (int level = 1; level < 32; ++level) {
    // The extension keeps its original case: "SKY_0.BMP" leads to "SKY_1.BMP".
    const std::string next = stem.substr(0, digits) + std::to_string(level) + path.substr(path.size() - 4);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(next, ignored)) break;
    names.push_back(next);
  }
  return names;
}

}  // namespace

bool LoadTextureFile(const std::string& path, TextureImage& texture, std::string& error) {
  std::vector<std::vector<uint8_t>> files(1);
  if (!ReadWholeFile(path, files[0], error) || !ReadTexture(files[0].data(), files[0].size(), texture, error)) {
    error = path + ": " + error;
    return false;
  }
  // Only an FS70 texture starts a set of level files: numbered plain BMP
  // pictures are pictures of their own.
  if (texture.container != TextureContainer::Fs70Bmp) return true;
  const std::vector<std::string> further = FurtherLevelFiles(path);
  if (further.empty()) return true;
  // The first file and all further files are counted together against the same ceiling. A uint64_t
  // is used so the running sum cannot wrap.
  uint64_t total = files[0].size();
  for (const std::string& name : further) {
    files.emplace_back();
    if (!ReadWholeFile(name, files.back(), error)) {
      error = name + ": " + error;
      return false;
    }
    total += files.back().size();
    if (total > kMaxTextureDecodedBytes) {
      error =
          path + ": the level files together are larger than " + std::to_string(kMaxTextureDecodedBytes >> 20) + " MiB";
      return false;
    }
  }
  // This decodes the whole set, the first file included, into texture again.
  if (!ReadMipFileTexture(files, texture, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

void ToRgbaTopRowFirst(TextureImage& texture) {
  for (std::vector<TextureLevel>& face : texture.faces) {
    for (TextureLevel& level : face) {
      // Swaps bytes 0 and 2 of each pixel, turning BGRA into RGBA; alpha stays in place.
      for (size_t i = 0; i + 3 < level.bgra.size(); i += 4) std::swap(level.bgra[i], level.bgra[i + 2]);
      if (!texture.bottomRowFirst) continue;
      // Each slice of a volume level is turned over on its own.
      const size_t rowBytes = size_t{level.width} * 4;
      for (uint32_t slice = 0; slice < level.depth; ++slice) {
        uint8_t* first = level.bgra.data() + size_t{slice} * level.height * rowBytes;
        // The top and bottom rows are swapped until they meet. The middle row of an odd height
        // stays put, and a height of 0 or 1 does nothing.
        for (uint32_t top = 0, bottom = level.height; top + 1 < bottom; ++top, --bottom) {
          std::swap_ranges(first + top * rowBytes, first + (top + 1) * rowBytes, first + (bottom - 1) * rowBytes);
        }
      }
    }
  }
  // Cleared so the level data now matches the top-row-first layout the arrays report.
  texture.bottomRowFirst = false;
}

}  // namespace quarn::python
