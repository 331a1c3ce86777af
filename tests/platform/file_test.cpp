// The file calls of platform/ as the layers above read them: the kinds, bits and identities of
// a status, a folder's names, and reads that leave the position alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/folder_walk.h"
#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

using platform::FileKind;
using platform::FileStatus;

// gtest makes a new fixture object for each test and calls SetUp on it, so a test can add entries
// without changing what another one lists.
class PlatformFiles : public testing::Test {
 protected:
  void SetUp() override {
    // Twelve bytes long, with "bytes" starting at offset 7; the size and read checks count on
    // both.
    WriteFile(folder_ / "file", "twelve bytes");
    // Set after the write: the umask would cut a mode given at creation, and writing can clear the
    // set-user bit.
    ASSERT_EQ(::chmod((folder_ / "file").c_str(), 04751), 0);
    ASSERT_EQ(::mkdir((folder_ / "sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    // A relative target is looked up from the folder that holds the link, not from the current
    // one.
    ASSERT_EQ(::symlink("file", (folder_ / "link").c_str()), 0);
  }

  FileStatus StatusOf(const std::string& name, bool followLink) {
    FileStatus status;
    // EXPECT and not ASSERT, since gtest's fatal checks need a function that returns void.
    EXPECT_TRUE(platform::StatusOfPath(folder_ / name, status, followLink)) << name;
    return status;
  }

  TempFolder folder_;
};

TEST_F(PlatformFiles, StatusTellsEachKindAndKeepsTheModeBits) {
  const struct {
    std::string name;
    bool followLink;
    FileKind kind;
  } rows[] = {
      {"file", false, FileKind::Regular}, {"sub", false, FileKind::Folder},
      {"fifo", false, FileKind::Fifo},    {"link", false, FileKind::Link},
      {"link", true, FileKind::Regular},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name + (row.followLink ? " followed" : ""));
    EXPECT_EQ(StatusOf(row.name, row.followLink).kind, row.kind);
  }
  FileStatus device;
  ASSERT_TRUE(platform::StatusOfPath("/dev/null", device));
  EXPECT_EQ(device.kind, FileKind::Device);

  const FileStatus file = StatusOf("file", false);
  EXPECT_EQ(file.size, 12u);
  EXPECT_EQ(file.permissions, 04751u);  // the set-user bit too, never the type bits
  EXPECT_EQ(file.owner, ::geteuid());
  EXPECT_EQ(file.links, 1u);
  // A hard link is a second name for the same file, so the count goes from 1 to 2; the status is
  // fetched again because the earlier one is a copy.
  ASSERT_EQ(::link((folder_ / "file").c_str(), (folder_ / "second").c_str()), 0);
  EXPECT_EQ(StatusOf("file", false).links, 2u);
}

TEST_F(PlatformFiles, OneFileHasOneIdentityByNameHandleAndLink) {
  platform::InputFile input;
  ASSERT_TRUE(input.Open(folder_ / "file"));
  const platform::FileIdentity identity = input.Status().identity;
  EXPECT_EQ(platform::StatusOf(input.Handle()).identity, identity);
  EXPECT_EQ(StatusOf("link", true).identity, identity);
  EXPECT_TRUE(platform::NamesSameFile(folder_ / "link", identity));
  // Not followed, the link is a file system entry of its own with its own identity.
  EXPECT_NE(StatusOf("link", false).identity, identity);
  EXPECT_FALSE(platform::NamesSameFile(folder_ / "sub", identity));
  EXPECT_FALSE(platform::NamesSameFile(folder_ / "missing", identity));
}

TEST_F(PlatformFiles, FolderListsItsNamesSortedWithoutDotsAndGoesDownOnlyIntoFolders) {
  WriteFile(folder_ / ".hidden", "");
  WriteFile(folder_ / "B", "");
  const auto folder = platform::OpenFolder(folder_.Path());
  ASSERT_NE(folder, nullptr);
  std::vector<std::string> names;
  EXPECT_EQ(platform::ListFolder(*folder, names), 0);
  // Byte order: '.' comes before 'B', and capitals before small letters.
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "B", "fifo", "file", "link", "sub"}));

  FileStatus link;
  ASSERT_TRUE(platform::StatusInFolder(*folder, "link", link));
  EXPECT_EQ(link.kind, FileKind::Link);
  EXPECT_NE(platform::OpenSubfolder(*folder, "sub"), nullptr);
  ASSERT_EQ(::symlink("sub", (folder_ / "to-sub").c_str()), 0);
  // Refused although its target is a folder, so a walk cannot leave its tree or go round in
  // circles through a link.
  EXPECT_EQ(platform::OpenSubfolder(*folder, "to-sub"), nullptr);
  EXPECT_EQ(platform::OpenSubfolder(*folder, "file"), nullptr);
}

// The position goes from 0 to 3 with the first read. ReadAt takes the 5 bytes from offset 7 and
// leaves it at 3, so ReadFully gets the remaining 12 - 3 = 9.
TEST_F(PlatformFiles, ReadAtLeavesThePositionWhereReadsFindIt) {
  platform::InputFile input;
  ASSERT_TRUE(input.Open(folder_ / "file"));
  char bytes[16] = {};
  ASSERT_EQ(platform::ReadOnce(input.Handle(), bytes, 3), 3u);
  EXPECT_EQ(platform::ReadAt(input.Handle(), bytes, sizeof bytes, 7), 5u);  // the end stops it
  EXPECT_EQ(std::string(bytes, 5), "bytes");
  EXPECT_EQ(platform::ReadFully(input.Handle(), bytes, sizeof bytes), 9u);
  EXPECT_EQ(std::string(bytes, 9), "lve bytes");
  // At the end of the file a read gives 0 bytes, not an error.
  EXPECT_EQ(platform::ReadOnce(input.Handle(), bytes, sizeof bytes), 0u);
  platform::RewindToStart(input.Handle());
  EXPECT_EQ(platform::ReadFully(input.Handle(), bytes, 3), 3u);
  EXPECT_EQ(std::string(bytes, 3), "twe");
}

}  // namespace
}  // namespace norvane::test
