/*
 * Identifies a file from its first 64 KiB and fills a FileInfo. DescribeFile picks a describer by
 * signature, or by a .tga extension since TGA has none. Then, only for DDS, ACE and BMP kinds, it
 * adds decoded facts through AddDecodedTexture. PNG, JPEG and TGA return straight from their
 * describer. The field builders keep each header value twice, as text for people and as JSON, and
 * LevelsThatFit reckons a mip chain against the bytes a file holds.
 */
#include "file_info.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "image_file.h"
#include "quarn/codec.hpp"
#include "path_names.h"
#include "platform/platform.h"

namespace quarn::cli {

namespace {

// Describers see at most this many bytes, however large the file.
constexpr size_t kHeadBytes = 64 * 1024;

bool StartsWith(const std::vector<uint8_t>& bytes, const char* text) {
  const size_t length = std::strlen(text);
  // A head shorter than `text` never matches, so memcmp never reads past the vector.
  return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

InfoField NumberField(const std::string& name, int64_t value) {
  return {name, std::to_string(value), std::to_string(value)};
}

// The text is hexadecimal and the JSON is decimal: for example, 0x1007 gives text "0x1007" and
// JSON 4103.
InfoField HexField(const std::string& name, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return {name, text, std::to_string(value)};
}

InfoField TextField(const std::string& name, const std::string& value) { return {name, value, JsonString(value)}; }

// Stops at the first level that does not fit completely, at a zero-sized level such as one of an
// unknown format, or after 1x1. If the data covers levels 0 and 1 but only part of level 2, two
// levels are returned.
std::vector<LevelInfo> LevelsThatFit(int32_t format, int32_t width, int32_t height, uint64_t dataBytes) {
  std::vector<LevelInfo> levels;
  uint64_t used = 0;
  while (width > 0 && height > 0) {
    const uint64_t bytes = LevelByteSize(format, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (bytes == 0 || used + bytes > dataBytes) break;
    used += bytes;
    levels.push_back({width, height, bytes});
    if (width == 1 && height == 1) break;
    width = NextLevelSide(width);
    height = NextLevelSide(height);
  }
  return levels;
}

bool DescribeFile(const std::string& path, FileInfo& info, std::string& error) {
  // Folders and non-regular files are refused before this open.
  if (!CheckReadable(path, error)) return false;
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) {
    error = std::string("cannot open the file (") + std::strerror(errno) + ")";
    return false;
  }
  std::vector<uint8_t> bytes(kHeadBytes);
  // Shrinks the vector to what was actually read; describers check this length themselves.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  std::error_code sizeError;
  info.fileBytes = std::filesystem::file_size(platform::FilesystemPath(path), sizeError);
  // If the size cannot be queried, the head's length stands in, which undercounts files longer
  // than 64 KiB.
  if (sizeError) info.fileBytes = bytes.size();

  bool described = false;
  if (StartsWith(bytes, "DDS ")) {
    described = DescribeDds(bytes, info.fileBytes, info, error);
  } else if (StartsWith(bytes, "SIMISA@@@@@@@@@@")) {
    described = DescribeAce(bytes, info.fileBytes, info, error);
  } else if (StartsWith(bytes, "SIMISA@F")) {
    // Compressed: everything after the signature is known only once inflated.
    info.kind = "ACE texture (zlib-compressed)";
    info.rowOrder = "top row first";
    described = true;
  } else if (StartsWith(bytes, "BM")) {
    described = DescribeBmp(bytes, info.fileBytes, info, error);
  } else if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) {
    // These kinds return at once and so never reach AddDecodedTexture.
    return DescribeDecodedImage(path, "PNG image", info, error);
  } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return DescribeDecodedImage(path, "JPEG image", info, error);
  } else if (LowerExtension(path) == ".tga") {
    // TGA files have no signature: trust the name.
    return DescribeTga(bytes, info.fileBytes, info, error);
  } else {
    error = "not a DDS, FS70 BMP, ACE, PNG, JPEG, TGA or BMP file";
    return false;
  }
  // Decoding runs only after a header was described successfully.
  if (described) AddDecodedTexture(path, info);
  return described;
}

}  // namespace quarn::cli
