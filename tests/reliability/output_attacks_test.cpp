// norvane-cli against another program on the same machine: a file planted at OUT while the
// passphrase prompt waits, and one file reached through two names among several INs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/cli_runner.h"
#include "tests/support/second_user.h"
#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

// Starts an encryption that reads its passphrase from the named pipe pw, waits until the tool
// holds the pipe open (its early checks are done), plants a file at out, then gives the
// passphrase.
CliResult EncryptWithFilePlantedDuringThePrompt(const TempFolder& folder, bool force,
                                                const SecondUser& planter) {
  ::mkfifo((folder / "pw").c_str(), 0600);
  std::vector<std::string> args{"encrypt-file", "--passphrase-file", "pw", "-o", "out", "in"};
  if (force) args.insert(args.begin() + 1, "-f");
  const pid_t child = StartCli({args, folder.Path(), "", std::nullopt}, folder / "cli");
  const int pw = ::open((folder / "pw").c_str(), O_WRONLY | O_CLOEXEC);  // waits for the tool
  WriteFile(folder / "out", "planted");
  ::chmod((folder / "out").c_str(), 0666);
  if (planter.Uid()) {
    EXPECT_EQ(::chown((folder / "out").c_str(), *planter.Uid(), planter.Gid()), 0);
  }
  [[maybe_unused]] const auto put = ::write(pw, "secret\n", 7);
  ::close(pw);
  return FinishCli(child, folder / "cli");
}

TEST(OutputAttacks, FilePlantedWhileThePromptWaitsIsKeptWithoutForce) {
  const SecondUser other;
  TempFolder folder;
  WriteFile(folder / "in", "plaintext");
  ::chmod((folder / "in").c_str(), 0600);
  const CliResult refused = EncryptWithFilePlantedDuringThePrompt(folder, false, other);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("'out' exists; use --force to replace it"), std::string::npos)
      << refused.err;
  EXPECT_EQ(ReadFile(folder / "out"), "planted");
  // No temporary file is left beside it.
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"in", "out", "pw"}));

  // With --force another user's file is replaced, by one of this user's with the input's
  // bits: its 0666 would have handed them the plaintext.
  if (!other.Uid()) GTEST_SKIP() << other.SkipReason();
  ::unlink((folder / "pw").c_str());
  ::unlink((folder / "out").c_str());
  const CliResult forced = EncryptWithFilePlantedDuringThePrompt(folder, true, other);
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(ReadFile(folder / "out").size(), 32u + 9u);
  const struct stat status = StatusOf(folder / "out");
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_uid, ::geteuid());
}

TEST(OutputAttacks, OneFileUnderTwoNamesAmongSeveralInsIsRefused) {
  TempFolder folder;
  WritePassphraseFile(folder / "pw", "pass\n");
  WriteFile(folder / "a", "first");
  WriteFile(folder / "a~nrv", "second");
  WriteFile(folder / "b~nrv", "third");
  ASSERT_EQ(::symlink("a", (folder / "link-to-a").c_str()), 0);
  const auto before = folder.Entries();
  struct Case {
    std::vector<std::string> ins;
    const char* says;
  } cases[] = {
      // a's OUT, a~nrv, is the second IN under another name: it would be lost.
      {{"a", "./a~nrv"}, "'a~nrv' is both an IN and an OUT"},
      {{"./a~nrv", "a"}, "'a~nrv' is both an IN and an OUT"},
      {{"a", "link-to-a"}, "'link-to-a' is given twice"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"encrypt-file", "-f", "--passphrase-file", "pw"};
    args.insert(args.end(), c.ins.begin(), c.ins.end());
    const CliResult result = RunCli({args, folder.Path(), "", std::nullopt});
    EXPECT_EQ(result.status, 2) << c.ins[1];
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(folder / "a~nrv"), "second");
    EXPECT_EQ(folder.Entries(), before);
  }
  const CliResult decrypt =
      RunCli({{"decrypt-file", "-f", "--passphrase-file", "pw", "b~nrv", "./b~nrv"},
              folder.Path(),
              "",
              std::nullopt});
  EXPECT_EQ(decrypt.status, 2);
  EXPECT_EQ(ReadFile(folder / "b~nrv"), "third");
}

}  // namespace
}  // namespace norvane::test
