// A batch run on several threads writes exactly the files of a one-job run.
#include <gtest/gtest.h>

#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

// Which inputs a case takes: block formats need power-of-two sides, the ACE
// container square sides with a level table.
enum class Inputs { All, PowerOfTwo, AceSides };

struct BatchCase {
  const char* name;
  std::vector<std::string> options;
  Inputs inputs;
};

// Every input list starts with the bundled sample; the loop then adds six noise images, and each
// case later takes one of the three lists, so no list ever holds a file its format would refuse.
TEST(BatchJobs, TwoJobsWriteTheSameBytesAsOne) {
  TempFolder inputs;
  std::vector<std::string> allFiles = {QUARN_SAMPLE_IMAGE};
  std::vector<std::string> powerOfTwoFiles = allFiles;
  std::vector<std::string> aceFiles = allFiles;  // the 256x256 sample
  // The sides mix powers of two with odd sides, a 1x1 image and tall and wide shapes, and each
  // image gets its index as noise seed, so no two inputs share pixels.
  const int sides[][2] = {{64, 64}, {33, 17}, {1, 1}, {128, 32}, {7, 200}, {32, 256}};
  for (size_t i = 0; i < std::size(sides); ++i) {
    const std::string path = inputs.File("image" + std::to_string(i) + ".tga");
    WriteTga(path, sides[i][0], sides[i][1], 4, NoiseImage(sides[i][0], sides[i][1], 4, static_cast<uint32_t>(i)));
    allFiles.push_back(path);
    // A side x is a power of two when x & (x - 1) is zero: 128 & 127 = 0 passes, 33 & 32 = 32
    // fails, so 64x64, 1x1, 128x32 and 32x256 join this list while 33x17 and 7x200 do not.
    const bool powerOfTwo = (sides[i][0] & (sides[i][0] - 1)) == 0 && (sides[i][1] & (sides[i][1] - 1)) == 0;
    if (powerOfTwo) powerOfTwoFiles.push_back(path);
    // Only 64x64 joins the ACE list; 128x32 and 32x256 are powers of two but not square.
    if (sides[i][0] == 64 && sides[i][1] == 64) aceFiles.push_back(path);
  }
  const BatchCase cases[] = {
      {"dds 565 dithered", {"-f", "565", "--dither"}, Inputs::All},
      {"dds 1555", {"-f", "1555"}, Inputs::All},
      {"fs70 4444", {"-f", "4444", "--container", "fs70"}, Inputs::All},
      {"mips 8888", {"-f", "8888", "--container", "mips"}, Inputs::All},
      {"dds dxt1", {"-f", "dxt1"}, Inputs::PowerOfTwo},
      {"dds dxt5 dithered", {"-f", "dxt5", "--dither"}, Inputs::PowerOfTwo},
      {"fs70 dxt1a", {"-f", "dxt1a", "--container", "fs70"}, Inputs::PowerOfTwo},
      {"ace dxt1", {"-f", "dxt1", "--container", "ace"}, Inputs::AceSides},
      {"dds dxt5 resized", {"-f", "dxt5", "--pow2", "nearest"}, Inputs::All},
  };
  for (const BatchCase& c : cases) {
    const std::vector<std::string>& files =
        c.inputs == Inputs::All ? allFiles : c.inputs == Inputs::PowerOfTwo ? powerOfTwoFiles : aceFiles;
    TempFolder one;
    TempFolder two;
    // The same command runs twice, with -j 1 into one folder and -j 2 into the other, so the two
    // folders can then be compared file by file.
    for (const auto& [folder, jobs] : {std::pair<const TempFolder*, const char*>{&one, "1"}, {&two, "2"}}) {
      std::vector<std::string> arguments = {"compress"};
      arguments.insert(arguments.end(), files.begin(), files.end());
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      arguments.insert(arguments.end(), {"--out-dir", folder->path(), "-j", jobs});
      const ToolRun run = RunTool(arguments);
      ASSERT_EQ(run.exitCode, 0) << c.name << " -j " << jobs << "\n" << run.err;
      // The report lists the inputs in their order whatever thread finished first.
      size_t at = 0;
      for (const std::string& file : files) {
        at = run.out.find(file + " -> ", at);
        EXPECT_NE(at, std::string::npos) << c.name << ": " << file << " out of order\n" << run.out;
      }
    }
    const std::vector<std::string> names = FilesIn(one.path());
    ASSERT_EQ(FilesIn(two.path()), names) << c.name;
    // At least one file per input; the mips container writes several level files per input, hence
    // not equality.
    ASSERT_GE(names.size(), files.size()) << c.name;
    for (const std::string& name : names) {
      EXPECT_EQ(ReadFileBytes(one.File(name)), ReadFileBytes(two.File(name))) << c.name << ": " << name;
    }
  }
}

}  // namespace
}  // namespace quarn::test
