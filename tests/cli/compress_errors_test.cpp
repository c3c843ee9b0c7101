// What `quarn compress` does with inputs and command lines it cannot use:
// a message that names the input and says what to do, the right exit code,
// and no file left behind for the failed input.
#include <gtest/gtest.h>

#include "support/image_fixtures.h"
#include "support/test_images.h"
#include "support/tool_runner.h"

namespace quarn::test {
namespace {

// Each test gets a fresh folder seeded with the inputs below, so cases that reuse one folder start
// from the same files.
class CompressErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // odd.tga is 6x4, not a power of two on either side, while good.tga is 4x4 and passes every
    // format's size check.
    WriteTga(folder.File("odd.tga"), 6, 4, 4, GradientImage(6, 4, 4));
    WriteTga(folder.File("good.tga"), 4, 4, 4, GradientImage(4, 4, 4));
    // The bytes begin like a PNG signature but stop short, so the file opens yet cannot be
    // decoded.
    WriteBytes(folder.File("broken.png"), {0x89, 'P', 'N', 'G', 0, 1, 2, 3});
    // 32768 is one pixel above the 32767 side limit the cases expect the tool to report.
    WriteTga(folder.File("wide.tga"), 32768, 1, 3, SolidImage(32768, 1, 3, 1, 2, 3));
    // small.tga is square and a power of two but too small for an ACE level table; rect.tga is
    // 128x64, a power of two but not square.
    WriteTga(folder.File("small.tga"), 32, 32, 3, GradientImage(32, 32, 3));
    WriteTga(folder.File("rect.tga"), 128, 64, 3, GradientImage(128, 64, 3));
  }
  std::string In(const std::string& name) const { return folder.File(name); }
  TempFolder folder;
};

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;  // "@x" stands for the file x in the test's folder
  // In the cases below, 2 marks a command-line error found before any input is read, and 1 a
  // failure of a given input.
  int exitCode;
  const char* message;                 // expected on standard error ("@" as above)
};

// Replaces each "@name" by the folder path of name, where name runs to the next space, colon or
// end of text: "@odd.tga: DXT1" becomes File("odd.tga") + ": DXT1", and "@nowhere/out.dds" keeps
// its slash in the name.
std::string Expand(const std::string& text, const TempFolder& folder) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '@') {
      out += text[i];
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && text[end] != ' ' && text[end] != ':') ++end;
    out += folder.File(text.substr(i + 1, end - i - 1));
    // Setting i to end - 1 lets the loop's ++i resume at the space or colon that ended the name,
    // which is then copied as ordinary text.
    i = end - 1;
  }
  return out;
}

