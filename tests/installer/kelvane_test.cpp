// Runs the installer program on temporary folders and compares its console
// output (standard output) and its closing message box (standard error on
// POSIX: "[caption] text") with the exact texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/program_run.h"
#include "support/pe_image_builder.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;
using test::BuildLibraryWithBuild;
using test::ProgramRun;
using test::ReadBytesFromFile;
using test::WriteBytesToFile;

// The program installs into this fixed folder, shared by all tests, so Reset and TearDown empty it
// instead of each test getting its own.
const std::string kSystemFolder = KELVANE_SYSTEM_FOLDER;
// First console line of every run that finds the system folder, before any file lines.
const std::string kSystemLine = "System Folder - " + kSystemFolder + "\n";
// Every message box text opens with this, even when nothing is installed.
const std::string kMessageStart = "Installing to " + kSystemFolder + "\n\n";
// Added to the message only when at least one file reports ERROR. It ends without a line break, so
// ShownMessage adds one.
const std::string kClosingParagraph =
    "\nError installing a DLL.\nMake sure no program using the DLL is running before running the setup again";

// The message box as the POSIX build shows it: caption in brackets, the
// text, and a line break unless the text ends with one.
std::string ShownMessage(const std::string& text) {
  // Text ending in '\n' is kept as it is; any other text, the empty one included, gets one more,
  // so kMessageStart, ending in "\n\n", shows unchanged.
  return "[Setup] " + text + (!text.empty() && text.back() == '\n' ? "" : "\n");
}

