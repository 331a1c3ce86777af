// norvane-cli run by root on a machine it shares with another user: FIFOs planted at an OUT in
// a sticky folder, a folder walk raced by links and FIFOs, interrupts while a wait is under
// way, and plaintext from a stream.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/cli_runner.h"
#include "tests/support/second_user.h"
#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSecret = "root's diary: the plaintext nobody else may read";

struct stat LinkStatus(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) status.st_mode = 0;
  return status;
}

CliResult Cli(const TempFolder& folder, std::vector<std::string> args,
              const std::string& stdinText = "") {
  return RunCli({std::move(args), folder.Path(), stdinText, std::nullopt});
}

// A container of kSecret at folder/name, 0600, made with the passphrase in folder/pw.
void SealSecret(const TempFolder& folder, const std::string& name) {
  WritePassphraseFile(folder / "pw", "root pass\n");
  WriteFile(folder / "secret.plain", kSecret);
  ASSERT_EQ(
      Cli(folder, {"encrypt-file", "-qf", "--passphrase-file", "pw", "-o", name, "secret.plain"})
          .status,
      0);
  ::unlink((folder / "secret.plain").c_str());
  ASSERT_EQ(::chmod((folder / name).c_str(), 0600), 0);
}

// A FIFO at path owned by user, held open for reading without waiting, so that whatever the
// tool writes into it can be read back.
class PlantedFifo {
 public:
  PlantedFifo(const std::string& path, std::optional<uid_t> user, gid_t group) : path_(path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0) << path;
    if (user) {
      EXPECT_EQ(::chown(path.c_str(), *user, group), 0);
    }
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader_, 0);
  }
  ~PlantedFifo() {
    if (reader_ >= 0) ::close(reader_);
  }
  PlantedFifo(const PlantedFifo&) = delete;
  PlantedFifo& operator=(const PlantedFifo&) = delete;

  std::string Received() const {
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(reader_, buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, got);
    return bytes;
  }

 private:
  std::string path_;
  int reader_ = -1;
};

// A sticky folder anyone may write to, as /tmp is.
std::string MakeStickyFolder(const TempFolder& folder) {
  const std::string sticky = folder / "shared";
  EXPECT_EQ(::mkdir(sticky.c_str(), 0700), 0);
  EXPECT_EQ(::chmod(sticky.c_str(), 01777), 0);
  return "shared";
}

TEST(SharedMachine, FifoPlantedAtAnOutInAStickyFolderGetsNoPlaintext) {
  const SecondUser other;
  if (!other.Uid()) GTEST_SKIP() << other.SkipReason();
  TempFolder folder;
  const std::string shared = MakeStickyFolder(folder);
  SealSecret(folder, shared + "/diary~nrv");
  const std::string diary = shared + "/diary";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* says;  // in standard error
    bool replacedByPrivateFile;
  } cases[] = {
      // A default OUT never leads into a FIFO: it is in the way like any file.
      {"default OUT",
       {"decrypt-file", "--passphrase-file", "pw", diary + "~nrv"},
       2,
       "'shared/diary' exists; use --force to replace it",
       false},
      {"default OUT with --force",
       {"decrypt-file", "-f", "--passphrase-file", "pw", diary + "~nrv"},
       0,
       "",
       true},
      // Named, it is another user's FIFO in a shared sticky folder: refused whatever the
      // kernel's protected_fifos says.
      {"named OUT",
       {"decrypt-file", "--passphrase-file", "pw", "-o", diary, diary + "~nrv"},
       1,
       "shared/diary: Permission denied",
       false},
      {"named OUT with --force",
       {"decrypt-file", "-f", "--passphrase-file", "pw", "-o", diary, diary + "~nrv"},
       1,
       "shared/diary: Permission denied",
       false},
  };
  const KernelSetting lenient("/proc/sys/fs/protected_fifos", "0");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink((folder / diary).c_str());
    const PlantedFifo fifo(folder / diary, other.Uid(), other.Gid());
    const CliResult r = Cli(folder, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(fifo.Received(), "");
    const struct stat now = LinkStatus(folder / diary);
    if (c.replacedByPrivateFile) {
      EXPECT_TRUE(S_ISREG(now.st_mode));
      EXPECT_EQ(now.st_uid, ::geteuid());
      EXPECT_EQ(now.st_mode & 07777, 0600u);
      EXPECT_EQ(ReadFile(folder / diary), kSecret);
    } else {
      EXPECT_TRUE(S_ISFIFO(now.st_mode));
    }
  }
}

