// The POSIX file services of the platform layer that the installer relies on:
// copying with replacement (atomic, and never over a read-only file), making
// a file writable again, and listing a folder.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/pe_image_builder.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;
using test::ReadBytesFromFile;
using test::WriteBytesToFile;

// The two contents differ in bytes and length, so reading a file back shows which copy survived.
const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', ' ', 'f', 'i', 'l', 'e'};

// Each test gets a new private folder from mkdtemp holding only source.bin with kNew;
// destination.bin is not created, and TearDown removes the whole folder.
class PosixFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the string's own writable buffer is passed and then
    // holds the folder's name.
    std::string pattern = (fs::temp_directory_path() / "quarn-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    source_ = folder_ + "/source.bin";
    destination_ = folder_ + "/destination.bin";
    WriteBytesToFile(source_, kNew);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Sorted names of the folder's entries, used to check that no temporary file is left next to the
  // destination.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The mask drops the file-type bits so only permission, setuid, setgid and sticky bits are
  // compared; stat follows links.
  static mode_t Mode(const std::string& path) {
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
  }

  std::string folder_, source_, destination_;
};

TEST_F(PosixFiles, CopyCreatesOrReplacesAndLeavesNoTemporaryFile) {
  // Giving the source 0640 lets the next check show that a newly created destination takes the
  // source's mode.
  chmod(source_.c_str(), 0640);
  ASSERT_TRUE(platform::CopyFileReplacing(source_, destination_));
  EXPECT_EQ(ReadBytesFromFile(destination_), kNew);
  EXPECT_EQ(Mode(destination_), 0640u);

  // The second copy goes over an existing file; Names then shows that no extra entry remains.
  WriteBytesToFile(destination_, kOld);
  ASSERT_TRUE(platform::CopyFileReplacing(source_, destination_));
  EXPECT_EQ(ReadBytesFromFile(destination_), kNew);
  EXPECT_EQ(Names(), (std::vector<std::string>{"destination.bin", "source.bin"}));
}

TEST_F(PosixFiles, CopyKeepsAReadOnlyDestinationEvenForRoot) {
  WriteBytesToFile(destination_, kOld);
  // Each mode lacks the owner's write bit; after every refused copy the content and the mode must
  // both be unchanged.
  for (mode_t readOnly : {0444, 0555, 0474}) {  // 0474: others may write, the owner may not
    ASSERT_EQ(chmod(destination_.c_str(), readOnly), 0);
    EXPECT_FALSE(platform::CopyFileReplacing(source_, destination_)) << std::oct << readOnly;
    EXPECT_EQ(ReadBytesFromFile(destination_), kOld);
    EXPECT_EQ(Mode(destination_), readOnly);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"destination.bin", "source.bin"}));
}

TEST_F(PosixFiles, FailedCopiesLeaveTheDestinationAlone) {
  WriteBytesToFile(destination_, kOld);
  // A missing source and a folder as source both fail without touching the existing destination.
  EXPECT_FALSE(platform::CopyFileReplacing(folder_ + "/missing.bin", destination_));
  EXPECT_FALSE(platform::CopyFileReplacing(folder_, destination_));  // a folder is no file
  EXPECT_EQ(ReadBytesFromFile(destination_), kOld);

  fs::create_directory(folder_ + "/sub");
  // A folder as destination is refused and stays a folder, and a destination in a missing folder
  // fails without creating anything.
  EXPECT_FALSE(platform::CopyFileReplacing(source_, folder_ + "/sub"));
  EXPECT_TRUE(fs::is_directory(folder_ + "/sub"));
  EXPECT_FALSE(platform::CopyFileReplacing(source_, folder_ + "/no-such-folder/destination.bin"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"destination.bin", "source.bin", "sub"}));
}

TEST_F(PosixFiles, NamedPipesAreNeitherWaitedOnNorCopied) {
  const std::string pipe = folder_ + "/pipe";
  // Opening a FIFO for reading blocks until a writer appears, so the test only finishes if neither
  // call waits on it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  EXPECT_EQ(platform::ReadProductBuildNumber(pipe), 0);
  EXPECT_FALSE(platform::CopyFileReplacing(pipe, destination_));
  EXPECT_FALSE(fs::exists(destination_));
}

TEST_F(PosixFiles, SetAttributesNormalAddsTheOwnersWriteBitOnly) {
  struct Case {
    mode_t before, after;
  };
  // Only the owner's write bit is added: 0444 becomes 0644, 0640 already has it and stays, 0000
  // becomes 0200.
  for (const Case& c : {Case{0444, 0644}, Case{0400, 0600}, Case{0555, 0755}, Case{0640, 0640}, Case{0000, 0200}}) {
    ASSERT_EQ(chmod(source_.c_str(), c.before), 0);
    EXPECT_TRUE(platform::SetAttributesNormal(source_));
    EXPECT_EQ(Mode(source_), c.after) << std::oct << c.before;
  }
  EXPECT_FALSE(platform::SetAttributesNormal(folder_ + "/missing.bin"));
}

