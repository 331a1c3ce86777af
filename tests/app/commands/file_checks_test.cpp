// The file commands' name checks, their order, and what is left on disk however they end.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "app/gui/outcome_focus.h"
#include "tests/support/child_process.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/expect_error.h"
#include "tests/support/second_user.h"

namespace norvane::test {
namespace {

using Command = FileCommandOutcome (*)(std::string_view, std::string_view, std::string_view,
                                       const AlgorithmList&, const FileCommandOptions&);

struct Direction {
  const char* name;
  Command run;
};
const Direction kDirections[] = {{"encrypt", EncryptFileCommand}, {"decrypt", DecryptFileCommand}};

class FileChecks : public PerCipher {
 protected:
  void SetUp() override {
    PerCipher::SetUp();
    options_.baseFolder = folder_.Path();
    WriteFile(folder_ / "plain", RandomBytes(20000, 5));
    ASSERT_EQ(Run(EncryptFileCommand, "plain", "sealed").result, FileCommandResult::Encrypted);
    ::mkdir((folder_ / "sub").c_str(), 0755);
  }

  FileCommandOutcome Run(Command command, const std::string& in, const std::string& out,
                         const std::string& passphrase = "pass") {
    return command(in, out, passphrase, algorithms_, options_);
  }
  // The input that suits the direction: the plain file to encrypt, the container to decrypt.
  static std::string InputFor(const Direction& d) {
    return d.run == EncryptFileCommand ? "plain" : "sealed";
  }

