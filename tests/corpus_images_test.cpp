// The suite's own PNG decoding gives the pixels the images were made from:
// one image is also kept raw (blue, green, red, alpha bytes), as ground truth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/corpus_images.h"
#include "support/test_images.h"

namespace quarn::test {
namespace {

TEST(CorpusImages, PngDecodesToTheRawPixels) {
  const std::string rawPath = std::string(QUARN_CORPUS_DIR) + "/coffee_256.bgra";
  const std::vector<uint8_t> raw = ReadFileBytes(rawPath);
  ASSERT_EQ(raw.size(), 256u * 256u * 4u) << "missing or cut test image " << rawPath;
  CorpusPixels decoded;
  std::string error;
  ASSERT_TRUE(ReadCorpusPixels(QUARN_CORPUS_DIR, "coffee_256", decoded, error)) << error;
  EXPECT_EQ(decoded.width, 256);
  EXPECT_EQ(decoded.height, 256);
  EXPECT_EQ(decoded.bgra, raw);
}

TEST(CorpusImages, MissingImageIsNamedInTheError) {
  CorpusPixels decoded;
  std::string error;
  EXPECT_FALSE(ReadCorpusPixels(QUARN_CORPUS_DIR, "no_such_image", decoded, error));
  EXPECT_NE(error.find("no_such_image.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace quarn::test
