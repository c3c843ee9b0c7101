/*
 * Makes synthetic images with interleaved blue, green, red and optional alpha bytes (solid,
 * gradient or seeded noise), reads whole files, checks whether a file exists, and provides
 * TempFolder. TempFolder creates a uniquely named directory under the system temp directory and
 * removes it with its contents when destroyed. File paths pass through platform::FilesystemPath
 * before use.
 */
#include "support/test_images.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/platform.h"

namespace quarn {

std::vector<uint8_t> SolidImage(int32_t width, int32_t height, int32_t planes, uint8_t blue, uint8_t green,
                                uint8_t red, uint8_t alpha) {
  // With planes 4 alpha is written; with any other value only blue, green and red are set in each
  // group of `planes` bytes.
  std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(planes));
  for (size_t i = 0; i < image.size(); i += static_cast<size_t>(planes)) {
    image[i] = blue;
    image[i + 1] = green;
    image[i + 2] = red;
    if (planes == 4) image[i + 3] = alpha;
  }
  return image;
}

std::vector<uint8_t> GradientImage(int32_t width, int32_t height, int32_t planes) {
  std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(planes));
  size_t i = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Blue runs 0 to 255 across the row: width 5 gives x = 2 to 127 and x = 4 to 255; a width of
      // 1 divides by 1, so x = 0 gives 0. The third channel divides by width + height and so stays
      // below 255.
      image[i++] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      image[i++] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      image[i++] = static_cast<uint8_t>((x + y) * 255 / (width + height));
      if (planes == 4) image[i++] = static_cast<uint8_t>(255 - (x * 3 + y * 5) % 256);
    }
  }
  return image;
}

std::vector<uint8_t> NoiseImage(int32_t width, int32_t height, int32_t planes, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(planes));
  // Each byte takes the top 8 bits of one 32-bit draw, so the same seed always gives the same
  // image.
  for (uint8_t& byte : image) byte = static_cast<uint8_t>(random() >> 24);
  return image;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(platform::FilesystemPath(path), std::ios::binary);
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return std::filesystem::exists(platform::FilesystemPath(path)); }

TempFolder::TempFolder() {
  // A new folder under a random name; create_directory fails on a name that
  // is taken, so two tests never share a folder.
  std::random_device entropy;
  // Two 32-bit draws from random_device make the 64-bit seed.
  std::mt19937_64 random((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  // Up to 100 names are tried; if every create_directory fails, path_ stays empty.
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::filesystem::path candidate = base / ("quarn-test-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) path_ = candidate.generic_u8string();
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Errors go into the error_code, so the destructor does not throw when removal fails.
  if (!path_.empty()) std::filesystem::remove_all(platform::FilesystemPath(path_), ignored);
}

}  // namespace quarn
