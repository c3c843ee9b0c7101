// The real test images kept in tests/data/images/ (PNG), loaded as working
// images or as raw blue-green-red-alpha bytes.
#ifndef QUARN_TESTS_SUPPORT_CORPUS_IMAGES_H
#define QUARN_TESTS_SUPPORT_CORPUS_IMAGES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/mip/rgba_image.h"

namespace quarn::test {

// Base names of the test images (without ".png"), in a fixed order.
const std::vector<std::string>& CorpusImageNames();

// The path of `dir`/`name`.png, for messages that name a missing file.
std::string CorpusImagePath(const std::string& dir, const std::string& name);

// A decoded test image: blue, green, red, alpha bytes, top row first.
struct CorpusPixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bgra;
};

// Decodes `dir`/`name`.png. Returns false when the file is missing or cannot
// be decoded; `error` then names the file and the reason.
bool ReadCorpusPixels(const std::string& dir, const std::string& name, CorpusPixels& pixels, std::string& error);

// The same image as a working image; null when it cannot be read.
std::unique_ptr<RgbaImage> LoadCorpusImage(const std::string& dir, const std::string& name);

}  // namespace quarn::test

#endif
