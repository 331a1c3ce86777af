// norvane-cli killed outright (SIGKILL, nothing to catch) at random moments of an encryption
// or a rekey: the out name holds either its old content or the complete new container, never
// a part, and nothing else is left in the folder but, after SIGKILL, the one file Linux
// cannot avoid: the complete result under its private temporary name, caught between its
// link and its rename over the old file.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

// Large enough that a kill lands in the middle of writing more often than not.
constexpr std::size_t kFileBytes = std::size_t{16} << 20;
constexpr int kKills = 10;

// Puts the test's folder on a memory file system where there is one, so the many flushes to
// disk cost nothing; the rename and the flushes are still the ones a disk gets.
class TemporaryFilesIn {
 public:
  explicit TemporaryFilesIn(const char* base) {
    const char* previous = std::getenv("TMPDIR");
    if (previous != nullptr) previous_ = previous;
    std::error_code error;
    if (std::filesystem::is_directory(base, error)) ::setenv("TMPDIR", base, 1);
  }
  ~TemporaryFilesIn() {
    if (previous_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", previous_.c_str(), 1);
    }
  }

 private:
  std::string previous_;
};

// What a kill may leave beside the out name: a hidden ".OUT.norvane-XXXXXXXXXXXX.tmp" of this
// user's, readable by nobody else, holding the complete result. Returns its name, or "" when
// the folder holds exactly what it held before.
std::string CrashResidue(const TempFolder& folder, const std::set<std::string>& before,
                         const std::string& outName) {
  std::set<std::string> now = folder.Entries();
  for (const auto& name : before) now.erase(name);
  if (now.size() != 1) return now.empty() ? "" : "several new entries";
  const std::string& name = *now.begin();
  const std::string prefix = "." + outName + ".norvane-";
  if (!name.starts_with(prefix) || !name.ends_with(".tmp") ||
      name.size() != prefix.size() + 12 + 4) {
    return "unexpected entry " + name;
  }
  return name;
}

// Runs the tool once whole, to learn its duration and result, then kKills times more with a
// signal (signalOf(round)) sent at a random moment of that duration. Before each run the file
// at path holds old again; check sees each run's result, signal and what path then holds.
// Nothing but path may change in the folder.
void SignalAtRandomMoments(
    const TempFolder& folder, const CliRun& run, const std::string& path, const std::string& old,
    const std::function<int(int)>& signalOf,
    const std::function<void(const std::string& complete)>& checkWhole,
    const std::function<void(const CliResult& result, int signal, const std::string& now,
                             const std::string& complete)>& check) {
  const auto start = std::chrono::steady_clock::now();
  const CliResult whole = RunCli(run);
  const auto duration = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string complete = ReadFile(path);
  checkWhole(complete);
  WriteFile(path, old);
  const auto entries = folder.Entries();

  std::mt19937 random(std::random_device{}());
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  std::uniform_int_distribution<long long> moment(0, span + span / 10);
  int interrupted = 0;
  for (int round = 0; round < kKills; ++round) {
    const int signal = signalOf(round);
    const std::string prefix = folder.Path() + ".run";
    const pid_t child = StartCli(run, prefix);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, signal);
    const CliResult result = FinishCli(child, prefix);
    interrupted += result.status != 0;
    SCOPED_TRACE("round " + std::to_string(round) + ", signal " + std::to_string(signal) +
                 ", status " + std::to_string(result.status) + " " + result.err);
    check(result, signal, ReadFile(path), complete);
    const std::string residue =
        CrashResidue(folder, entries, std::filesystem::path(path).filename().string());
    if (!residue.empty()) {
      // Only a process that could not clean up leaves it, and then only as the rule says.
      EXPECT_EQ(signal, SIGKILL) << residue;
      const std::string left = folder / residue;
      struct stat status {};
      ASSERT_EQ(::lstat(left.c_str(), &status), 0) << residue;
      EXPECT_TRUE(S_ISREG(status.st_mode));
      EXPECT_EQ(status.st_mode & 07777, 0600u);
      EXPECT_EQ(status.st_uid, ::geteuid());
      EXPECT_TRUE(ReadFile(left) == complete) << "residue holds a part";
      ::unlink(left.c_str());  // the test tidies up; the tool never does
    }
    // Start the next round from the old content, so each kill can show the difference.
    WriteFile(path, old);
  }
  std::cout << "[ killed ] " << interrupted << " of " << kKills << " runs before they ended\n";
}

TEST(KilledTool, OutNameHoldsTheOldOrTheWholeNewFile) {
  const TemporaryFilesIn inMemory("/dev/shm");
  TempFolder folder;
  WritePassphraseFile(folder / "pw", "pass\n");
  WriteFile(folder / "big", RandomBytes(kFileBytes, 8));
  const CliRun encrypt{{"encrypt-file", "-qf", "--passphrase-file", "pw", "-o", "big~nrv", "big"},
                       folder.Path(),
                       "",
                       std::nullopt};
  const std::string old = "old content";
  SignalAtRandomMoments(
      folder, encrypt, folder / "big~nrv", old, [](int) { return SIGKILL; },
      [](const std::string& complete) { ASSERT_EQ(complete.size(), kFileBytes + 32); },
      [&](const CliResult&, int, const std::string& now, const std::string& complete) {
        EXPECT_TRUE(now == old || now == complete) << "out name holds " << now.size() << " bytes";
      });
}

// A container rekeyed in place, killed or interrupted at random moments: the file is the old
// container or the whole new one, and an interrupted run (Ctrl-C) always leaves the old one.
TEST(KilledTool, RekeyLeavesTheOldOrTheWholeNewContainer) {
  const TemporaryFilesIn inMemory("/dev/shm");
  TempFolder folder;
  WritePassphraseFile(folder / "pw", "pass\n");
  WritePassphraseFile(folder / "new-pw", "new pass\n");
  WriteFile(folder / "big", RandomBytes(kFileBytes, 9));
  ASSERT_EQ(RunCli({{"encrypt-file", "-q", "-c", "blowfish", "--passphrase-file", "pw", "big"},
                    folder.Path(),
                    "",
                    std::nullopt})
                .status,
            0);
  ::unlink((folder / "big").c_str());
  const std::string old = ReadFile(folder / "big~nrv");
  const CliRun rekey{{"rekey", "-q", "--passphrase-file", "pw", "--new-passphrase-file", "new-pw",
                      "--new-cipher", "rijndael", "big~nrv"},
                     folder.Path(),
                     "",
                     std::nullopt};
  SignalAtRandomMoments(
      folder, rekey, folder / "big~nrv", old,
      [](int round) { return round % 2 == 0 ? SIGKILL : SIGINT; },
      [&](const std::string& complete) {
        ASSERT_EQ(complete.size(), old.size());
        ASSERT_FALSE(complete == old);
      },
      [&](const CliResult& result, int signal, const std::string& now,
          const std::string& complete) {
        if (result.status == 0) {
          EXPECT_TRUE(now == complete) << "holds " << now.size() << " bytes";
          return;
        }
        EXPECT_EQ(result.status, 128 + signal);
        // A tool that takes the interrupt and says so has kept the old container. One that the
        // signal itself ended came too late for that, or too early for its handler: SIGKILL
        // always, and SIGINT before the work or after it (the file then whole either way).
        const bool toldInterrupted = !result.endedBySignal;
        EXPECT_TRUE(now == old || (!toldInterrupted && now == complete))
            << "holds " << now.size() << " bytes";
      });
}

}  // namespace
}  // namespace norvane::test
