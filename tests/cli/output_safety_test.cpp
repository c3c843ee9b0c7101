// Failures never cost earlier results and never pass for success: a run of
// `quarn compress` that fails while writing or moving its files leaves the
// previous outputs byte for byte as they were and no temporary files, a
// report that cannot be written is an error, and inputs that are not plain
// files are refused instead of waited on.
// The faults are injected through the shell, named pipes and /dev/full: POSIX only.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

// Every file below `folder` with its contents (folders as an empty marker).
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    files[name] = entry.is_directory() ? std::vector<uint8_t>{'/'} : ReadFileBytes(entry.path().string());
  }
  return files;
}

class LevelFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTga(folder.File("in.tga"), 64, 32, 4, GradientImage(64, 32, 4));
    fs::create_directory(folder.File("out"));
    const ToolRun first = RunTool({"compress", folder.File("in.tga"), "-f", "565", "--container", "mips", "-o",
                                   folder.File("out/m")});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(FileExists(folder.File("out/m6.bmp")));
  }

  // A second run in another format over the first one's files.
  ToolRun Rerun(const ToolSetup& setup = {}) {
    return RunTool(setup, {"compress", folder.File("in.tga"), "-f", "4444", "--container", "mips", "-o",
                           folder.File("out/m"), "--force"});
  }

  TempFolder folder;
};

// Each fault strikes while the new level files are written or moved into
// place; afterwards every earlier file is as it was and nothing else is left.
TEST_F(LevelFilesTest, AFailedRunLeavesThePreviousLevelsAsTheyWere) {
  struct Case {
    const char* name;
    void (*prepare)(const TempFolder&);
    ToolSetup setup;
    const char* message;
  };
  const Case cases[] = {
      // Levels 0 and 1 are already in place when the move of level 2 fails:
      // they must be taken back from their backups.
      {"a folder in the way of level 2",
       [](const TempFolder& f) {
         fs::remove(f.File("out/m2.bmp"));
         fs::create_directory(f.File("out/m2.bmp"));
       },
       {},
       "cannot put the finished file in place as"},
      {"a folder in the way of the last level",
       [](const TempFolder& f) {
         fs::remove(f.File("out/m6.bmp"));
         fs::create_directories(f.File("out/m6.bmp/inside"));
       },
       {},
       "cannot put the finished file in place as"},
      // A file system that takes no more than 4 KiB per file (the shell's
      // file size limit stands in for a full disk): level 0 cannot be written.
      {"a full file system", [](const TempFolder&) {}, {"ulimit -f 8; trap '' XFSZ;", ""}, "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(folder);
    const auto before = Snapshot(folder.path());
    const ToolRun run = Rerun(c.setup);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Snapshot(folder.path()) == before) << "the earlier files changed or files were left behind";
  }
}

// The same run without a fault replaces every level.
TEST_F(LevelFilesTest, ASuccessfulRunReplacesEveryLevelAndLeavesNothingElse) {
  const auto before = Snapshot(folder.path());
  const ToolRun run = Rerun();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto after = Snapshot(folder.path());
  ASSERT_EQ(after.size(), before.size());
  for (int level = 0; level <= 6; ++level) {
    const std::string name = "out/m" + std::to_string(level) + ".bmp";
    EXPECT_NE(after.at(name), before.at(name)) << name;
  }
}

// decode --all-levels writes one picture per level: the same guarantee.
TEST(DecodedLevels, AFailedRunLeavesThePreviousPicturesAsTheyWere) {
  TempFolder folder;
  WriteTga(folder.File("in.tga"), 16, 8, 4, GradientImage(16, 8, 4));
  ASSERT_EQ(RunTool({"compress", folder.File("in.tga"), "-f", "8888", "-o", folder.File("t.dds")}).exitCode, 0);
  WriteTga(folder.File("in.tga"), 16, 8, 4, NoiseImage(16, 8, 4, 3));
  ASSERT_EQ(RunTool({"compress", folder.File("in.tga"), "-f", "8888", "-o", folder.File("u.dds")}).exitCode, 0);
  fs::create_directory(folder.File("out"));
  const ToolRun first = RunTool({"decode", folder.File("t.dds"), folder.File("out/p.png"), "--all-levels"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_TRUE(FileExists(folder.File("out/p_4.png")));
  fs::remove(folder.File("out/p_3.png"));
  fs::create_directory(folder.File("out/p_3.png"));

  const auto before = Snapshot(folder.File("out"));
  const ToolRun run =
      RunTool({"decode", folder.File("u.dds"), folder.File("out/p.png"), "--all-levels", "--force"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot put the finished file in place as"), std::string::npos) << run.err;
  EXPECT_TRUE(Snapshot(folder.File("out")) == before) << "the earlier pictures changed or files were left behind";
}

// info, compare, compress and decode with standard output on a device that
// takes nothing: the lost report is an error, said on standard error.
TEST(ReportOutput, AReportThatCannotBeWrittenIsAFailure) {
  TempFolder folder;
  WriteBmp24(folder.File("a.bmp"), 8, 8, GradientImage(8, 8, 3));
  WriteBmp24(folder.File("b.bmp"), 8, 8, GradientImage(8, 8, 3));
  const std::string a = folder.File("a.bmp");
  const std::vector<std::vector<std::string>> commands = {
      {"info", a},
      {"info", "--json", a},
      {"compare", a, folder.File("b.bmp")},
      {"compare", "--json", a, folder.File("b.bmp")},
      {"compress", a, "-f", "565", "-o", folder.File("c.dds")},
      {"decode", folder.File("c.dds"), folder.File("d.png")},
      {"--version"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front() + " " + command[1 % command.size()]);
    const ToolRun run = RunTool(ToolSetup{"", "/dev/full"}, command);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("quarn: cannot write the standard output"), std::string::npos)
        << run.err;
  }
}

// A named pipe would make the tool wait for a writer forever; a folder is no
// image. Both are refused at once (the shell's timeout ends a run that
// waits, with status 124).
TEST(InputKinds, OnlyPlainFilesAreRead) {
  TempFolder folder;
  const std::string pipe = folder.File("pipe.bmp");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  fs::create_directory(folder.File("folder.bmp"));
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"info", pipe}, "is not a regular file"},
      {{"compress", pipe, "-f", "565", "-o", folder.File("out.dds")}, "is not a regular file"},
      {{"compare", pipe, pipe}, "is not a regular file"},
      {{"decode", pipe, folder.File("out.png")}, "is not a regular file"},
      {{"info", folder.File("folder.bmp")}, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const ToolRun run = RunTool(ToolSetup{"timeout 30", ""}, c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(FileExists(folder.File("out.dds")));
}

// A picture without pixels is not "identical" to anything: compare refuses it.
TEST(InputKinds, APictureWithoutPixelsIsRefusedByCompare) {
  TempFolder folder;
  WriteBmp24(folder.File("empty.bmp"), 4, 0, {});
  const ToolRun run = RunTool({"compare", folder.File("empty.bmp"), folder.File("empty.bmp"), "--min-psnr", "40"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("holds no pixels (4x0)"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("inf"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quarn::test

#endif
