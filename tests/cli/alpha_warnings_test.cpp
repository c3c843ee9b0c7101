// Alpha, said honestly: a format that drops an image's alpha says so per
// input, --strict makes that a failure, and --alpha-threshold sets the
// one-bit cut of dxt1a and 1555.
#include <gtest/gtest.h>

#include "codec/core/texture_format.h"
#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Colour ramps with alpha running from 0 up to 252 in steps of 4.
std::vector<uint8_t> LeafImage() {
  std::vector<uint8_t> pixels = GradientImage(8, 8, 4);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = static_cast<uint8_t>(i / 4 * 4);
  return pixels;
}

class AlphaWarningsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTga(In("leaf.tga"), 8, 8, 4, LeafImage());
    WriteTga(In("opaque32.tga"), 8, 8, 4, SolidImage(8, 8, 4, 1, 2, 3, 255));   // an alpha channel, all 255
    WriteTga(In("almost.tga"), 8, 8, 4, SolidImage(8, 8, 4, 1, 2, 3, 254));     // one step below opaque
    WriteTga(In("rgb.tga"), 8, 8, 3, GradientImage(8, 8, 3));
  }
  std::string In(const std::string& name) const { return folder.File(name); }
  TempFolder folder;
};

struct AlphaCase {
  const char* input;
  const char* format;
  const char* warning;  // expected after "<input>: ", or null for none
};

TEST_F(AlphaWarningsTest, FormatsWithoutAlphaSayWhatIsLost) {
  const AlphaCase cases[] = {
      {"leaf.tga", "dxt1", "has alpha; dxt1 keeps none, use dxt1a, dxt3 or dxt5"},
      {"leaf.tga", "bc1", "has alpha; dxt1 keeps none, use dxt1a, dxt3 or dxt5"},
      {"almost.tga", "565", "has alpha; 565 keeps none, use 1555, 4444 or 8888"},
      {"leaf.tga", "888", "has alpha; 888 keeps none, use 8888"},
      {"leaf.tga", "555", "has alpha; 555 keeps none, use 1555"},
      {"leaf.tga", "dxt1a", nullptr},
      {"leaf.tga", "dxt5", nullptr},
      {"leaf.tga", "4444", nullptr},
      {"opaque32.tga", "dxt1", nullptr},
      {"rgb.tga", "565", nullptr},
  };
  for (const AlphaCase& c : cases) {
    const std::string name = std::string(c.input) + " " + c.format;
    const ToolRun run = RunTool({"compress", In(c.input), "-f", c.format, "-o", In("out.dds"), "--force"});
    EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.err;
    if (c.warning) {
      EXPECT_TRUE(Has(run.err, In(c.input) + ": " + c.warning)) << name << "\n" << run.err;
    } else {
      EXPECT_FALSE(Has(run.err, "has alpha")) << name << "\n" << run.err;
    }
    EXPECT_TRUE(FileExists(In("out.dds"))) << name;
  }
}

// --strict fails the input that would lose alpha and writes nothing for it;
// the others in the batch are converted.
TEST_F(AlphaWarningsTest, StrictFailsOnlyTheInputThatLosesAlpha) {
  TempFolder out;
  const ToolRun run =
      RunTool({"compress", In("leaf.tga"), In("rgb.tga"), "-f", "dxt1", "--strict", "--out-dir", out.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.err, In("leaf.tga") + ": has alpha; dxt1 keeps none")) << run.err;
  EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"rgb.dds"});
}

TEST_F(AlphaWarningsTest, AlphaOptionsThatCannotApplyAreUsageErrors) {
  const std::vector<std::vector<std::string>> commands = {
      {"--alpha", "@rgb.tga", "-f", "dxt1"},
      {"--alpha", "@rgb.tga", "-f", "565"},
      {"--alpha-threshold", "100", "-f", "dxt5"},
      {"--alpha-threshold", "256", "-f", "dxt1a"},
  };
  for (const auto& options : commands) {
    std::vector<std::string> arguments = {"compress", In("leaf.tga"), "-o", In("out.dds")};
    for (const std::string& option : options) arguments.push_back(option[0] == '@' ? In(option.substr(1)) : option);
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << options[0] << " " << options[2] << "\n" << run.err;
    EXPECT_FALSE(FileExists(In("out.dds")));
  }
}

// The threshold is applied to the image before the codec sees it: the file
// equals the codec's output for the image with its alpha cut by hand. The
// default equals the codec's own cut.
TEST_F(AlphaWarningsTest, ThresholdCutsAlphaBeforeEncoding) {
  const std::vector<uint8_t> pixels = LeafImage();
  const auto cutAt = [&pixels](int threshold) {
    std::vector<uint8_t> cut = pixels;
    for (size_t i = 3; i < cut.size(); i += 4) cut[i] = cut[i] < threshold ? 0 : 255;
    return cut;
  };
  struct ThresholdCase {
    const char* format;
    int32_t code;
    const char* threshold;  // null: the option is not given
    int cut;
  };
  const ThresholdCase cases[] = {
      {"dxt1a", FormatDXT1a, "200", 200}, {"dxt1a", FormatDXT1a, "0", 0},    {"1555", Format1555, "40", 40},
      {"1555", Format1555, nullptr, 127}, {"dxt1a", FormatDXT1a, nullptr, 127},
  };
  for (const ThresholdCase& c : cases) {
    std::vector<std::string> arguments = {"compress", In("leaf.tga"), "-f", c.format, "-o", In("out.dds"), "--force"};
    if (c.threshold) arguments.insert(arguments.end(), {"--alpha-threshold", c.threshold});
    const ToolRun run = RunTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> expected = EngineDds(cutAt(c.cut), 8, 8, 4, c.code, false);
    EXPECT_EQ(ReadFileBytes(In("out.dds")), expected) << c.format << " " << (c.threshold ? c.threshold : "default");
  }
  // Different cuts give different textures, so the comparison above can fail.
  EXPECT_NE(EngineDds(cutAt(200), 8, 8, 4, FormatDXT1a, false), EngineDds(cutAt(40), 8, 8, 4, FormatDXT1a, false));
}

}  // namespace
}  // namespace quarn::test