TEST(SharedMachine, FifoPlantedAtTheDefaultOutWhileThePromptWaitsIsRefused) {
  const SecondUser other;
  if (!other.Uid()) GTEST_SKIP() << other.SkipReason();
  TempFolder folder;
  const std::string shared = MakeStickyFolder(folder);
  SealSecret(folder, shared + "/diary~nrv");
  ASSERT_EQ(::mkfifo((folder / "pw-fifo").c_str(), 0600), 0);
  const std::string prefix = folder.Path() + ".run";
  const pid_t child =
      StartCli({{"decrypt-file", "--passphrase-file", "pw-fifo", shared + "/diary~nrv"},
                folder.Path(),
                "",
                std::nullopt},
               prefix);
  const int pw = ::open((folder / "pw-fifo").c_str(), O_WRONLY | O_CLOEXEC);  // its checks done
  const PlantedFifo fifo(folder / (shared + "/diary"), other.Uid(), other.Gid());
  [[maybe_unused]] const auto put = ::write(pw, "root pass\n", 10);
  ::close(pw);
  const CliResult r = FinishCli(child, prefix, 20s);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("exists; use --force to replace it"), std::string::npos) << r.err;
  EXPECT_EQ(fifo.Received(), "");
}

TEST(SharedMachine, OutsTheCallerChoseKeepWorking) {
  TempFolder folder;
  const std::string shared = MakeStickyFolder(folder);
  SealSecret(folder, "diary~nrv");
  const CliResult toNull =
      Cli(folder, {"decrypt-file", "--passphrase-file", "pw", "-o", "/dev/null", "diary~nrv"});
  EXPECT_EQ(toNull.status, 0) << toNull.err;
  const CliResult toStdout =
      Cli(folder, {"decrypt-file", "--passphrase-file", "pw", "-o", "-", "diary~nrv"});
  EXPECT_EQ(toStdout.status, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, kSecret);
  // The caller's own FIFO, in the shared folder too.
  const PlantedFifo mine(folder / (shared + "/mine"), std::nullopt, 0);
  const CliResult toFifo =
      Cli(folder, {"decrypt-file", "--passphrase-file", "pw", "-o", shared + "/mine", "diary~nrv"});
  EXPECT_EQ(toFifo.status, 0) << toFifo.err;
  EXPECT_EQ(mine.Received(), kSecret);
}

// Calls flip over and over on its own thread until stopped; run is called meanwhile as
// often as the time allows, with the round number.
void WhileFlipping(const std::function<void()>& flip, const std::function<void(int)>& run,
                   std::chrono::milliseconds budget) {
  // Stopped and joined however run ends.
  const std::jthread flipper([&](std::stop_token stop) {
    while (!stop.stop_requested()) flip();
  });
  const auto end = std::chrono::steady_clock::now() + budget;
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) run(round);
}

// Whether any regular file below root holds the secret.
std::string SecretFoundBelow(const std::string& root) {
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    try {
      if (ReadFile(it->path().string()).find(kSecret) != std::string::npos) {
        return it->path().string();
      }
    } catch (const std::exception&) {
      // Moved away by the flipper meanwhile.
    }
  }
  return "";
}

