// Names outside ASCII, as texture packs from anywhere have them: the tool
// takes them from its command line, reads and writes those files and names
// them in its messages, on every system (on Windows whatever the ANSI code
// page is).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

TEST(UnicodePathsTest, FilesAndFoldersWithNonAsciiNamesAreReadWrittenAndNamed) {
  TempFolder folder;
  const std::string textures = folder.File(u8"textures_ü_日本");
  ASSERT_TRUE(std::filesystem::create_directory(platform::FilesystemPath(textures)));
  const std::string input = textures + u8"/façade_écran.tga";
  WriteTga(input, 8, 4, 4, GradientImage(8, 4, 4));

  const ToolRun compress = RunTool({"compress", input, "-f", "dxt5"});
  ASSERT_EQ(compress.exitCode, 0) << compress.err;
  const std::string texture = textures + u8"/façade_écran.dds";
  EXPECT_FALSE(ReadFileBytes(texture).empty());

  const std::string picture = textures + u8"/Ωmega_ŝkatolo.png";
  const ToolRun decode = RunTool({"decode", texture, picture});
  ASSERT_EQ(decode.exitCode, 0) << decode.err;
  EXPECT_EQ(FilesIn(textures), (std::vector<std::string>{u8"façade_écran.dds", u8"façade_écran.tga",
                                                         u8"Ωmega_ŝkatolo.png"}));
  const ToolRun compare = RunTool({"compare", texture, picture, "--min-psnr", "99"});
  EXPECT_EQ(compare.exitCode, 0) << compare.out << compare.err;

  const std::string missing = textures + u8"/ñame_missing.png";
  const ToolRun failed = RunTool({"compress", missing, "-f", "dxt1"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find(u8"ñame_missing.png: cannot open the file"), std::string::npos) << failed.err;
}

}  // namespace
}  // namespace quarn::test