TEST_F(CompressErrorsTest, RefusalsNameTheProblemAndWriteNothing) {
  const FailureCase cases[] = {
      {"dxt needs powers of two", {"@odd.tga", "-f", "dxt1", "-o", "@out.dds"}, 1,
       "@odd.tga: DXT1 needs power-of-two sides, the image is 6x4; use --pow2 nearest|up|down or --resize WxH"},
      {"resized sides still not powers of two", {"@odd.tga", "-f", "dxt3", "--max-size", "3", "-o", "@out.dds"}, 1,
       "DXT3 needs power-of-two sides, the image is 3x2 after resizing"},
      {"ace without level table", {"@small.tga", "-f", "dxt1", "--container", "ace", "-o", "@out.ace"}, 1,
       "@small.tga: the ace container holds square textures of 64x64, 128x128, 256x256 or 512x512 only, the image "
       "is 32x32; use --resize 64x64"},
      {"ace not square", {"@rect.tga", "-f", "dxt1a", "--container", "ace", "-o", "@out.ace"}, 1,
       "the image is 128x64; use --resize 128x128"},
      {"ace not square after pow2", {"@rect.tga", "-f", "dxt1", "--pow2", "up", "--container", "ace"}, 1,
       "the image is 128x64 after resizing"},
      {"output named for another container", {"@good.tga", "-f", "dxt1", "-o", "@out.png"}, 2,
       "the dds container writes .dds files, but @out.png ends in .png; name it *.dds or add --force-name"},
      {"fs70 output named .dds", {"@good.tga", "-f", "dxt1", "--container", "fs70", "-o", "@out.dds"}, 2,
       "the fs70 container writes .bmp files"},
      {"output without extension", {"@good.tga", "-f", "565", "-o", "@out"}, 2, "@out has no extension"},
      {"resize without sides", {"@good.tga", "-f", "565", "--resize", "64"}, 2, "--resize takes WxH"},
      {"resize side zero", {"@good.tga", "-f", "565", "--resize", "0x4"}, 2, "--resize takes WxH"},
      {"resize side too large", {"@good.tga", "-f", "565", "--resize", "4x32768"}, 2, "--resize takes WxH"},
      {"unknown pow2 rounding", {"@good.tga", "-f", "565", "--pow2", "sideways"}, 2, "--pow2 takes nearest, up or down"},
      {"resize with pow2", {"@good.tga", "-f", "565", "--resize", "4x4", "--pow2", "up"}, 2, "does not go with"},
      {"max size zero", {"@good.tga", "-f", "565", "--max-size", "0"}, 2, "--max-size takes a whole number from 1"},
      {"dxt5 by code", {"@odd.tga", "-f", "13", "-o", "@out.dds"}, 1,
       "@odd.tga: DXT5 needs power-of-two sides, the image is 6x4"},
      {"side above 32767", {"@wide.tga", "-f", "8888", "-o", "@out.dds"}, 1,
       "@wide.tga: sides of at most 32767 pixels are supported, the image is 32768x1"},
      {"missing file", {"@missing.png", "-f", "565", "-o", "@out.dds"}, 1, "@missing.png: cannot open the file"},
      {"undecodable file", {"@broken.png", "-f", "565", "-o", "@out.dds"}, 1, "@broken.png: cannot decode the image"},
      {"alpha image of other sides", {"@good.tga", "--alpha", "@odd.tga", "-f", "8888", "-o", "@out.dds"}, 1,
       "the alpha image @odd.tga is 6x4, the image is 4x4"},
      {"unknown format", {"@good.tga", "-f", "dxt9"}, 2, "unknown format 'dxt9'; use one of dxt1, dxt1a"},
      {"no format", {"@good.tga"}, 2, "no output format given"},
      {"no input", {"-f", "565"}, 2, "no input image given"},
      {"unknown option", {"@good.tga", "-f", "565", "--fast"}, 2, "unknown option '--fast'"},
      {"unknown container", {"@good.tga", "-f", "565", "--container", "zip"}, 2, "unknown container 'zip'"},
      {"one -o for two inputs", {"@good.tga", "@odd.tga", "-f", "565", "-o", "@out.dds"}, 2, "-o names one output"},
      {"fs70 without header", {"@good.tga", "-f", "dxt5", "--container", "fs70"}, 2,
       "the fs70 container has no header for DXT5"},
      {"ace takes dxt1 only", {"@good.tga", "-f", "565", "--container", "ace"}, 2,
       "the ace container holds dxt1 or dxt1a only, not 565"},
      {"mip header flag outside fs70", {"@good.tga", "-f", "565", "--no-mip-header"}, 2,
       "--no-mip-header applies to --container fs70 only"},
      {"bad job count", {"@good.tga", "-f", "565", "-j", "0"}, 2, "-j takes a whole number from 1"},
      {"out dir is a file", {"@good.tga", "-f", "565", "--out-dir", "@odd.tga"}, 2,
       "the output folder @odd.tga is not a folder"},
      {"skip and force together", {"@good.tga", "-f", "565", "--skip-existing", "--force"}, 2, "choose one"},
      {"resize above max pixels", {"@good.tga", "-f", "565", "--resize", "64x64", "--max-pixels", "1000", "-o",
                                   "@out.dds"}, 1, "resizing to 64x64 would make more pixels than --max-pixels"},
      {"output folder missing", {"@good.tga", "-f", "565", "-o", "@nowhere/out.dds"}, 1, "cannot create"},
  };
  // Every case shares this folder, so comparing its listing after each run against this snapshot
  // shows any output or partial file a refused input left behind.
  const std::vector<std::string> before = FilesIn(folder.path());
  for (const FailureCase& c : cases) {
    std::vector<std::string> arguments = {"compress"};
    for (const std::string& argument : c.arguments) arguments.push_back(Expand(argument, folder));
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.err;
    // The expected message is looked for as a substring, so a case needs only the part that names
    // its problem.
    EXPECT_NE(run.err.find(Expand(c.message, folder)), std::string::npos) << c.name << "\n" << run.err;
    EXPECT_EQ(FilesIn(folder.path()), before) << c.name << ": a file was left behind";
  }
}