// Root decrypts another user's folder with -r while that user flips a container in it to a
// link to root's own container, and a subfolder to a link into root's folder: root's
// plaintext must never land in the other user's folder, nor anything in root's.
TEST(SharedMachine, WalkRacedByLinksLeaksNothing) {
  const SecondUser other;
  if (!other.Uid()) GTEST_SKIP() << other.SkipReason();
  TempFolder folder;
  ASSERT_EQ(::mkdir((folder / "root").c_str(), 0700), 0);
  SealSecret(folder, "root/secret~nrv");
  ASSERT_EQ(::mkdir((folder / "theirs").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((folder / "theirs/sub").c_str(), 0755), 0);
  WriteFile(folder / "their.plain", "their own file");
  ASSERT_EQ(Cli(folder, {"encrypt-file", "-qf", "--passphrase-file", "pw", "-o", "their~nrv",
                         "their.plain"})
                .status,
            0);
  const std::string sub = folder / "theirs/sub";
  const std::string file = sub + "/x~nrv";
  WriteFile(file, ReadFile(folder / "their~nrv"));
  ASSERT_EQ(::chown((folder / "theirs").c_str(), *other.Uid(), other.Gid()), 0);
  const std::string rootSecret = folder / "root/secret~nrv";
  const std::string stash = folder / "theirs/.stash";
  ASSERT_EQ(::mkdir(stash.c_str(), 0755), 0);
  int flips = 0;
  const auto flip = [&] {
    // The container becomes a link to root's, then the whole subfolder a link into root's
    // folder, then both go back.
    ::rename(file.c_str(), (stash + "/x~nrv").c_str());
    [[maybe_unused]] int made = ::symlink(rootSecret.c_str(), file.c_str());
    std::this_thread::yield();
    ::unlink(file.c_str());
    ::rename((stash + "/x~nrv").c_str(), file.c_str());
    ::rename(sub.c_str(), (stash + "/sub").c_str());
    made = ::symlink((folder / "root").c_str(), sub.c_str());
    std::this_thread::yield();
    ::unlink(sub.c_str());
    ::rename((stash + "/sub").c_str(), sub.c_str());
    ++flips;
  };
  int leaks = 0;
  WhileFlipping(
      flip,
      [&](int) {
        const CliResult r =
            Cli(folder, {"decrypt-file", "-rfq", "--passphrase-file", "pw", "theirs"});
        EXPECT_LT(r.status, 128) << r.err;
        const std::string found = SecretFoundBelow(folder / "theirs");
        if (!found.empty()) {
          ++leaks;
          ::unlink(found.c_str());
        }
      },
      3000ms);
  EXPECT_EQ(leaks, 0) << "root's plaintext landed in the other user's folder";
  EXPECT_GT(flips, 100);
  std::set<std::string> now;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "root")) {
    now.insert(entry.path().filename().string());
  }
  EXPECT_EQ(now, std::set<std::string>{"secret~nrv"}) << "something was written into root's";
}

