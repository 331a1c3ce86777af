// Loading and saving text files, and the line breaks they may have.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/commands/line_splitter.h"
#include "app/commands/text_files.h"
#include "crypto/exception.h"
#include "tests/support/expect_error.h"
#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

TEST(SplitLines, EveryBreakKindEndsOneLine) {
  struct Case {
    std::string text;
    TextLines lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r", {"a"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two breaks
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextFiles, LoadsCrLfAndCrLfFilesAlike) {
  TempFolder folder;
  for (const std::string brk : {"\r\n", "\n", "\r"}) {
    WriteFile(folder / "t", "one" + brk + brk + "three" + brk);
    EXPECT_EQ(LoadTextFile(folder / "t"), (TextLines{"one", "", "three"}));
  }
}

TEST(TextFiles, LoadRefusesWhatItCannotOpenOrHold) {
  TempFolder folder;
  EXPECT_THROW_MESSAGE(LoadTextFile(folder / "missing"), Exception,
                       "Cannot open file " + (folder / "missing"));
  EXPECT_THROW_MESSAGE(LoadTextFile(folder.Path()), Exception, "Cannot open file " + folder.Path());
  const std::string big = folder / "big";
  WriteFile(big, "");
  ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(kTextCapacityBytes + 1)), 0);  // sparse
  EXPECT_THROW_MESSAGE(LoadTextFile(big), Exception, "Text exceeds memo capacity");
}

TEST(TextFiles, ReadsADescriptorToItsEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string text = "a\r\nb\nc";
  ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fds[1]);
  EXPECT_EQ(ReadTextLines(platform::FileView(fds[0])), (TextLines{"a", "b", "c"}));
  ::close(fds[0]);
}

TEST(TextFiles, SavesEveryLineWithCrLf) {
  TempFolder folder;
  SaveTextFile(folder / "out", {"one", "", std::string("\0two", 4)});
  EXPECT_EQ(ReadFile(folder / "out"), std::string("one\r\n\r\n\0two\r\n", 13));
  SaveTextFile(folder / "out", {});
  EXPECT_EQ(ReadFile(folder / "out"), "");
  const TextLines many(100000, "line of text");
  SaveTextFile(folder / "many", many);
  EXPECT_EQ(LoadTextFile(folder / "many"), many);
}

TEST(TextFiles, SaveReplacesKeepingPermissionsOrRefuses) {
  TempFolder folder;
  WriteFile(folder / "out", "old content that is longer");
  ASSERT_EQ(::chmod((folder / "out").c_str(), 0600), 0);
  SaveTextFile(folder / "out", {"new"});
  EXPECT_EQ(ReadFile(folder / "out"), "new\r\n");
  struct stat status {};
  ASSERT_EQ(::stat((folder / "out").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  EXPECT_THROW_MESSAGE(SaveTextFile(folder.Path(), {"x"}), Exception,
                       "Cannot create file " + folder.Path());
  EXPECT_THROW_MESSAGE(SaveTextFile(folder / "no/such", {"x"}), Exception,
                       "Cannot create file " + (folder / "no/such"));
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"out"}));
}

}  // namespace
}  // namespace norvane::test