TEST_F(CompressErrorsTest, ExistingOutputIsKeptWithoutForceAndReplacedWithIt) {
  // A three-byte file stands where the output would go, so the test can tell whether the refused
  // run touched it.
  WriteBytes(In("out.dds"), {1, 2, 3});
  const ToolRun refused = RunTool({"compress", In("good.tga"), "-f", "565", "-o", In("out.dds")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(In("out.dds") + " exists; use --force to overwrite it"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFileBytes(In("out.dds")), (std::vector<uint8_t>{1, 2, 3}));

  const ToolRun forced = RunTool({"compress", In("good.tga"), "-f", "565", "-o", In("out.dds"), "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  // A 4x4 565 DDS: 128 header bytes, then two bytes per pixel over the levels 4x4, 2x2 and 1x1, so
  // 32 + 8 + 2.
  EXPECT_EQ(ReadFileBytes(In("out.dds")).size(), 128u + 32 + 8 + 2);
}

TEST_F(CompressErrorsTest, ExistingMipLevelFileBlocksTheWholeChain) {
  // Only the second level's name is taken, yet level 0 must not be written either: the tool
  // refuses the whole chain before writing any level.
  WriteBytes(In("m_1.bmp"), {9});
  const ToolRun run = RunTool({"compress", In("good.tga"), "-f", "565", "--container", "mips", "-o", In("m_")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(FileExists(In("m_0.bmp")));
  EXPECT_EQ(ReadFileBytes(In("m_1.bmp")), std::vector<uint8_t>{9});
}

TEST_F(CompressErrorsTest, OutputNeverReplacesItsInput) {
  // An FS70 texture named after a BMP input would land on the input itself.
  WriteBmp24(In("photo.bmp"), 4, 4, GradientImage(4, 4, 3));
  const std::vector<uint8_t> before = ReadFileBytes(In("photo.bmp"));
  // Without -o the fs70 output would be photo.bmp beside the input, which is the input itself;
  // even --force does not allow that.
  const ToolRun run = RunTool({"compress", In("photo.bmp"), "-f", "565", "--container", "fs70", "--force"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("would replace the input"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(In("photo.bmp")), before);
}

// A batch goes on past a failed input, converts the rest, names each failure
// and ends with exit code 1.
TEST_F(CompressErrorsTest, BatchConvertsTheRestAndNamesEachFailure) {
  TempFolder out;
  // Four inputs fail in three ways (sides, decoding, opening) while good.tga converts; -j 2 checks
  // that failures on parallel jobs are still each reported.
  const ToolRun run = RunTool({"compress", In("good.tga"), In("odd.tga"), In("broken.png"), In("missing.tga"), "-f",
                               "dxt1a", "--out-dir", out.path(), "-j", "2"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(In("odd.tga") + ": DXT1a needs power-of-two sides"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(In("broken.png") + ": "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(In("missing.tga") + ": "), std::string::npos) << run.err;
  // The closing summary counts every input once: one converted, three failed.
  EXPECT_NE(run.err.find("1 converted, 0 skipped, 3 failed in "), std::string::npos) << run.err;
  EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"good.dds"});
  EXPECT_NE(run.out.find(In("good.tga") + " -> "), std::string::npos) << run.out;
}

// Two inputs that would write the same output: the second is refused.
TEST_F(CompressErrorsTest, TwoInputsForOneOutputAreRefused) {
  TempFolder other;
  // Same base name in another folder, and 2x2 instead of 4x4, so both inputs map to out/good.dds
  // and the kept file shows which one won.
  WriteTga(other.File("good.tga"), 2, 2, 4, GradientImage(2, 2, 4));
  TempFolder out;
  const ToolRun run =
      RunTool({"compress", In("good.tga"), other.File("good.tga"), "-f", "565", "--out-dir", out.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("is already the output of " + In("good.tga")), std::string::npos) << run.err;
  // 170 bytes is the 4x4 chain; the 2x2 input would give 128 + 8 + 2 = 138.
  EXPECT_EQ(ReadFileBytes(out.File("good.dds")).size(), 128u + 32 + 8 + 2);  // the first input's 4x4 chain
}

TEST(CompressHelp, EverySubcommandHasHelp) {
  for (const char* command : {"compress", "decode", "info", "compare"}) {
    const ToolRun run = RunTool({command, "--help"});
    EXPECT_EQ(run.exitCode, 0) << command;
    EXPECT_NE(run.out.find("SYNOPSIS"), std::string::npos) << command;
  }
  EXPECT_NE(RunTool({"compress", "--help"}).out.find("bottom"), std::string::npos);  // row order documented
  // Running with no subcommand or an unknown one is a usage error, exit code 2.
  EXPECT_EQ(RunTool({}).exitCode, 2);
  EXPECT_EQ(RunTool({"squash"}).exitCode, 2);
}

}  // namespace
}  // namespace quarn::test