// Bytes without a version resource: the program reports them as build 0, shown as "4.00.0".
const std::vector<uint8_t> kPlainBytes = {'n', 'o', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n'};

class Kelvane : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the created folder's path. The
  // ASSERT stops the test before Reset if creation fails.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kelvane-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    Reset(scratch_ + "/program");
  }

  // Leaves the shared system folder existing and empty for the next test, and removes the scratch
  // folder with the program copy in it.
  void TearDown() override {
    MakeWritable(kSystemFolder);
    fs::remove_all(kSystemFolder);
    fs::create_directories(kSystemFolder);
    fs::remove_all(scratch_);
  }

  // Empties the system folder and puts a fresh copy of the program into
  // `programFolder` (without a "Data" folder).
  void Reset(const std::string& programFolder) {
    MakeWritable(kSystemFolder);
    fs::remove_all(kSystemFolder);
    fs::create_directories(kSystemFolder);
    if (!programFolder_.empty()) fs::remove_all(programFolder_);
    programFolder_ = programFolder;
    fs::create_directories(programFolder_);
    program_ = programFolder_ + "/Kelvane";
    fs::copy_file(KELVANE_UNDER_TEST, program_);
  }

  // When the program is started by its full path, it installs from here, as the tests below show.
  std::string Data() const { return programFolder_ + "/Data"; }

  void PutInData(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Creates parent folders, so names such as "sub/d.dll" work.
    fs::create_directories(fs::path(Data() + "/" + name).parent_path());
    WriteBytesToFile(Data() + "/" + name, bytes);
  }

  static std::string Installed(const std::string& name) { return kSystemFolder + "/" + name; }

  static std::vector<std::string> SystemFolderNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kSystemFolder)) names.push_back(entry.path().filename());
    // Sorted so comparisons do not depend on directory iteration order.
    std::sort(names.begin(), names.end());
    return names;
  }

  static bool OwnerMayWrite(const std::string& path) {
    struct stat status;
    // False when stat fails, e.g. for a missing path.
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) != 0;
  }

  // Started by its full path from the scratch folder.
  ProgramRun Run() { return RunAs(program_, scratch_); }

  ProgramRun RunAs(const std::string& name, const std::string& workingFolder) {
    // Every run must exit with 0, including runs that report ERROR or find no system folder.
    ProgramRun run = test::RunProgram(program_, name, workingFolder, scratch_);
    EXPECT_EQ(run.exitCode, 0);
    return run;
  }

  // Working folder of Run and parent of the default program folder.
  std::string scratch_;
  std::string programFolder_;
  std::string program_;

 private:
  // Called before each removal of the system folder. Adds the owner write bit to every entry below
  // `folder`, and does nothing when the folder is missing.
  static void MakeWritable(const std::string& folder) {
    if (!fs::exists(folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
  }
};

TEST_F(Kelvane, WithNothingToInstallShowsOnlyTheSystemFolder) {
  struct Case {
    const char* what;
    void (*prepare)(const std::string& data);
  };
  // The third case shows that subfolders of Data are not searched, even one holding a versioned
  // library.
  const Case cases[] = {
      {"no Data folder", [](const std::string&) {}},
      {"empty Data folder", [](const std::string& data) { fs::create_directories(data); }},
      {"Data with subfolders only",
       [](const std::string& data) {
         fs::create_directories(data + "/empty");
         fs::create_directories(data + "/sub");
         WriteBytesToFile(data + "/sub/Quarn.dll", BuildLibraryWithBuild(21));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset(programFolder_);
    c.prepare(Data());
    const ProgramRun run = Run();
    EXPECT_EQ(run.out, kSystemLine);
    EXPECT_EQ(run.err, ShownMessage(kMessageStart));
    EXPECT_EQ(run.err, "[Setup] Installing to " + kSystemFolder + "\n\n");
    // Nothing is copied in any case.
    EXPECT_TRUE(SystemFolderNames().empty());
  }
}

// What lies at a path before the run: nothing, a file without a version
// resource, or a library with a build number.
struct FileState {
  // kNone writes nothing, kUnversioned writes kPlainBytes, and kBuild writes a library carrying
  // `build`.
  enum Kind { kNone, kUnversioned, kBuild } kind;
  uint32_t build;
  // trailingBytes lengthens only the built library; the other kinds give kPlainBytes unchanged.
  std::vector<uint8_t> Bytes(uint32_t trailingBytes = 0) const {
    return kind == kBuild ? BuildLibraryWithBuild(build, trailingBytes) : kPlainBytes;
  }
};
constexpr FileState kNothing{FileState::kNone, 0};
constexpr FileState kNoVersion{FileState::kUnversioned, 0};
constexpr FileState Build(uint32_t build) { return {FileState::kBuild, build}; }

TEST_F(Kelvane, ComparesBuildNumbersAndReportsEachFile) {
  struct Case {
    const char* what;
    FileState source;
    FileState installed;
    bool installedReadOnly;
    const char* console;  // after the system folder line
    const char* message;  // after "Installing to <folder>\n\n"
    bool copied;
  };
  // Console lines read: name, source version, installed version, action. An equal build is copied
  // again. An unversioned installed file counts as 0, and 0xFFFFFFFF, printed as -1, loses to it,
  // yet with nothing installed the copy goes ahead even at -1. The third part is printed whole:
  // 0x00010002 is 65538 and beats 65535.
  const Case cases[] = {
      {"newer over older", Build(21), Build(19), false,
       "Quarn.dll   \t4.00.21  \t-> 4.00.19\t....installing\n", "Quarn.dll   \t 4.00.21\t - Installed\n", true},
      {"older over newer", Build(19), Build(21), false, "Quarn.dll   \t4.00.19  \t-> 4.00.21\t....skipping\n",
       "Quarn.dll   \t 4.00.19\t - skipped (newer version already installed)\n", false},
      {"older over newer, read-only", Build(19), Build(21), true,
       "Quarn.dll   \t4.00.19  \t-> 4.00.21\t....skipping\n",
       "Quarn.dll   \t 4.00.19\t - skipped (newer version already installed)\n", false},
      {"equal builds are copied again", Build(21), Build(21), false,
       "Quarn.dll   \t4.00.21  \t-> 4.00.21\t....installing\n", "Quarn.dll   \t 4.00.21\t - Installed\n", true},
      {"nothing installed yet", Build(21), kNothing, false, "Quarn.dll   \t4.00.21  \t-> 4.00.0\t....installing\n",
       "Quarn.dll   \t 4.00.21\t - Installed\n", true},
      {"no version resource, nothing installed", kNoVersion, kNothing, false,
       "Quarn.dll   \t4.00.0  \t-> 4.00.0\t....installing\n", "Quarn.dll   \t 4.00.0\t - Installed\n", true},
      {"no version resource over both", kNoVersion, kNoVersion, false,
       "Quarn.dll   \t4.00.0  \t-> 4.00.0\t....installing\n", "Quarn.dll   \t 4.00.0\t - Installed\n", true},
      {"no version resource over build 5", kNoVersion, Build(5), false,
       "Quarn.dll   \t4.00.0  \t-> 4.00.5\t....skipping\n",
       "Quarn.dll   \t 4.00.0\t - skipped (newer version already installed)\n", false},
      {"third part counts 65536", Build(0x00010002), Build(0x0000FFFF), false,
       "Quarn.dll   \t4.00.65538  \t-> 4.00.65535\t....installing\n", "Quarn.dll   \t 4.00.65538\t - Installed\n",
       true},
      {"negative build, nothing installed", Build(0xFFFFFFFF), kNothing, false,
       "Quarn.dll   \t4.00.-1  \t-> 4.00.0\t....installing\n", "Quarn.dll   \t 4.00.-1\t - Installed\n", true},
      {"negative build over a file without version", Build(0xFFFFFFFF), kNoVersion, false,
       "Quarn.dll   \t4.00.-1  \t-> 4.00.0\t....skipping\n",
       "Quarn.dll   \t 4.00.-1\t - skipped (newer version already installed)\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset(programFolder_);
    const std::vector<uint8_t> offered = c.source.Bytes();
    PutInData("Quarn.dll", offered);
    // The installed copy differs in its bytes even where the build is equal.
    const std::vector<uint8_t> before = c.installed.Bytes(64);
    // kNone leaves the path empty, so `before` is written only for the two other kinds.
    if (c.installed.kind != FileState::kNone) {
      WriteBytesToFile(Installed("Quarn.dll"), before);
      // The write bit must be back after the run even when the copy is skipped, so the program
      // resets attributes whether or not it copies.
      if (c.installedReadOnly) fs::permissions(Installed("Quarn.dll"), fs::perms::owner_write, fs::perm_options::remove);
    }

    const ProgramRun run = Run();
    EXPECT_EQ(run.out, kSystemLine + c.console);
    EXPECT_EQ(run.err, ShownMessage(kMessageStart + c.message));
    // A copied file must hold the offered bytes and a skipped one the earlier bytes; with neither,
    // nothing may appear.
    if (c.copied || c.installed.kind != FileState::kNone) {
      EXPECT_EQ(ReadBytesFromFile(Installed("Quarn.dll")), c.copied ? offered : before);
      EXPECT_TRUE(OwnerMayWrite(Installed("Quarn.dll")));
    } else {
      EXPECT_FALSE(fs::exists(Installed("Quarn.dll")));
    }
  }
}

TEST_F(Kelvane, ReadOnlyOlderCopyFailsOnceThenInstallsOnTheNextRun) {
  const std::vector<uint8_t> offered = BuildLibraryWithBuild(21);
  const std::vector<uint8_t> old = BuildLibraryWithBuild(19);
  PutInData("Quarn.dll", offered);
  WriteBytesToFile(Installed("Quarn.dll"), old);
  // Removes every write bit, not only the owner's, so the first copy fails with ERROR and the
  // closing paragraph.
  fs::permissions(Installed("Quarn.dll"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  const ProgramRun first = Run();
  EXPECT_EQ(first.out, kSystemLine + "Quarn.dll   \t4.00.21  \t-> 4.00.19\t....ERROR\n");
  EXPECT_EQ(first.err, "[Setup] " + kMessageStart + "Quarn.dll   \t 4.00.21\t - ERROR\n" + kClosingParagraph + "\n");
  EXPECT_EQ(ReadBytesFromFile(Installed("Quarn.dll")), old);
  // The old bytes stay, but the owner write bit is back after the failed attempt, which lets the
  // second run install.
  EXPECT_TRUE(OwnerMayWrite(Installed("Quarn.dll")));

  const ProgramRun second = Run();
  EXPECT_EQ(second.out, kSystemLine + "Quarn.dll   \t4.00.21  \t-> 4.00.19\t....installing\n");
  EXPECT_EQ(second.err, ShownMessage(kMessageStart + "Quarn.dll   \t 4.00.21\t - Installed\n"));
  EXPECT_EQ(ReadBytesFromFile(Installed("Quarn.dll")), offered);
}

TEST_F(Kelvane, InstallsEveryFileByNameAndIgnoresSubfolders) {
  PutInData("b.dll", BuildLibraryWithBuild(21));
  WriteBytesToFile(Installed("b.dll"), BuildLibraryWithBuild(19));
  PutInData("a.dll", BuildLibraryWithBuild(19));
  WriteBytesToFile(Installed("a.dll"), BuildLibraryWithBuild(21));
  PutInData("c.txt", kPlainBytes);
  PutInData("sub/d.dll", BuildLibraryWithBuild(30));
  fs::create_directories(Data() + "/empty");

  const ProgramRun run = Run();
  // Lines come in name order a, b, c, not in the order the files were created. c.txt has no
  // version resource and is still installed; sub/d.dll and the empty folder give no line.
  EXPECT_EQ(run.out, kSystemLine +
                         "a.dll   \t4.00.19  \t-> 4.00.21\t....skipping\n"
                         "b.dll   \t4.00.21  \t-> 4.00.19\t....installing\n"
                         "c.txt   \t4.00.0  \t-> 4.00.0\t....installing\n");
  EXPECT_EQ(run.err, ShownMessage(kMessageStart +
                                  "a.dll   \t 4.00.19\t - skipped (newer version already installed)\n"
                                  "b.dll   \t 4.00.21\t - Installed\n"
                                  "c.txt   \t 4.00.0\t - Installed\n"));
  EXPECT_EQ(SystemFolderNames(), (std::vector<std::string>{"a.dll", "b.dll", "c.txt"}));
}

TEST_F(Kelvane, FindsDataBesideTheNameItWasStartedBy) {
  const std::string elsewhere = scratch_ + "/elsewhere";
  struct Case {
    const char* what;
    std::string name;
    std::string workingFolder;
    const char* installs;
  };
  // Where Data is looked for follows the name the program was started by: a full or relative path
  // leads to its own folder, a bare name to the working folder's Data.
  const Case cases[] = {
      {"full path", program_, elsewhere, "program.dll"},
      {"relative path", "program/Kelvane", scratch_, "program.dll"},
      {"bare name in another folder", "Kelvane", elsewhere, "elsewhere.dll"},
      {"bare name in its own folder", "Kelvane", programFolder_, "program.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset(programFolder_);
    PutInData("program.dll", BuildLibraryWithBuild(1));
    fs::create_directories(elsewhere + "/Data");
    WriteBytesToFile(elsewhere + "/Data/elsewhere.dll", BuildLibraryWithBuild(2));

    const ProgramRun run = RunAs(c.name, c.workingFolder);
    // program.dll is built as 1 and elsewhere.dll as 2.
    const std::string build = std::string(c.installs) == "program.dll" ? "1" : "2";
    EXPECT_EQ(run.out, kSystemLine + c.installs + "   \t4.00." + build + "  \t-> 4.00.0\t....installing\n");
    EXPECT_EQ(SystemFolderNames(), std::vector<std::string>{c.installs});
  }
}

TEST_F(Kelvane, WithoutSystemFolderEndsSilently) {
  PutInData("Quarn.dll", BuildLibraryWithBuild(21));
  // Without the system folder the program prints nothing, shows no message and does not create the
  // folder; TearDown recreates it.
  fs::remove_all(kSystemFolder);
  const ProgramRun run = Run();
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists(kSystemFolder));
}

// Paths are limited to 255 characters: a file whose source or destination
// path is longer is reported as an error and left alone; the others are
// installed.
TEST_F(Kelvane, ReportsAFileWhosePathIsTooLongAsAnError) {
  struct Case {
    const char* what;
    std::string programFolder;
  };
  const Case cases[] = {
      {"destination path longest", scratch_ + "/program"},
      {"source path longest", scratch_ + "/" + std::string(kSystemFolder.size() + 20, 'p') + "/program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset(c.programFolder);
    const size_t longestFolder = std::max(Data().size(), kSystemFolder.size());
    ASSERT_LT(longestFolder + 2, 255u);
    // Makes longestFolder + "/" + fits exactly 255 characters, and tooLong one more. A
    // 100-character folder gives a 154-character fits and a 155-character tooLong.
    const std::string fits(255 - longestFolder - 1, 'f');
    const std::string tooLong(fits.size() + 1, 't');
    PutInData(fits, BuildLibraryWithBuild(7));
    PutInData(tooLong, BuildLibraryWithBuild(7));

    const ProgramRun run = Run();
    // A file refused for its path shows no versions at all, only "....ERROR".
    EXPECT_EQ(run.out, kSystemLine + fits + "   \t4.00.7  \t-> 4.00.0\t....installing\n" + tooLong +
                           "   \t....ERROR\n");
    EXPECT_EQ(run.err, ShownMessage(kMessageStart + fits + "   \t 4.00.7\t - Installed\n" + tooLong +
                                    "   \t - ERROR\n" + kClosingParagraph));
    EXPECT_EQ(SystemFolderNames(), std::vector<std::string>{fits});
  }
}

// A link in "Data" could put any file of the machine into the system folder:
// it is reported as an error and counted, whether it points outside "Data",
// inside it, or nowhere; a link to a folder is passed over like a folder.
TEST_F(Kelvane, InstallsOnlyFilesThatLieInData) {
  const std::string outside = scratch_ + "/secret";
  WriteBytesToFile(outside, kPlainBytes);
  PutInData("plain.dll", BuildLibraryWithBuild(3));
  fs::create_symlink(outside, Data() + "/passwd.dll");
  fs::create_symlink(Data() + "/plain.dll", Data() + "/twin.dll");
  // Three file links, to a file outside Data, to one inside it and to nothing, then a link to a
  // folder.
  fs::create_symlink(scratch_ + "/nowhere", Data() + "/dangling.dll");
  fs::create_directories(scratch_ + "/folder");
  fs::create_directory_symlink(scratch_ + "/folder", Data() + "/linked-folder");

  const ProgramRun run = Run();
  // Each file link is an ERROR without versions, even twin.dll, whose target is itself installed.
  // The folder link gives no line.
  EXPECT_EQ(run.out, kSystemLine +
                         "dangling.dll   \t....ERROR\n"
                         "passwd.dll   \t....ERROR\n"
                         "plain.dll   \t4.00.3  \t-> 4.00.0\t....installing\n"
                         "twin.dll   \t....ERROR\n");
  EXPECT_EQ(run.err, ShownMessage(kMessageStart +
                                  "dangling.dll   \t - ERROR\n"
                                  "passwd.dll   \t - ERROR\n"
                                  "plain.dll   \t 4.00.3\t - Installed\n"
                                  "twin.dll   \t - ERROR\n" +
                                  kClosingParagraph));
  EXPECT_EQ(SystemFolderNames(), std::vector<std::string>{"plain.dll"});
}

// An installed entry that is a link is not copied over, and the attribute
// reset that follows every attempt does not reach what the link points to.
TEST_F(Kelvane, LeavesWhatAnInstalledLinkPointsToAlone) {
  const std::string outside = scratch_ + "/system-file";
  WriteBytesToFile(outside, kPlainBytes);
  // Read-only for everyone, so the test can check afterwards that the mode is unchanged.
  ASSERT_EQ(chmod(outside.c_str(), 0444), 0);
  PutInData("Quarn.dll", BuildLibraryWithBuild(21));
  fs::create_symlink(outside, Installed("Quarn.dll"));

  const ProgramRun run = Run();
  // The link is reported as ERROR; it stays a link, and the file it points to keeps its bytes.
  EXPECT_EQ(run.out, kSystemLine + "Quarn.dll   \t4.00.21  \t-> 4.00.0\t....ERROR\n");
  EXPECT_TRUE(fs::is_symlink(Installed("Quarn.dll")));
  EXPECT_EQ(ReadBytesFromFile(outside), kPlainBytes);
  struct stat status;
  ASSERT_EQ(stat(outside.c_str(), &status), 0);
  // 07777 keeps the permission, set-id and sticky bits, so any mode change fails the check, not
  // only an added write bit.
  EXPECT_EQ(status.st_mode & 07777, 0444u);
}

}  // namespace
}  // namespace quarn
