// The Windows forms of the file calls, run under wine: what a folder holds after each way a
// result can end, names outside ASCII, and the error texts of Windows' own failures.
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/folder_walk.h"
#include "platform/kept_attributes.h"
#include "platform/output_file.h"

namespace norvane::platform {
namespace {

namespace fs = std::filesystem;

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("norvane-windows-" + std::to_string(::GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The UTF-8 path the program would be given for name.
  std::string PathOf(const std::u8string& name) const {
    const std::u8string path = (folder_ / name).u8string();
    return std::string(path.begin(), path.end());
  }
  // UTF-8 in plain strings, which the test library prints.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::u8string name = entry.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    return names;
  }
  std::string Content(const std::u8string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Put(const std::u8string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  fs::path folder_;
};

void WriteAll(OutputFile& out, const std::string& bytes) {
  out.Write(bytes.data(), bytes.size());
}

TEST_F(WindowsFiles, ResultAppearsWholeUnderItsNameAndNothingElseIsLeft) {
  // LF, CR LF and 0x1A must come out as they went in: text mode would change all three.
  const std::string bytes(
      "a\nb\r\nc\x1a"
      "d\0e",
      9);
  {
    OutputFile out;
    ASSERT_TRUE(out.Open(PathOf(u8"out.bin")));
    WriteAll(out, bytes);
    // Until Commit the folder shows only the hidden temporary file, which is delete-pending.
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with(".out.bin.norvane-")) << names[0];
    out.Commit();
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"out.bin"});
  EXPECT_EQ(Content(u8"out.bin"), bytes);
}

TEST_F(WindowsFiles, UncommittedResultLeavesNothing) {
  for (const auto temporary :
       {OutputFile::Temporary::PreferUnnamed, OutputFile::Temporary::Named}) {
    {
      OutputFile out(temporary);
      ASSERT_TRUE(out.Open(PathOf(u8"out.bin")));
      WriteAll(out, "partial");
    }
    EXPECT_TRUE(Names().empty());
  }
}

TEST_F(WindowsFiles, ExistingOutIsKeptWhenRefusedAndReplacedWhenAllowed) {
  Put(u8"out.bin", "old");
  {
    OutputFile out(OutputFile::Temporary::PreferUnnamed, OutputFile::Existing::Refuse);
    EXPECT_THROW(out.Open(PathOf(u8"out.bin")), OutputExists);
  }
  {
    // The file that appears while the result is written is kept too: the rename refuses it.
    OutputFile out(OutputFile::Temporary::PreferUnnamed, OutputFile::Existing::Refuse);
    ASSERT_TRUE(out.Open(PathOf(u8"late.bin")));
    WriteAll(out, "new");
    Put(u8"late.bin", "first");
    EXPECT_THROW(out.Commit(), OutputExists);
  }
  EXPECT_EQ(Content(u8"late.bin"), "first");
  EXPECT_EQ(Content(u8"out.bin"), "old");
  {
    OutputFile out;
    ASSERT_TRUE(out.Open(PathOf(u8"out.bin")));
    WriteAll(out, "new");
    out.Commit();
  }
  EXPECT_EQ(Content(u8"out.bin"), "new");
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(WindowsFiles, ResultCanBeReadBackBeforeItIsNamed) {
  OutputFile out;
  ASSERT_TRUE(out.Open(PathOf(u8"out.bin")));
  WriteAll(out, "checked");
  const File reader = out.ReadBack();
  ASSERT_TRUE(reader.IsOpen());
  char got[16] = {};
  EXPECT_EQ(ReadFully(reader, got, sizeof got), 7u);
  EXPECT_EQ(std::string(got), "checked");
}

TEST_F(WindowsFiles, NamesOutsideAsciiAreKeptAsGiven) {
  const std::u8string name = u8"Ünïcødé 文件.bin";
  {
    OutputFile out;
    ASSERT_TRUE(out.Open(PathOf(name)));
    WriteAll(out, "data");
    out.Commit();
  }
  EXPECT_EQ(Names(), std::vector<std::string>{PathOf(name).substr(PathOf(u8"").size())});
  InputFile in;
  ASSERT_TRUE(in.Open(PathOf(name)));
  EXPECT_EQ(in.KnownSize(), 4u);

  const auto folder = OpenFolder(PathOf(u8""));
  ASSERT_NE(folder, nullptr);
  std::vector<std::string> listed;
  EXPECT_EQ(ListFolder(*folder, listed), 0);
  EXPECT_EQ(listed, std::vector<std::string>{PathOf(name).substr(PathOf(u8"").size())});
}

TEST_F(WindowsFiles, InputsThatAreNoFilesAreRefusedWithTheirCause) {
  fs::create_directory(folder_ / "sub");
  struct Case {
    std::u8string name;
    int error;
  };
  for (const Case& c :
       {Case{u8"sub", EISDIR}, Case{u8"missing", ENOENT}, Case{u8"missing/below", ENOENT}}) {
    InputFile in;
    errno = 0;
    EXPECT_FALSE(in.Open(PathOf(c.name)));
    EXPECT_EQ(errno, c.error) << std::string(c.name.begin(), c.name.end());
  }
  OutputFile out;
  errno = 0;
  EXPECT_FALSE(out.Open(PathOf(u8"sub")));
  EXPECT_EQ(errno, EISDIR);
}

TEST_F(WindowsFiles, RewriteLocksTheOriginalKeepsItsAccessListAndReplacesIt) {
  Put(u8"data~nrv", "old");
  InputFile old;
  ASSERT_TRUE(old.Open(PathOf(u8"data~nrv"), true));
  ASSERT_TRUE(TryLockForRewrite(old.Handle()));
  InputFile second;
  ASSERT_TRUE(second.Open(PathOf(u8"data~nrv"), true));
  EXPECT_FALSE(TryLockForRewrite(second.Handle())) << "the lock belongs to the first handle";
  second.Close();
  OutputFile rewritten;
  ASSERT_TRUE(rewritten.Open(PathOf(u8"data~nrv")));
  EXPECT_TRUE(rewritten.Replaces(old.Status().identity));
  WriteAll(rewritten, "new");
  {
    const File written = rewritten.ReadBack();
    EXPECT_EQ(KeepOwnerAndAttributes(old.Handle(), old.Status(), written), 0) << errno;
  }
  // Windows from 10 1607 on NTFS renames over a file still open; wine, like older systems,
  // only over one that nobody holds.
  old.Close();
  rewritten.Commit();
  EXPECT_EQ(Content(u8"data~nrv"), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"data~nrv"});
}

TEST(WindowsErrors, SystemFailuresGetThePosixTextsAndWindowsReasons) {
  struct Case {
    int error;
    const char* text;
  };
  // The reasons are the system's own sentences (wine words them its own way), put after a
  // colon: no full stop, no line break.
  for (const Case& c : {Case{ENOENT, "File not found"}, Case{EACCES, "File access denied"},
                        Case{EROFS, "File access denied"}, Case{ENOSPC, "Disk full"},
                        Case{EDQUOT, "Disk full"}, Case{EFBIG, "Disk full"},
                        Case{ENOTDIR, "Invalid filename"}, Case{ELOOP, "Invalid filename"},
                        Case{EMFILE, "Too many open files"}, Case{EIO, "I/O error 5"}}) {
    const InOutError error = InOutError::FromSystemError(c.error);
    EXPECT_STREQ(error.what(), c.text);
    const std::string reason = error.SystemReason();
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
    EXPECT_NE(reason.back(), '.') << reason;
  }
}

}  // namespace
}  // namespace norvane::platform