  FileCommandOptions options_;
};

TEST_P(FileChecks, NameChecksInTheirOrder) {
  struct Case {
    std::string in, out;
    FileCommandResult result;
    FocusTarget focus;
    bool select;
  };
  const std::vector<Case> cases = {
      {"", "", FileCommandResult::EmptyInName, FocusTarget::InFileBox, false},
      {"", "x", FileCommandResult::EmptyInName, FocusTarget::InFileBox, false},
      {"missing", "", FileCommandResult::EmptyOutName, FocusTarget::OutFileBox, false},
      // Same text wins before the input is looked at, even when it does not exist.
      {"missing", "missing", FileCommandResult::EqualNames, FocusTarget::OutFileBox, true},
      {"missing", "sub", FileCommandResult::CannotOpenIn, FocusTarget::None, false},
      {"sub", "out", FileCommandResult::CannotOpenIn, FocusTarget::None, false},
      {"INPUT", "sub", FileCommandResult::CannotOpenOut, FocusTarget::None, false},
      {"INPUT", "no/such/folder/out", FileCommandResult::CannotOpenOut, FocusTarget::None, false},
      {"INPUT", "sub/", FileCommandResult::CannotOpenOut, FocusTarget::None, false},
  };
  for (const auto& d : kDirections) {
    for (const auto& c : cases) {
      const std::string in = c.in == "INPUT" ? InputFor(d) : c.in;
      SCOPED_TRACE(std::string(d.name) + " '" + in + "' -> '" + c.out + "'");
      const auto before = folder_.Entries();
      const auto outcome = Run(d.run, in, c.out);
      EXPECT_EQ(outcome.result, c.result);
      EXPECT_EQ(outcome.message, FileCommandMessage(c.result));
      EXPECT_EQ(FocusAfter(outcome.result).box, c.focus);
      EXPECT_EQ(FocusAfter(outcome.result).selectOutText, c.select);
      EXPECT_EQ(folder_.Entries(), before);
      EXPECT_TRUE(IsWiped(Cipher()));
    }
  }
  EXPECT_EQ(FileCommandMessage(FileCommandResult::CannotOpenOut), "Unable to open then out file");
  EXPECT_EQ(FileCommandMessage(FileCommandResult::EqualNames),
            "The out filename must be different from the in filename");
}

TEST_P(FileChecks, SameFileUnderTwoNamesIsRefusedAndStaysIntact) {
  const std::string original = ReadFile(folder_ / "plain");
  ASSERT_EQ(::symlink("plain", (folder_ / "link").c_str()), 0);
  ASSERT_EQ(::link((folder_ / "plain").c_str(), (folder_ / "hard").c_str()), 0);
  const std::vector<std::pair<std::string, std::string>> aliases = {
      {"plain", "./plain"},      {"./plain", "plain"},       {"plain", folder_ / "plain"},
      {"plain", "sub/../plain"}, {"plain", "link"},          {"link", "plain"},
      {"plain", "hard"},         {folder_ / "hard", "link"},
  };
  for (const auto& d : kDirections) {
    for (const auto& [in, out] : aliases) {
      SCOPED_TRACE(std::string(d.name) + " '" + in + "' -> '" + out + "'");
      const auto outcome = Run(d.run, in, out);
      EXPECT_EQ(outcome.result, FileCommandResult::EqualNames);
      EXPECT_EQ(FocusAfter(outcome.result).box, FocusTarget::OutFileBox);
      EXPECT_TRUE(FocusAfter(outcome.result).selectOutText);
      EXPECT_TRUE(ReadFile(folder_ / "plain") == original);
    }
  }
}

TEST_P(FileChecks, CheckBlockDifferingInAnyOfItsBytesIsRefused) {
  const std::string sealed = ReadFile(folder_ / "sealed");
  const auto before = folder_.Entries();
  for (std::size_t i = 0; i < 32; ++i) {
    for (const std::uint8_t flip : {0x01, 0x80}) {
      SCOPED_TRACE("byte " + std::to_string(i) + " ^ " + std::to_string(flip));
      std::string changed = sealed;
      changed[i] = static_cast<char>(changed[i] ^ flip);
      WriteFile(folder_ / "changed", changed);
      EXPECT_EQ(Run(DecryptFileCommand, "changed", "back").result,
                FileCommandResult::IncorrectPassphrase);
      EXPECT_FALSE(FileExists(folder_ / "back"));
    }
  }
  ::unlink((folder_ / "changed").c_str());
  EXPECT_EQ(folder_.Entries(), before);
}

TEST_P(FileChecks, ProcessOutOfDescriptorsIsToldAsSuch) {
  // Not "Unable to open the in file": the file is fine, the process has no descriptor left.
  const std::string messages = InChild([&] {
    // Made once before: a sanitizer checking the error's type the first time needs descriptors.
    MessageOf([] { throw InOutError::FromSystemError(EMFILE); });
    while (::dup(0) >= 0) {
    }
    std::string r;
    for (const auto& d : kDirections) {
      r += MessageOf([&] { Run(d.run, InputFor(d), "out"); }) + ";";
    }
    return r;
  });
  EXPECT_EQ(messages, "Too many open files;Too many open files;");
  EXPECT_FALSE(FileExists(folder_ / "out"));
}

TEST_P(FileChecks, InThatIsNoRegularFileIsRefusedWhenAsked) {
  // The window asks: /dev/zero would never end, and a FIFO would wait for a writer forever.
  // Should either get through, the child's alarm and the cancel after 1 MiB end it.
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  options_.regularInOnly = true;
  options_.progress = [](std::uint64_t done, std::uint64_t) { return done < (1u << 20); };
  const auto before = folder_.Entries();
  const std::string results = InChild([&] {
    ::alarm(20);
    std::string r;
    for (const auto& d : kDirections) {
      for (const std::string in : {"/dev/zero", "fifo", "/dev/null"}) {
        r += FileCommandMessage(Run(d.run, in, "out").result);
        r += ";";
      }
    }
    return r;
  });
  const std::string refused = "Unable to open the in file;";
  EXPECT_EQ(results, refused + refused + refused + refused + refused + refused);
  EXPECT_EQ(folder_.Entries(), before);
  EXPECT_EQ(Run(EncryptFileCommand, "plain", "out").result, FileCommandResult::Encrypted);
  options_.regularInOnly = false;
  EXPECT_EQ(Run(EncryptFileCommand, "/dev/null", "empty").result, FileCommandResult::Encrypted);
  EXPECT_EQ(ReadFile(folder_ / "empty").size(), 32u);
}

TEST_P(FileChecks, NoSelectedItemRaisesListErrorAndLeavesNothing) {
  algorithms_.Select(AlgorithmList::kNone);
  WriteFile(folder_ / "out", "precious");
  for (const auto& d : kDirections) {
    SCOPED_TRACE(d.name);
    const auto before = folder_.Entries();
    EXPECT_THROW_MESSAGE(Run(d.run, InputFor(d), "out"), ListIndexError,
                         "List index out of bounds (-1)");
    EXPECT_THROW_MESSAGE(Run(d.run, InputFor(d), "new"), ListIndexError,
                         "List index out of bounds (-1)");
    EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
    EXPECT_EQ(folder_.Entries(), before);
  }
}

TEST_P(FileChecks, EmptyPassphraseWorksBothWays) {
  ASSERT_EQ(Run(EncryptFileCommand, "plain", "empty-pass", "").result,
            FileCommandResult::Encrypted);
  EXPECT_EQ(Run(DecryptFileCommand, "empty-pass", "back", "x").result,
            FileCommandResult::IncorrectPassphrase);
  ASSERT_EQ(Run(DecryptFileCommand, "empty-pass", "back", "").result, FileCommandResult::Decrypted);
  EXPECT_TRUE(ReadFile(folder_ / "back") == ReadFile(folder_ / "plain"));
}

TEST_P(FileChecks, ReadOnlyInputIsEncrypted) {
  ASSERT_EQ(::chmod((folder_ / "plain").c_str(), 0444), 0);
  EXPECT_EQ(Run(EncryptFileCommand, "plain", "out").result, FileCommandResult::Encrypted);
  EXPECT_TRUE(ReadFile(folder_ / "out") == ReadFile(folder_ / "sealed"));
}

TEST_P(FileChecks, RelativeNamesResolveAgainstTheBaseFolderOnly) {
  const auto cwd = std::filesystem::current_path();
  options_.baseFolder = folder_ / "sub";
  WriteFile(folder_ / "sub/inner", "inner text");
  EXPECT_EQ(Run(EncryptFileCommand, "inner", "inner~nrv").result, FileCommandResult::Encrypted);
  EXPECT_EQ(Run(EncryptFileCommand, folder_ / "plain", "../abs~nrv").result,
            FileCommandResult::Encrypted);
  EXPECT_TRUE(FileExists(folder_ / "sub/inner~nrv"));
  EXPECT_TRUE(ReadFile(folder_ / "abs~nrv") == ReadFile(folder_ / "sealed"));
  EXPECT_EQ(std::filesystem::current_path(), cwd);
}

TEST_P(FileChecks, CancelLeavesNothingBehind) {
  WriteFile(folder_ / "out", "precious");
  for (const auto& d : kDirections) {
    SCOPED_TRACE(d.name);
    const auto before = folder_.Entries();
    int calls = 0;
    options_.progress = [&calls](std::uint64_t, std::uint64_t) { return ++calls < 2; };
    EXPECT_THROW_MESSAGE(Run(d.run, InputFor(d), "out"), OperationCancelled, "Operation cancelled");
    EXPECT_THROW_MESSAGE(Run(d.run, InputFor(d), "new"), OperationCancelled, "Operation cancelled");
    EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
    EXPECT_EQ(folder_.Entries(), before);
    EXPECT_TRUE(IsWiped(Cipher()));
  }
}

TEST_P(FileChecks, ProgressEndsAtTheInputSize) {
  std::uint64_t lastDone = 0, lastTotal = 0;
  options_.progress = [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_GE(done, lastDone);
    lastDone = done;
    lastTotal = total;
    return true;
  };
  Run(EncryptFileCommand, "plain", "out");
  EXPECT_EQ(lastDone, 20000u);
  EXPECT_EQ(lastTotal, 20000u);
  lastDone = 0;
  Run(DecryptFileCommand, "sealed", "back");
  EXPECT_EQ(lastDone, 20032u);
  EXPECT_EQ(lastTotal, 20032u);
}

// Runs the command in a child whose file size is limited, so the test process is not.
std::string MessageUnderFileSizeLimit(const std::function<void()>& command, rlim_t limit) {
  return InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limits{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &limits);
    return MessageOf(command);
  });
}

