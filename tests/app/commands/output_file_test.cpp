// The result file appears whole under its name or not at all, with either kind of temporary.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/commands/errors.h"
#include "platform/output_file.h"
#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

class OutputFileKinds : public ::testing::TestWithParam<platform::OutputFile::Temporary> {
 protected:
  TempFolder folder_;
};

TEST_P(OutputFileKinds, NothingUnderTheNameUntilCommit) {
  WriteFile(folder_ / "existing", "old");
  const auto before = folder_.Entries();
  for (const std::string name : {"existing", "new"}) {
    SCOPED_TRACE(name);
    {
      platform::OutputFile file(GetParam());
      ASSERT_TRUE(file.Open(folder_ / name));
      file.Write("partial", 7);
      EXPECT_EQ(ReadFile(folder_ / "existing"), "old");
      EXPECT_FALSE(FileExists(folder_ / "new"));
    }  // abandoned
    EXPECT_EQ(folder_.Entries(), before);
  }
  platform::OutputFile file(GetParam());
  ASSERT_TRUE(file.Open(folder_ / "existing"));
  file.Write("complete", 8);
  file.Commit();
  EXPECT_EQ(ReadFile(folder_ / "existing"), "complete");
  EXPECT_EQ(folder_.Entries(), before);
}

TEST_P(OutputFileKinds, ReadBackSeesTheWholeResultBeforeItHasAName) {
  platform::OutputFile file(GetParam());
  ASSERT_TRUE(file.Open(folder_ / "out"));
  file.Write("first ", 6);
  file.Write("second", 6);
  const platform::File back = file.ReadBack();
  ASSERT_TRUE(back.IsOpen());
  char bytes[32] = {};
  EXPECT_EQ(platform::ReadFully(back, bytes, sizeof bytes), 12u);
  EXPECT_EQ(std::string(bytes), "first second");
  EXPECT_FALSE(FileExists(folder_ / "out"));
  file.Commit();
  EXPECT_EQ(ReadFile(folder_ / "out"), "first second");
  // A device is written in place: there is nothing of its own to read back.
  platform::OutputFile device(GetParam());
  ASSERT_TRUE(device.Open("/dev/null"));
  EXPECT_FALSE(device.ReadBack().IsOpen());
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_P(OutputFileKinds, WithoutReplacingAFileThatAppearsMeanwhileIsKept) {
  // Planted between the first look and the naming, as by another program while a prompt
  // waits: the naming itself must refuse, and the result must vanish.
  platform::OutputFile file(GetParam(), platform::OutputFile::Existing::Refuse);
  ASSERT_TRUE(file.Open(folder_ / "out"));
  file.Write("secret", 6);
  WriteFile(folder_ / "out", "planted");
  ASSERT_EQ(::chmod((folder_ / "out").c_str(), 0666), 0);
  EXPECT_THROW(file.Commit(), OutputExists);
  EXPECT_EQ(ReadFile(folder_ / "out"), "planted");
  EXPECT_EQ(ModeOf(folder_ / "out"), 0666u);
  EXPECT_EQ(folder_.Entries(), std::set<std::string>{"out"});

  // What is there already, a dangling link included, is refused at once.
  ASSERT_EQ(::symlink("nowhere", (folder_ / "dangling").c_str()), 0);
  for (const std::string name : {"out", "dangling"}) {
    platform::OutputFile again(GetParam(), platform::OutputFile::Existing::Refuse);
    EXPECT_THROW(again.Open(folder_ / name), OutputExists) << name;
  }
  platform::OutputFile fresh(GetParam(), platform::OutputFile::Existing::Refuse);
  ASSERT_TRUE(fresh.Open(folder_ / "fresh"));
  fresh.Write("new", 3);
  fresh.Commit();
  EXPECT_EQ(ReadFile(folder_ / "fresh"), "new");
}

TEST(OutputFile, TemporaryIsPrivateUntilCommitGivesTheFinalMode) {
  // Where unnamed files are missing, anyone who opens the temporary file while it is world
  // readable keeps reading everything written to it later.
  TempFolder folder;
  const mode_t previous = ::umask(022);
  platform::OutputFile file(platform::OutputFile::Temporary::Named);
  file.SetNewFileMode(0666);
  const bool opened = file.Open(folder / "result");
  ::umask(previous);
  ASSERT_TRUE(opened);
  file.Write("plaintext", 9);
  const auto entries = folder.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(ModeOf(folder / *entries.begin()), 0600u);
  file.Commit();
  EXPECT_EQ(ModeOf(folder / "result"), 0644u);
}

TEST(OutputFile, NamedTemporaryIsHiddenNextToTheTarget) {
  TempFolder folder;
  platform::OutputFile file(platform::OutputFile::Temporary::Named);
  ASSERT_TRUE(file.Open(folder / "result"));
  const auto entries = folder.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries.begin()->starts_with(".result.norvane-"));
  EXPECT_TRUE(entries.begin()->ends_with(".tmp"));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, OutputFileKinds,
                         ::testing::Values(platform::OutputFile::Temporary::PreferUnnamed,
                                           platform::OutputFile::Temporary::Named),
                         [](const auto& info) {
                           return info.param == platform::OutputFile::Temporary::Named ? "Named"
                                                                                       : "Unnamed";
                         });

}  // namespace
}  // namespace norvane::test
