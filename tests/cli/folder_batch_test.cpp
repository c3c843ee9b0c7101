// Whole folders (-r) mirrored under --out-dir, --skip-existing, and links
// that lead out of the input tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/tool_process.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every file under `folder`, as sorted relative paths with '/'.
std::vector<std::string> TreeOf(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FolderBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(In("tree/sub/deeper"));
    WriteTga(In("tree/a.tga"), 4, 4, 4, GradientImage(4, 4, 4));
    WriteTga(In("tree/sub/b.TGA"), 8, 4, 3, GradientImage(8, 4, 3));
    WriteBmp24(In("tree/sub/deeper/c.bmp"), 2, 2, GradientImage(2, 2, 3));
    WriteBytes(In("tree/notes.txt"), {'h', 'i'});
    WriteBytes(In("tree/sub/readme"), {'x'});
    AgeFilesUnder(In("tree"));
  }
  std::string In(const std::string& name) const { return folder.File(name); }
  TempFolder folder;
};

TEST_F(FolderBatchTest, TreeIsMirroredUnderACreatedOutputFolder) {
  const ToolRun run = RunTool({"compress", In("tree"), "-r", "-f", "565", "--out-dir", In("out/new")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(TreeOf(In("out/new")), (std::vector<std::string>{"a.dds", "sub/b.dds", "sub/deeper/c.dds"}));
  EXPECT_TRUE(Has(run.err, "3 converted, 0 skipped, 0 failed in ")) << run.err;
  // The mirrored file is the one its own input gives.
  ASSERT_EQ(RunTool({"compress", In("tree/sub/b.TGA"), "-f", "565", "-o", In("single.dds")}).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(In("out/new/sub/b.dds")), ReadFileBytes(In("single.dds")));
}

// An output folder inside the input tree is not walked as input, so a second
// run finds the same three images.
TEST_F(FolderBatchTest, OutputFolderInsideTheTreeIsNotAnInput) {
  for (int run = 0; run < 2; ++run) {
    const ToolRun result =
        RunTool({"compress", In("tree"), "-r", "-f", "dxt1a", "--container", "fs70", "--out-dir", In("tree/out"),
                 "--skip-existing"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Has(result.err, run == 0 ? "3 converted, 0 skipped" : "0 converted, 3 skipped")) << result.err;
  }
  EXPECT_EQ(TreeOf(In("tree/out")), (std::vector<std::string>{"a.bmp", "sub/b.bmp", "sub/deeper/c.bmp"}));
}

TEST_F(FolderBatchTest, FolderNeedsRecursiveAndAnOutputFolder) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{In("tree"), "-f", "565"}, "is a folder; add -r to convert the images in it"},
      {{In("tree"), "-r", "-f", "565"}, "is a folder; give --out-dir DIR"},
      {{In("tree"), "-r", "-f", "565", "--out-dir", In("tree/a.tga")}, "is not a folder"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"compress"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_TRUE(Has(run.err, c.message)) << run.err;
  }
  EXPECT_EQ(TreeOf(In("tree")).size(), 5u);  // nothing written
}

TEST_F(FolderBatchTest, SkipExistingLeavesOnlyOutputsNewerThanTheirInput) {
  TempFolder out;
  ASSERT_EQ(RunTool({"compress", In("tree"), "-r", "-f", "565", "--out-dir", out.path()}).exitCode, 0);
  // a.dds goes missing, sub/b.TGA changes after its output was written.
  fs::remove(out.File("a.dds"));
  // Times are moved apart by seconds: some systems keep whole seconds only.
  const auto written = fs::last_write_time(out.File("sub/b.dds")) - std::chrono::seconds(10);
  fs::last_write_time(out.File("sub/b.dds"), written);
  fs::last_write_time(In("tree/sub/b.TGA"), written + std::chrono::seconds(5));
  const auto untouched = fs::last_write_time(out.File("sub/deeper/c.dds"));

  const ToolRun run = RunTool({"compress", In("tree"), "-r", "-f", "565", "--out-dir", out.path(), "--skip-existing"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "2 converted, 1 skipped, 0 failed")) << run.err;
  EXPECT_TRUE(Has(run.out, "c.bmp: skipped, ")) << run.out;
  EXPECT_TRUE(FileExists(out.File("a.dds")));
  EXPECT_GT(fs::last_write_time(out.File("sub/b.dds")), written);
  EXPECT_EQ(fs::last_write_time(out.File("sub/deeper/c.dds")), untouched);

  // The mip container skips only when every level file is there.
  ASSERT_EQ(RunTool({"compress", In("tree/a.tga"), "-f", "565", "--container", "mips", "-o", out.File("m")}).exitCode,
            0);
  fs::remove(out.File("m2.bmp"));
  const ToolRun mips = RunTool(
      {"compress", In("tree/a.tga"), "-f", "565", "--container", "mips", "-o", out.File("m"), "--skip-existing"});
  EXPECT_TRUE(Has(mips.err, "1 converted, 0 skipped")) << mips.err;
  EXPECT_TRUE(FileExists(out.File("m2.bmp")));
}

#ifndef _WIN32
// Links are followed to files inside the tree only; a link to a folder is not
// entered (one to the tree's own parent would loop).
TEST_F(FolderBatchTest, LinksDoNotLeadOutOfTheTree) {
  WriteTga(In("outside.tga"), 2, 2, 3, GradientImage(2, 2, 3));
  fs::create_symlink("../outside.tga", In("tree/escape.tga"));
  fs::create_symlink("sub/b.TGA", In("tree/alias.tga"));
  fs::create_directory_symlink("..", In("tree/sub/up"));
  fs::create_symlink("missing.tga", In("tree/dangling.tga"));
  TempFolder out;
  const ToolRun run = RunTool({"compress", In("tree"), "-r", "-f", "565", "--out-dir", out.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(TreeOf(out.path()), (std::vector<std::string>{"a.dds", "alias.dds", "sub/b.dds", "sub/deeper/c.dds"}));
  EXPECT_TRUE(Has(run.err, In("tree/escape.tga") + ": skipped, the link leads out of the input folder")) << run.err;
  EXPECT_TRUE(Has(run.err, In("tree/dangling.tga") + ": skipped, the link leads nowhere")) << run.err;
}

// Ctrl-C in the middle of a batch, then the same command with
// --skip-existing: the finished textures are kept as they are, the rest are
// converted, and no partial file is left at any point.
TEST_F(FolderBatchTest, SkipExistingFinishesAnInterruptedRun) {
  fs::create_directories(In("many"));
  constexpr int kInputs = 12;
  for (int i = 0; i < kInputs; ++i) fs::copy_file(QUARN_SAMPLE_IMAGE, In("many/p" + std::to_string(i) + ".png"));
  AgeFilesUnder(In("many"));
  TempFolder out;
  // Resized up so that each file takes a while; one job, in order.
  const std::vector<std::string> command = {"compress", In("many"), "-r",      "-f", "dxt5", "--resize", "512x512",
                                            "--out-dir", out.path(), "-j",     "1"};
  {
    BackgroundTool first(command);
    ASSERT_TRUE(first.Started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A finished texture carries its real name; one being written does not.
    const auto finishedOne = [&out]() {
      for (const std::string& name : TreeOf(out.path())) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dds") == 0) return true;
      }
      return false;
    };
    while (!finishedOne() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    first.Interrupt();
    ASSERT_TRUE(first.WaitEndedBySignal()) << "the run ended before it could be interrupted";
  }
  const std::vector<std::string> before = TreeOf(out.path());
  ASSERT_GE(before.size(), 1u);
  ASSERT_LT(before.size(), static_cast<size_t>(kInputs));
  std::map<std::string, fs::file_time_type> times;
  for (const std::string& name : before) {
    EXPECT_EQ(name.substr(name.size() - 4), ".dds") << "left behind: " << name;
    times[name] = fs::last_write_time(out.File(name));
  }

  std::vector<std::string> again = command;
  again.push_back("--skip-existing");
  const ToolRun run = RunTool(again);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.err, std::to_string(kInputs - before.size()) + " converted, " + std::to_string(before.size()) +
                               " skipped, 0 failed"))
      << run.err;
  EXPECT_EQ(TreeOf(out.path()).size(), static_cast<size_t>(kInputs));
  const std::vector<uint8_t> reference = ReadFileBytes(out.File("p0.dds"));
  for (const auto& [name, time] : times) EXPECT_EQ(fs::last_write_time(out.File(name)), time) << name;
  for (const std::string& name : TreeOf(out.path())) {
    EXPECT_EQ(ReadFileBytes(out.File(name)), reference) << name << " differs from the other copies";
  }
}
#endif

}  // namespace
}  // namespace quarn::test
