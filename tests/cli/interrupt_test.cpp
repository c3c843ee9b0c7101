// SIGINT and SIGTERM in the middle of a multi-threaded batch of level files:
// the real binary is started, interrupted at several moments, and must leave
// no temporary files and, for every input, either all of its level files
// (each byte-identical to an uninterrupted run) or none.
// The faults are injected through signals and fork: POSIX only.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

constexpr int kInputs = 32;
constexpr int kLevels = 8;  // 128x128 down to 1x1

std::map<std::string, std::vector<uint8_t>> FilesOf(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  }
  return files;
}

std::string LevelName(int input, int level) {
  return "in" + std::to_string(input) + "_" + std::to_string(level) + ".bmp";
}

class InterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kInputs; ++i) {
      const std::string name = folder.File("in" + std::to_string(i) + ".tga");
      inputs.push_back(name);
      WriteTga(name, 128, 128, 4, NoiseImage(128, 128, 4, static_cast<uint32_t>(i + 1)));
    }
    fs::create_directory(folder.File("ref"));
    const auto start = std::chrono::steady_clock::now();
    const int status = Run(folder.File("ref"), "1", 0, 0);
    fullRun = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    reference = FilesOf(folder.File("ref"));
    ASSERT_EQ(reference.size(), static_cast<size_t>(kInputs * kLevels));
  }

  // Runs a batch into `outFolder` with `jobs` threads; with a signal, sends
  // it after `delayMicros`. Returns the wait status.
  int Run(const std::string& outFolder, const char* jobs, int signalNumber, long delayMicros) {
    std::vector<std::string> arguments = {QUARN_TOOL_FILE, "compress", "-f", "dxt1", "--container", "mips",
                                          "--out-dir", outFolder, "-j", jobs};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (signalNumber != 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
      kill(child, signalNumber);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  TempFolder folder;
  std::vector<std::string> inputs;
  std::chrono::steady_clock::duration fullRun{};
  std::map<std::string, std::vector<uint8_t>> reference;
};

TEST_F(InterruptTest, LeavesNoTemporaryFilesAndOnlyWholeLevelSets) {
  const long fullMicros =
      static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(fullRun).count());
  int interruptedRuns = 0;
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    // Moments spread over the batch, from its first files to its last.
    for (const int eighths : {0, 1, 2, 4}) {
      const long delay = 2000 + fullMicros * eighths / 8;
      SCOPED_TRACE(testing::Message() << "signal " << signalNumber << " after " << delay << " us");
      const std::string out = folder.File("out");
      fs::remove_all(out);
      fs::create_directory(out);
      const int status = Run(out, "4", signalNumber, delay);
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        ++interruptedRuns;
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);  // finished before the signal
      }
      const auto files = FilesOf(out);
      for (const auto& [name, bytes] : files) {
        const auto expected = reference.find(name);
        ASSERT_NE(expected, reference.end()) << "unexpected file " << name;
        EXPECT_TRUE(bytes == expected->second) << name << " differs from an uninterrupted run";
      }
      for (int i = 0; i < kInputs; ++i) {
        int present = 0;
        for (int level = 0; level < kLevels; ++level) present += files.count(LevelName(i, level)) ? 1 : 0;
        EXPECT_TRUE(present == 0 || present == kLevels) << "input " << i << " has " << present << " level files";
      }
    }
  }
  // The moments are chosen so that most runs are cut short; a machine so
  // fast that none is would test nothing.
  EXPECT_GT(interruptedRuns, 0);
  RecordProperty("interruptedRuns", interruptedRuns);
}

}  // namespace
}  // namespace quarn::test

#endif