// A file of the walked folder flipped to a FIFO, or to a link to /dev/zero: verify -r never
// hangs, and encrypt-file -r never reads an endless device.
TEST(SharedMachine, WalkRacedByFifosAndDevicesNeverHangs) {
  TempFolder folder;
  WritePassphraseFile(folder / "pw", "pass\n");
  ASSERT_EQ(::mkdir((folder / "tree").c_str(), 0755), 0);
  WriteFile(folder / "tree/a", "a");
  ASSERT_EQ(Cli(folder, {"encrypt-file", "-q", "--passphrase-file", "pw", "tree/a"}).status, 0);
  const std::string sealed = folder / "tree/a~nrv";
  const std::string plain = folder / "tree/a";
  const std::string sealedBytes = ReadFile(sealed);
  const std::string spare = folder / "spare";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::function<void()> flip;
  } cases[] = {
      {"verify, a FIFO",
       {"verify", "-r", "--passphrase-file", "pw", "tree"},
       [&] {
         ::mkfifo(spare.c_str(), 0600);
         ::rename(spare.c_str(), sealed.c_str());
         std::this_thread::yield();
         WriteFile(spare, sealedBytes);
         ::rename(spare.c_str(), sealed.c_str());
       }},
      {"encrypt, a link to /dev/zero",
       {"encrypt-file", "-rfq", "--passphrase-file", "pw", "tree"},
       [&] {
         [[maybe_unused]] const int made = ::symlink("/dev/zero", spare.c_str());
         ::rename(spare.c_str(), plain.c_str());
         std::this_thread::yield();
         WriteFile(spare, "a");
         ::rename(spare.c_str(), plain.c_str());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WhileFlipping(
        c.flip,
        [&](int round) {
          const std::string prefix = folder.Path() + ".run";
          const pid_t child = StartCli({c.args, folder.Path(), "", std::nullopt}, prefix);
          const CliResult r = FinishCli(child, prefix, 10s);
          ASSERT_FALSE(r.endedBySignal) << "round " << round << " hung: " << r.err;
          EXPECT_LT(LinkStatus(folder / "tree/a~nrv").st_size, 1 << 20);
        },
        1500ms);
    ::unlink(spare.c_str());
    WriteFile(plain, "a");
    WriteFile(sealed, sealedBytes);
  }
}

// Root rekeys another user's folder with -r while that user flips a container in it to a link
// to root's own container, which opens with the same passphrase: root's file must stay as it
// was, and nothing may appear beside it.
TEST(SharedMachine, RekeyOfAWalkRacedByLinksLeavesRootsFileAlone) {
  const SecondUser other;
  if (!other.Uid()) GTEST_SKIP() << other.SkipReason();
  TempFolder folder;
  ASSERT_EQ(::mkdir((folder / "root").c_str(), 0700), 0);
  SealSecret(folder, "root/secret~nrv");
  const std::string rootSecret = folder / "root/secret~nrv";
  const std::string rootBytes = ReadFile(rootSecret);
  ASSERT_EQ(::mkdir((folder / "theirs").c_str(), 0755), 0);
  WriteFile(folder / "their.plain", "their own file");
  ASSERT_EQ(Cli(folder, {"encrypt-file", "-qf", "--passphrase-file", "pw", "-o", "theirs/x~nrv",
                         "their.plain"})
                .status,
            0);
  const std::string file = folder / "theirs/x~nrv";
  const std::string stash = folder / "theirs/.stash";
  ASSERT_EQ(::mkdir(stash.c_str(), 0755), 0);
  ASSERT_EQ(::chown((folder / "theirs").c_str(), *other.Uid(), other.Gid()), 0);
  int flips = 0;
  const auto flip = [&] {
    // The link stays for a while, as an attacker's would, so that a run which follows it can
    // get as far as replacing what it leads to; the file comes back for the next walk to see.
    ::rename(file.c_str(), (stash + "/x~nrv").c_str());
    [[maybe_unused]] const int made = ::symlink(rootSecret.c_str(), file.c_str());
    std::this_thread::sleep_for(std::chrono::microseconds(300 * (flips % 7)));
    ::unlink(file.c_str());
    ::rename((stash + "/x~nrv").c_str(), file.c_str());
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (flips % 5)));
    ++flips;
  };
  int succeeded = 0, changed = 0;
  WhileFlipping(
      flip,
      [&](int round) {
        // The cipher alone changes, back and forth, so the passphrase opens the file each round.
        const CliResult r =
            Cli(folder, {"rekey", "-rq", "-c", "auto", "--passphrase-file", "pw", "--new-cipher",
                         round % 2 == 0 ? "idea" : "blowfish", "theirs"});
        EXPECT_LT(r.status, 128) << r.err;
        if (r.status == 0) ++succeeded;
        if (ReadFile(rootSecret) != rootBytes) {
          ++changed;
          WriteFile(rootSecret, rootBytes);
        }
      },
      3000ms);
  EXPECT_EQ(changed, 0) << "root's container was rekeyed through the other user's link";
  EXPECT_GT(flips, 100);
  EXPECT_GT(succeeded, 0) << "no round rekeyed the other user's file";
  EXPECT_TRUE(S_ISREG(LinkStatus(rootSecret).st_mode));
  std::set<std::string> now;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "root")) {
    now.insert(entry.path().filename().string());
  }
  EXPECT_EQ(now, std::set<std::string>{"secret~nrv"}) << "something was written into root's";
}

// Returns once a thread of process pid waits for the other end of a FIFO, as the kernel tells
// (or, where it does not say, after a pause that is long enough on an idle machine).
void WaitUntilWaitingForAFifo(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      std::string wchan;
      try {
        wchan = ReadFile(task.path().string() + "/wchan");
      } catch (const std::exception&) {
        continue;  // the thread ended meanwhile
      }
      if (wchan == "wait_for_partner") return;
      if (wchan.empty() || wchan == "0") {
        std::this_thread::sleep_for(300ms);
        return;
      }
    }
    std::this_thread::sleep_for(2ms);
  }
}