TEST_F(PosixFiles, ListFolderReportsEntriesByNameAndFlagsFolders) {
  fs::create_directory(folder_ + "/b-folder");
  fs::create_directory_symlink(folder_ + "/b-folder", folder_ + "/c-link-to-folder");
  fs::create_symlink(source_, folder_ + "/a-link-to-file");
  fs::create_symlink(folder_ + "/gone", folder_ + "/d-dangling-link");

  std::vector<std::string> seen;
  // The expected order is sorted and includes "." and ".."; "/" marks isFolder and "@" isLink, so
  // the link to a folder reports both while the dangling link is only a link.
  ASSERT_TRUE(platform::ListFolder(folder_, [&](const platform::FolderEntry& entry) {
    seen.push_back(entry.name + (entry.isFolder ? "/" : "") + (entry.isLink ? "@" : ""));
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"./", "../", "a-link-to-file@", "b-folder/", "c-link-to-folder/@",
                                            "d-dangling-link@", "source.bin"}));

  EXPECT_FALSE(platform::ListFolder(folder_ + "/missing", [](const platform::FolderEntry&) {}));
  // A missing folder and a plain file both make the listing fail.
  EXPECT_FALSE(platform::ListFolder(source_, [](const platform::FolderEntry&) {}));
}

// Links are never written through: neither the copy nor the attribute reset
// reaches what a link points to, and a link as the copy's source is refused.
TEST_F(PosixFiles, LinksAreNeitherFollowedNorReplaced) {
  const std::string target = folder_ + "/target.bin";
  const std::string link = folder_ + "/link.bin";
  WriteBytesToFile(target, kOld);
  // The target is read-only, and its content and mode are checked afterwards to show nothing wrote
  // through the link.
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  fs::create_symlink(target, link);

  // The link is refused as copy destination, as attribute target and as copy source.
  EXPECT_FALSE(platform::CopyFileReplacing(source_, link));
  EXPECT_FALSE(platform::SetAttributesNormal(link));
  EXPECT_FALSE(platform::CopyFileReplacing(link, destination_));
  EXPECT_EQ(ReadBytesFromFile(target), kOld);
  EXPECT_EQ(Mode(target), 0444u);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(destination_));
}

// A copy made as a new file gets what creating a file gives under the umask
// (not the private mode of a working file); a replaced file keeps its own.
TEST_F(PosixFiles, CopyAsNewFileTakesTheUmaskOrKeepsTheReplacedMode) {
  ASSERT_EQ(chmod(source_.c_str(), 0600), 0);
  // With umask 022 a new file gets 0666 & ~022 = 0644, although the source is 0600; the old umask
  // is restored below.
  const mode_t before = umask(022);
  EXPECT_TRUE(platform::CopyFileReplacing(source_, destination_, platform::CopyMode::AsNewFile));
  EXPECT_EQ(Mode(destination_), 0644u);
  // 0664 on the existing file must survive the second copy, which replaces it.
  ASSERT_EQ(chmod(destination_.c_str(), 0664), 0);
  EXPECT_TRUE(platform::CopyFileReplacing(source_, destination_, platform::CopyMode::AsNewFile));
  EXPECT_EQ(Mode(destination_), 0664u);
  umask(before);
  EXPECT_EQ(ReadBytesFromFile(destination_), kNew);
  EXPECT_EQ(Names(), (std::vector<std::string>{"destination.bin", "source.bin"}));
}

// Exclusive creation fails on any name that is taken, a planted link
// included, and leaves what is there alone.
TEST_F(PosixFiles, ExclusiveCreationNeverOpensAnExistingName) {
  const std::string target = folder_ + "/target.bin";
  WriteBytesToFile(target, kOld);
  fs::create_symlink(target, folder_ + "/planted");
  fs::create_symlink(folder_ + "/nowhere", folder_ + "/dangling");
  // The taken names are a link to a file, a dangling link and a regular file; errno is reset so
  // EEXIST must come from this call.
  for (const char* taken : {"/planted", "/dangling", "/target.bin"}) {
    errno = 0;
    EXPECT_EQ(platform::CreateFileExclusively(folder_ + taken), nullptr) << taken;
    EXPECT_EQ(errno, EEXIST) << taken;
  }
  EXPECT_EQ(ReadBytesFromFile(target), kOld);
  // The dangling link's target is still absent, so creation did not follow the link.
  EXPECT_FALSE(fs::exists(folder_ + "/nowhere"));

  // A free name gives a usable stream that is written, flushed, closed and read back.
  std::FILE* fresh = platform::CreateFileExclusively(folder_ + "/fresh.bin");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(std::fwrite(kNew.data(), 1, kNew.size(), fresh), kNew.size());
  EXPECT_TRUE(platform::FlushToDisk(fresh));
  EXPECT_EQ(std::fclose(fresh), 0);
  EXPECT_EQ(ReadBytesFromFile(folder_ + "/fresh.bin"), kNew);
}

}  // namespace
}  // namespace quarn

#endif
