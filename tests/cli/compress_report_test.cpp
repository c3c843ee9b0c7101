// What `quarn compress` reports: the --json report of every input, the
// progress line on a terminal, and the summary line that ends every run.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/image_fixtures.h"
#include "support/json_value.h"
#include "support/test_images.h"
#include "support/tool_process.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Paths compared part by part, so that either separator counts on Windows.
::testing::AssertionResult SamePath(const std::string& a, const std::string& b) {
  if (std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " is not " << b;
}

class CompressReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> leaf = GradientImage(300, 200, 4);
    leaf[3] = 0;  // one transparent pixel
    WriteTga(In("leaf.tga"), 300, 200, 4, leaf);
    WriteTga(In("tile.tga"), 16, 16, 3, GradientImage(16, 16, 3));
    WriteBytes(In("broken.png"), {0x89, 'P', 'N', 'G', 0, 1, 2, 3});
    AgeFilesUnder(folder.path());
  }
  std::string In(const std::string& name) const { return folder.File(name); }
  TempFolder folder;
};

TEST_F(CompressReportTest, JsonReportsEveryInput) {
  TempFolder out;
  ASSERT_EQ(RunTool({"compress", In("tile.tga"), "-f", "dxt1", "--out-dir", out.path()}).exitCode, 0);
  const ToolRun run = RunTool({"compress", In("leaf.tga"), In("broken.png"), In("tile.tga"), "-f", "bc1", "--pow2",
                               "nearest", "--out-dir", out.path(), "--skip-existing", "--json"});
  EXPECT_EQ(run.exitCode, 1);
  JsonValue report;
  std::string error;
  ASSERT_TRUE(ParseJson(run.out, report, error)) << error << "\n" << run.out;  // standard output holds the JSON alone
  EXPECT_EQ(report["converted"].number, 1);
  EXPECT_EQ(report["skipped"].number, 1);
  EXPECT_EQ(report["failed"].number, 1);
  EXPECT_GE(report["seconds"].number, 0.0);
  ASSERT_EQ(report["inputs"].items.size(), 3u);

  const JsonValue& leaf = report["inputs"].items[0];
  EXPECT_TRUE(SamePath(leaf["input"].text, In("leaf.tga")));
  EXPECT_EQ(leaf["status"].text, "converted");
  EXPECT_TRUE(SamePath(leaf["output"].text, out.File("leaf.dds")));
  ASSERT_EQ(leaf["files"].items.size(), 1u);
  EXPECT_TRUE(SamePath(leaf["files"].items[0].text, out.File("leaf.dds")));
  EXPECT_EQ(leaf["format"].text, "DXT1");
  EXPECT_EQ(leaf["container"].text, "dds");
  EXPECT_EQ(leaf["sourceWidth"].number, 300);
  EXPECT_EQ(leaf["sourceHeight"].number, 200);
  EXPECT_EQ(leaf["width"].number, 256);
  EXPECT_EQ(leaf["height"].number, 256);
  EXPECT_EQ(leaf["levels"].number, 9);
  EXPECT_EQ(leaf["bytes"].number, static_cast<double>(ReadFileBytes(out.File("leaf.dds")).size()));
  ASSERT_EQ(leaf["warnings"].items.size(), 1u);
  EXPECT_EQ(leaf["warnings"].items[0].text, "has alpha; dxt1 keeps none, use dxt1a, dxt3 or dxt5");
  EXPECT_TRUE(leaf["error"].IsNull());

  const JsonValue& broken = report["inputs"].items[1];
  EXPECT_EQ(broken["status"].text, "failed");
  EXPECT_TRUE(Has(broken["error"].text, "cannot decode the image")) << broken["error"].text;
  EXPECT_TRUE(broken["files"].items.empty());
  EXPECT_TRUE(broken["width"].IsNull());

  const JsonValue& tile = report["inputs"].items[2];
  EXPECT_EQ(tile["status"].text, "skipped");
  EXPECT_EQ(tile["bytes"].number, 0);
  // Messages for people still go to standard error.
  EXPECT_TRUE(Has(run.err, In("broken.png") + ": ")) << run.err;
  EXPECT_TRUE(Has(run.err, "1 converted, 1 skipped, 1 failed in ")) << run.err;
}

#ifndef _WIN32
// (Windows file names cannot hold quotes or control characters; its paths'
// backslashes are escaped in every report above.)
TEST_F(CompressReportTest, NamesWithQuotesAndControlCharactersStayValidJson) {
  TempFolder out;
  const std::string odd = In("say \"hi\"\\\t.tga");
  WriteTga(odd, 4, 4, 3, GradientImage(4, 4, 3));
  const ToolRun run = RunTool({"compress", odd, "-f", "565", "--out-dir", out.path(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  JsonValue report;
  std::string error;
  ASSERT_TRUE(ParseJson(run.out, report, error)) << error << "\n" << run.out;
  ASSERT_EQ(report["inputs"].items.size(), 1u);
  EXPECT_EQ(report["inputs"].items[0]["input"].text, odd);
}
#endif

// Away from a terminal the run ends with the summary line and draws no
// progress line.
TEST_F(CompressReportTest, SummaryWithoutProgressAwayFromATerminal) {
  TempFolder out;
  const ToolRun run = RunTool({"compress", In("tile.tga"), In("broken.png"), "-f", "565", "--out-dir", out.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.err, "1 converted, 0 skipped, 1 failed in ")) << run.err;
  EXPECT_FALSE(Has(run.err, "MP/s")) << run.err;
  // A progress line returns the cursor with a lone carriage return; on
  // Windows every line of standard error ends in one before its newline.
  bool loneReturn = false;
  for (size_t i = 0; i < run.err.size(); ++i) loneReturn |= run.err[i] == '\r' && run.err.substr(i + 1, 1) != "\n";
  EXPECT_FALSE(loneReturn) << run.err;
}

#ifndef _WIN32
TEST_F(CompressReportTest, ProgressLineOnATerminal) {
  TempFolder out;
  const ToolRun run =
      RunToolOnTerminal({"compress", In("tile.tga"), In("leaf.tga"), "-f", "565", "--out-dir", out.path(), "-j", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "0/2 files, 0.0 MP/s, -:-- left, " + In("tile.tga"))) << run.err;
  EXPECT_TRUE(Has(run.err, "1/2 files, ")) << run.err;
  EXPECT_TRUE(Has(run.err, "2/2 files, ")) << run.err;
  EXPECT_TRUE(Has(run.err, " left, ")) << run.err;
  EXPECT_TRUE(Has(run.err, "2 converted, 0 skipped, 0 failed in ")) << run.err;
  EXPECT_TRUE(Has(run.out, In("leaf.tga") + " -> ")) << run.out;
}
#endif

}  // namespace
}  // namespace quarn::test