// Every wait ends on SIGINT or SIGTERM with 128 + the signal: a worker waiting to open a FIFO
// among other files, a single FIFO IN, a FIFO OUT without a reader.
TEST(SharedMachine, InterruptsEndEveryWait) {
  TempFolder folder;
  WritePassphraseFile(folder / "pw", "pass\n");
  WriteFile(folder / "f1", "one");
  WriteFile(folder / "f2", "two");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder / "out-fifo").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"several INs",
       {"encrypt-file", "--threads", "3", "--passphrase-file", "pw", "f1", "f2", "fifo"}},
      {"one FIFO IN", {"encrypt-file", "--passphrase-file", "pw", "-o", "out", "fifo"}},
      {"a FIFO OUT", {"encrypt-file", "--passphrase-file", "pw", "-o", "out-fifo", "f1"}},
  };
  const auto before = folder.Entries();
  for (const auto& c : cases) {
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
      SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(signal));
      const std::string prefix = folder.Path() + ".run";
      const pid_t child = StartCli({c.args, folder.Path(), "", std::nullopt}, prefix);
      WaitUntilWaitingForAFifo(child);
      ::kill(child, signal);
      const CliResult r = FinishCli(child, prefix, 10s);
      EXPECT_EQ(r.status, status) << r.err;
      EXPECT_FALSE(r.endedBySignal);
      EXPECT_NE(r.err.find("Operation cancelled"), std::string::npos) << r.err;
      // Files done before the signal are kept whole; nothing else is left.
      std::set<std::string> now = folder.Entries();
      now.erase("f1~nrv");
      now.erase("f2~nrv");
      EXPECT_EQ(now, before);
      ::unlink((folder / "f1~nrv").c_str());
      ::unlink((folder / "f2~nrv").c_str());
    }
  }
}

// Plaintext that comes from a stream has no permission bits to keep: it is the caller's alone.
TEST(SharedMachine, PlaintextFromAStreamIsPrivate) {
  TempFolder folder;
  SealSecret(folder, "diary~nrv");
  const mode_t mask = ::umask(022);
  ::umask(mask);
  const std::string sealed = ReadFile(folder / "diary~nrv");
  const CliResult fromStdin =
      Cli(folder, {"decrypt-file", "--passphrase-file", "pw", "-o", "from-stdin", "-"}, sealed);
  EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
  EXPECT_EQ(LinkStatus(folder / "from-stdin").st_mode & 07777, 0600u & ~mask);
  EXPECT_EQ(ReadFile(folder / "from-stdin"), kSecret);

  // The writer already waits when the tool opens the FIFO, so it may write and leave before
  // the tool reads: the tool must still get its bytes, and not wait for another writer. The
  // moment is the scheduler's, so it is tried many times.
  ASSERT_EQ(::mkfifo((folder / "feed").c_str(), 0644), 0);
  const auto end = std::chrono::steady_clock::now() + 1500ms;
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ::unlink((folder / "from-fifo").c_str());
    std::thread feeder([&] { WriteFile(folder / "feed", sealed); });
    std::this_thread::sleep_for(2ms);
    const std::string prefix = folder.Path() + ".run";
    const pid_t child =
        StartCli({{"decrypt-file", "--passphrase-file", "pw", "-o", "from-fifo", "feed"},
                  folder.Path(),
                  "",
                  std::nullopt},
                 prefix);
    const CliResult fromFifo = FinishCli(child, prefix, 10s);
    // A feeder still waiting for a reader is let go.
    ::close(::open((folder / "feed").c_str(), O_RDONLY | O_NONBLOCK));
    feeder.join();
    ASSERT_EQ(fromFifo.status, 0) << fromFifo.err;
    ASSERT_EQ(ReadFile(folder / "from-fifo"), kSecret);
    EXPECT_EQ(LinkStatus(folder / "from-fifo").st_mode & 07777, 0600u & ~mask);
  }
}

}  // namespace
}  // namespace norvane::test