TEST_P(FileChecks, FullDiskGivesDiskFullAndLeavesNothing) {
  WriteFile(folder_ / "out", "precious");
  const auto before = folder_.Entries();
  // Mid-chunk the write stops short; on a chunk boundary the next write fails outright. The
  // second tuning writes from a thread of its own, in chunks of twelve 1 KiB ranges.
  const ParallelTuning tunings[] = {{}, {.from = 0, .threads = 3, .rangeBytes = 1024}};
  // 19000 falls inside the last write of either direction: a short write taken for a whole
  // one is then followed by no other write that could notice.
  for (rlim_t limit : {rlim_t{10000}, rlim_t{19000}, rlim_t{32 + 8192}, rlim_t{0}}) {
    for (const auto& d : kDirections) {
      for (const auto& tuning : tunings) {
        options_.parallel = tuning;
        SCOPED_TRACE(std::string(d.name) + " limit " + std::to_string(limit) + " from " +
                     std::to_string(tuning.from));
        for (const std::string out : {"out", "new"}) {
          const std::string in = InputFor(d);
          const auto message = MessageUnderFileSizeLimit([&] { Run(d.run, in, out); }, limit);
          EXPECT_EQ(message, "Disk full");
        }
        EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
        EXPECT_EQ(folder_.Entries(), before);
      }
    }
  }
}

TEST_P(FileChecks, ReplacedFileKeepsItsPermissionsNewFileGetsTheUmasks) {
  WriteFile(folder_ / "out", "old");
  ASSERT_EQ(::chmod((folder_ / "out").c_str(), 0604), 0);
  ASSERT_EQ(Run(EncryptFileCommand, "plain", "out").result, FileCommandResult::Encrypted);
  struct stat status {};
  ASSERT_EQ(::stat((folder_ / "out").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);

  const mode_t previous = ::umask(027);
  const auto outcome = Run(EncryptFileCommand, "plain", "fresh");
  ::umask(previous);
  ASSERT_EQ(outcome.result, FileCommandResult::Encrypted);
  ASSERT_EQ(::stat((folder_ / "fresh").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

TEST_P(FileChecks, ResultTakesTheInputsModeAndBelongsToItsMaker) {
  // Only a replaced file this user owned lends its bits; a file someone else planted must
  // not hand them the result, so it is replaced by a file of this user.
  const SecondUser other;
  enum Old { None, Own, Foreign };
  struct Row {
    mode_t inMode, mask;
    Old old;
    mode_t oldMode, expected;
  } rows[] = {
      {0600, 022, None, 0, 0600},       {0644, 022, None, 0, 0644},
      {0666, 027, None, 0, 0640},       {0600, 022, Own, 0604, 0604},
      {0600, 022, Foreign, 0666, 0600}, {0640, 077, Foreign, 0644, 0600},
  };
  for (const auto& d : kDirections) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(d.name) + " in " + std::to_string(row.inMode) + " old " +
                   std::to_string(row.old));
      if (row.old == Foreign && !other.Uid()) {
        std::printf("%s\n", other.SkipReason().c_str());
        continue;
      }
      ::unlink((folder_ / "out").c_str());
      if (row.old != None) {
        WriteFile(folder_ / "out", "old");
        ASSERT_EQ(::chmod((folder_ / "out").c_str(), row.oldMode), 0);
        if (row.old == Foreign) {
          ASSERT_EQ(::chown((folder_ / "out").c_str(), *other.Uid(), other.Gid()), 0);
        }
      }
      ASSERT_EQ(::chmod((folder_ / InputFor(d)).c_str(), row.inMode), 0);
      const mode_t previous = ::umask(row.mask);
      const auto outcome = Run(d.run, InputFor(d), "out");
      ::umask(previous);
      ASSERT_NE(outcome.result, FileCommandResult::CannotOpenOut);
      const struct stat status = StatusOf(folder_ / "out");
      EXPECT_EQ(status.st_mode & 07777, row.expected);
      EXPECT_EQ(status.st_uid, ::geteuid());
    }
  }
}

TEST_P(FileChecks, LinkTheKernelWouldNotFollowIsNotWrittenThrough) {
  // Another user's link in a sticky folder open to all, pointing at a file only root may
  // read: with protected_symlinks the kernel refuses to follow it, and so must the command.
  const SecondUser other;
  if (!other.Uid()) GTEST_SKIP() << other.SkipReason();
  const KernelSetting guard("/proc/sys/fs/protected_symlinks", "1");
  if (!guard.Active()) GTEST_SKIP() << "skipped: fs.protected_symlinks cannot be set to 1";
  const std::string sticky = folder_ / "sticky";
  ASSERT_EQ(::mkdir(sticky.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
  WriteFile(folder_ / "root-only", "root's");
  ASSERT_EQ(::chmod((folder_ / "root-only").c_str(), 0600), 0);
  const std::string evil = sticky + "/evil";
  ASSERT_EQ(::symlink((folder_ / "root-only").c_str(), evil.c_str()), 0);
  ASSERT_EQ(::lchown(evil.c_str(), *other.Uid(), other.Gid()), 0);
  for (const auto& d : kDirections) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(Run(d.run, InputFor(d), "sticky/evil").result, FileCommandResult::CannotOpenOut);
    EXPECT_EQ(ReadFile(folder_ / "root-only"), "root's");
    EXPECT_TRUE(S_ISLNK(StatusOf(evil).st_mode));
    EXPECT_EQ(std::filesystem::directory_iterator(sticky)->path(), evil);
  }
  // The same link made by this user is followed, as the kernel follows it.
  ASSERT_EQ(::lchown(evil.c_str(), ::geteuid(), ::getegid()), 0);
  EXPECT_EQ(Run(EncryptFileCommand, "plain", "sticky/evil").result, FileCommandResult::Encrypted);
  EXPECT_TRUE(ReadFile(folder_ / "root-only") == ReadFile(folder_ / "sealed"));
}

TEST_P(FileChecks, SymbolicLinkAsOutputStaysALinkToTheNewContent) {
  WriteFile(folder_ / "sub/target", "old");
  ASSERT_EQ(::symlink("sub/target", (folder_ / "out-link").c_str()), 0);
  ASSERT_EQ(Run(EncryptFileCommand, "plain", "out-link").result, FileCommandResult::Encrypted);
  struct stat status {};
  ASSERT_EQ(::lstat((folder_ / "out-link").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_TRUE(ReadFile(folder_ / "sub/target") == ReadFile(folder_ / "sealed"));
}

TEST_P(FileChecks, OutputThatIsNoRegularFileIsWrittenDirectly) {
  EXPECT_EQ(Run(EncryptFileCommand, "plain", "/dev/null").result, FileCommandResult::Encrypted);
  EXPECT_EQ(Run(DecryptFileCommand, "sealed", "/dev/null").result, FileCommandResult::Decrypted);
}

TEST_P(FileChecks, OutputTheUserMayNotWriteIsRefused) {
  WriteFile(folder_ / "locked", "old");
  ASSERT_EQ(::chmod((folder_ / "locked").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((folder_ / "sub").c_str(), 0555), 0);
  ASSERT_EQ(::chmod((folder_ / "plain").c_str(), 0), 0);
  // Permission bits do not bind root: as root the checks run in a child that is nobody.
  const std::string results = InChild(
      [&] {
        std::string r;
        for (const auto& [in, out] : {std::pair{"sealed", "locked"}, std::pair{"sealed", "sub/new"},
                                      std::pair{"plain", "new"}}) {
          r.append(FileCommandMessage(Run(EncryptFileCommand, in, out).result)).append(";");
        }
        return r;
      },
      true, folder_.Path());
  EXPECT_EQ(
      results,
      "Unable to open then out file;Unable to open then out file;Unable to open the in file;");
  EXPECT_EQ(ReadFile(folder_ / "locked"), "old");
}

NORVANE_FOR_EVERY_CIPHER(FileChecks);

}  // namespace
}  // namespace norvane::test
