// norvane-cli with age files: writing them, opening them from files and standard input, and
// migrating containers to them, checked against our reader and Debian's age client.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/age_client.h"
#include "tests/support/cli_runner.h"
#include "tests/support/pipe_wait.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

// UTF-8, with a character outside Windows-1252 and longer than a container's 32 characters:
// only an age file can take it.
const std::string kAgePassphrase = "Grüße aus Köln — eine Passphrase, länger als zweiunddreißig ✓";
const std::string kFrozenPassphrase = "frozen fixture";
// Low enough to keep each run quick; the age client honours what a file names.
const std::string kWorkFactor = "10";

const char* const kFrozenContainers[] = {"blowfish", "cast128", "gost",
                                         "idea",     "misty1",  "rijndael"};

class AgeCli : public testing::Test {
 protected:
  void SetUp() override {
    WritePassphraseFile(folder_ / "pw", kAgePassphrase + "\n");
    WritePassphraseFile(folder_ / "frozen-pw", kFrozenPassphrase + "\n");
    WritePassphraseFile(folder_ / "wrong-pw", "not it\n");
  }

  CliResult Tool(std::vector<std::string> args, std::string stdinText = {},
                 std::optional<std::string> fd3 = {}) {
    return RunCli({std::move(args), folder_.Path(), std::move(stdinText), std::move(fd3)});
  }

  // An age file of plaintext under name, made by the tool.
  void MakeAgeFile(const std::string& plaintext, const std::string& name, bool armor = false) {
    WriteFile(folder_ / "plain", plaintext);
    std::vector<std::string> args = {
        "encrypt-file", "--format", "age", "--work-factor", kWorkFactor, "--passphrase-file", "pw",
        "-f",           "-o",       name,  "plain"};
    if (armor) args.push_back("--armor");
    const CliResult r = Tool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    ::unlink((folder_ / "plain").c_str());
  }

  // The frozen containers, named as users keep them (NAME~nrv).
  void CopyFrozenContainers() {
    for (const char* name : kFrozenContainers) {
      WriteFile(folder_ / (std::string(name) + "~nrv"),
                ReadFile(TestDataPath(std::string("containers/") + name + ".nrv")));
    }
  }

  TempFolder folder_;
};

TEST_F(AgeCli, EncryptedFilesOpenFromFilesAndStandardInputBinaryAndArmored) {
  // Around the 64 KiB chunk edge, and several chunks.
  for (const std::size_t size : {0u, 65536u, 200001u}) {
    for (const bool armor : {false, true}) {
      SCOPED_TRACE(testing::Message() << size << " bytes" << (armor ? ", armored" : ""));
      const std::string plaintext = RandomBytes(size, static_cast<std::uint32_t>(size + armor));
      WriteFile(folder_ / "doc", plaintext);
      std::vector<std::string> args = {"encrypt-file", "--format",          "age", "--work-factor",
                                       kWorkFactor,    "--passphrase-file", "pw",  "doc"};
      if (armor) args.push_back("--armor");
      CliResult r = Tool(args);
      ASSERT_EQ(r.status, 0) << r.err;
      const std::string file = ReadFile(folder_ / "doc.age");
      EXPECT_TRUE(file.starts_with(armor ? "-----BEGIN AGE ENCRYPTED FILE-----\n"
                                         : "age-encryption.org/v1\n-> scrypt "));
      if (!armor) {
        EXPECT_NE(file.find(" 10\n"), std::string::npos);  // the work factor asked for
      }

      // decrypt-file tells it by its header: its default OUT is the name without .age.
      ::unlink((folder_ / "doc").c_str());
      r = Tool({"decrypt-file", "--passphrase-file", "pw", "-c", "idea", "doc.age"});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(ReadFile(folder_ / "doc") == plaintext);

      // From standard input, the passphrase on descriptor 3, to standard output.
      r = Tool({"decrypt-file", "--passphrase-fd", "3", "-"}, file, kAgePassphrase + "\n");
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(r.out == plaintext);
      // The passphrase first on standard input itself, the file after it.
      r = Tool({"decrypt-file", "--passphrase-fd", "0", "-", "-o", "back"},
               kAgePassphrase + "\n" + file);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(ReadFile(folder_ / "back") == plaintext);
      ::unlink((folder_ / "back").c_str());
      ::unlink((folder_ / "doc.age").c_str());
    }
  }
  // A container through standard input still opens after the bytes read to tell it apart.
  const std::string frozen = ReadFile(TestDataPath("containers/cast128.nrv"));
  const CliResult r = Tool({"decrypt-file", "-c", "cast128", "--passphrase-fd", "3", "-"}, frozen,
                           kFrozenPassphrase + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == ReadFile(TestDataPath("containers/plain.bin")));
}

TEST_F(AgeCli, EncryptingToStandardOutputOpensAgain) {
  const std::string plaintext = RandomBytes(70000, 4);
  CliResult r = Tool({"encrypt-file", "--format", "age", "--work-factor", kWorkFactor,
                      "--passphrase-fd", "3", "-"},
                     plaintext, kAgePassphrase + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  WriteFile(folder_ / "piped.age", r.out);
  r = Tool({"decrypt-file", "--passphrase-file", "pw", "-o", "-", "piped.age"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == plaintext);
}

TEST_F(AgeCli, APassphraseLineEndedByACrAloneLeavesEveryByteOfThePipedFile) {
  // The byte after the CR is read to see whether an LF follows, and the first bytes of what
  // comes next are looked at to tell the format: the file must still arrive whole.
  const std::string plain = ReadFile(TestDataPath("containers/plain.bin"));
  WriteFile(folder_ / "plain", plain);
  ASSERT_EQ(Tool({"encrypt-file", "--format", "age", "--work-factor", kWorkFactor,
                  "--passphrase-file", "frozen-pw", "plain", "-o", "plain.age"})
                .status,
            0);
  for (const char* name : {"containers/cast128.nrv", "plain.age"}) {
    SCOPED_TRACE(name);
    const std::string file =
        std::string(name) == "plain.age" ? ReadFile(folder_ / name) : ReadFile(TestDataPath(name));
    ASSERT_NE(file.front(), '\n');
    const CliResult r =
        Tool({"decrypt-file", "--passphrase-fd", "0", "-"}, kFrozenPassphrase + "\r" + file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == plain);
  }
}

// Every refusal leaves the folder as it was: nothing under OUT, no temporary file.
TEST_F(AgeCli, RefusedAgeFilesLeaveNothing) {
  MakeAgeFile(RandomBytes(5 * 65536 + 7, 5), "good.age");
  const std::string good = ReadFile(folder_ / "good.age");
  const std::size_t header = good.find("\n--- ") + 1 + 48;  // the MAC line, then 16 nonce bytes
  std::string flippedChunk = good;
  flippedChunk[header + 16 + 3 * (65536 + 16) + 5] ^= 0x01;  // in the fourth chunk
  std::string cut = good.substr(0, good.size() - 7 - 16);
  std::string heavy = good;
  const std::size_t factor = heavy.find(" 10\n");
  heavy.replace(factor, 4, " 30\n");
  // An armor whose begin line is damaged is still an age file, never tried as a container.
  MakeAgeFile("armored bytes", "armored.age", true);
  const std::string armored = ReadFile(folder_ / "armored.age");
  ::unlink((folder_ / "armored.age").c_str());
  const std::string armorBody = armored.substr(armored.find('\n'));
  const std::string wanted = ", not '-----BEGIN AGE ENCRYPTED FILE-----'";
  const struct {
    const char* name;
    std::string file;
    const char* passphraseFile;
    int status;
    const char* message;
  } cases[] = {
      {"wrong passphrase", good, "wrong-pw", 3, "Incorrect passphrase"},
      {"byte flipped in a chunk", flippedChunk, "pw", 1, "Damaged or altered age file"},
      {"last chunk cut off", cut, "pw", 1, "Damaged or altered age file"},
      {"work factor 30", heavy, "pw", 1, "scrypt work factor 30"},
      {"garbage before the armor", "garbage\n" + armored, "pw", 1,
       "in.age: Damaged age armor: text before the begin line"},
      {"lowercase begin line", "-----BEGIN age ENCRYPTED FILE-----" + armorBody, "pw", 1,
       "Damaged age armor: the begin line reads '-----BEGIN age ENCRYPTED FILE-----'"},
      {"begin line of another type", "-----BEGIN AGE ENCRYPTED MESSAGE-----" + armorBody, "pw", 1,
       "Damaged age armor: the begin line reads '-----BEGIN AGE ENCRYPTED MESSAGE-----'"},
      {"spaces inside the begin line", "  ----- BEGIN AGE ENCRYPTED FILE -----" + armorBody, "pw",
       1, wanted.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder_ / "in.age", c.file);
    const auto before = folder_.Entries();
    CliResult r = Tool({"decrypt-file", "--passphrase-file", c.passphraseFile, "in.age"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("in.age: "), std::string::npos) << r.err;
    EXPECT_EQ(folder_.Entries(), before);
    // The same from standard input into a named OUT.
    r = Tool({"decrypt-file", "--passphrase-fd", "3", "-o", "out", "-"}, c.file,
             ReadFile(folder_ / c.passphraseFile));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(folder_.Entries(), before);
  }
}

// The armor reader takes any white space before the begin line, however long; so does the
// check that tells an age file from a container.
TEST_F(AgeCli, ArmorAfterManyBlankLinesDecrypts) {
  MakeAgeFile("after blank lines", "armored.age", true);
  WriteFile(folder_ / "blank.age",
            std::string(400, '\n') + " \t\r\n" + ReadFile(folder_ / "armored.age"));
  CliResult r = Tool({"decrypt-file", "--passphrase-file", "pw", "-o", "out", "blank.age"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(folder_ / "out"), "after blank lines");
  r = Tool({"decrypt-file", "--passphrase-file", "pw", "-o", "-", "-"},
           ReadFile(folder_ / "blank.age"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "after blank lines");
}

// Ctrl-C reaches the tool while its input pipe has gone quiet, not only when more comes.
TEST_F(AgeCli, InterruptWhileThePipeIsQuietCancelsAndLeavesNothing) {
  const std::string fifo = folder_ / "feed";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int feed = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(feed, 0);
  const auto before = folder_.Entries();
  const std::string prefix = folder_.Path() + ".run";
  const pid_t child = StartCli({{"encrypt-file", "--format", "age", "--work-factor", kWorkFactor,
                                 "--passphrase-file", "pw", "-o", "out.age", "feed"},
                                folder_.Path(),
                                "",
                                std::nullopt},
                               prefix);
  const std::string piece(100000, 'x');
  ASSERT_EQ(::write(feed, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
  WaitUntilPipeIsRead(feed);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // waiting for more by now
  ::kill(child, SIGINT);
  // The pipe stays open and quiet: only the signal can end the run in time.
  const CliResult r = FinishCli(child, prefix, std::chrono::seconds(10));
  ::close(feed);
  EXPECT_EQ(r.status, 130);
  EXPECT_EQ(r.err, "norvane-cli: feed: Operation cancelled\n");
  EXPECT_EQ(folder_.Entries(), before);
}

TEST_F(AgeCli, MigratedFrozenContainersOpenInTheAgeClientAndHere) {
  CopyFrozenContainers();
  const std::string plain = ReadFile(TestDataPath("containers/plain.bin"));
  std::vector<std::string> args = {"migrate",       "--passphrase-file", "frozen-pw",
                                   "--work-factor", kWorkFactor,         "--verbose"};
  for (const char* name : kFrozenContainers) args.push_back(std::string(name) + "~nrv");
  const CliResult r = Tool(args);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : kFrozenContainers) {
    SCOPED_TRACE(name);
    EXPECT_NE(r.err.find(std::string(name) + "~nrv: File migrated"), std::string::npos) << r.err;
    // The container is left as it was.
    EXPECT_TRUE(ReadFile(folder_ / (std::string(name) + "~nrv")) ==
                ReadFile(TestDataPath(std::string("containers/") + name + ".nrv")));
    const std::string migrated = folder_ / (std::string(name) + ".age");
    const auto client =
        age::test::RunAgeClient({"-d", "-o", folder_ / "client-out", migrated}, kFrozenPassphrase);
    ASSERT_EQ(client.exitStatus, 0) << client.terminal;
    EXPECT_TRUE(ReadFile(folder_ / "client-out") == plain);
    ::unlink((folder_ / "client-out").c_str());
    const CliResult back = Tool(
        {"decrypt-file", "--passphrase-file", "frozen-pw", "-o", "-", std::string(name) + ".age"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_TRUE(back.out == plain);
  }
}

TEST_F(AgeCli, MigrateTakesANewPassphraseAndRefusesWrongOnes) {
  CopyFrozenContainers();
  const std::string plain = ReadFile(TestDataPath("containers/plain.bin"));
  // The old passphrase on descriptor 3, the new one after it on the same descriptor.
  CliResult r = Tool({"migrate", "-c", "auto", "--passphrase-fd", "3", "--new-passphrase-fd", "3",
                      "--work-factor", kWorkFactor, "-o", "moved.age", "misty1~nrv"},
                     "", kFrozenPassphrase + "\n" + kAgePassphrase + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto client = age::test::RunAgeClient(
      {"-d", "-o", folder_ / "client-out", folder_ / "moved.age"}, kAgePassphrase);
  ASSERT_EQ(client.exitStatus, 0) << client.terminal;
  EXPECT_TRUE(ReadFile(folder_ / "client-out") == plain);
  ::unlink((folder_ / "client-out").c_str());
  r = Tool({"decrypt-file", "--passphrase-file", "frozen-pw", "-o", "-", "moved.age"});
  EXPECT_EQ(r.status, 3);

  const auto before = folder_.Entries();
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
  } refusals[] = {
      {"wrong passphrase", {"--passphrase-file", "wrong-pw", "gost~nrv"}, 3},
      {"another cipher", {"-c", "rijndael", "--passphrase-file", "frozen-pw", "gost~nrv"}, 3},
      {"existing OUT", {"--passphrase-file", "frozen-pw", "-o", "moved.age", "gost~nrv"}, 2},
      {"shorter than a check block",
       {"--passphrase-file", "frozen-pw", "-o", "x.age", "wrong-pw"},
       1},
      {"no default OUT", {"--passphrase-file", "frozen-pw", "pw"}, 2},
      {"standard input", {"--passphrase-file", "frozen-pw", "-o", "x.age", "-"}, 2},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"migrate", "--work-factor", kWorkFactor};
    args.insert(args.end(), c.args.begin(), c.args.end());
    r = Tool(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(folder_.Entries(), before);
  }
}

// Killed outright (SIGKILL) or interrupted (SIGINT) at any moment of a migration of several
// files, the tool leaves either nothing or whole, checked age files, and the containers as
// they were.
TEST_F(AgeCli, MigrateStoppedMidwayLeavesNothingButWholeFiles) {
  const std::string plaintext = RandomBytes(std::size_t{12} << 20, 9);
  for (const char* name : {"one", "two"}) {
    WriteFile(folder_ / name, plaintext);
    const CliResult r =
        Tool({"encrypt-file", "-c", "blowfish", "--passphrase-file", "frozen-pw", name});
    ASSERT_EQ(r.status, 0) << r.err;
    ::unlink((folder_ / name).c_str());
  }
  const std::string container = ReadFile(folder_ / "one~nrv");
  const CliRun migrate{{"migrate", "-q", "-c", "blowfish", "--passphrase-file", "frozen-pw",
                        "--work-factor", kWorkFactor, "--threads", "2", "one~nrv", "two~nrv"},
                       folder_.Path(),
                       "",
                       std::nullopt};
  const auto start = std::chrono::steady_clock::now();
  const CliResult whole = RunCli(migrate);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
  ASSERT_EQ(whole.status, 0) << whole.err;
  ::unlink((folder_ / "one.age").c_str());
  ::unlink((folder_ / "two.age").c_str());
  const auto entries = folder_.Entries();

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long long> moment(0, span);
  for (int round = 0; round < 8; ++round) {
    const int signal = round % 2 == 0 ? SIGKILL : SIGINT;
    SCOPED_TRACE(testing::Message() << "round " << round << ", signal " << signal);
    const std::string prefix = folder_.Path() + ".run";
    const pid_t child = StartCli(migrate, prefix);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, signal);
    const CliResult r = FinishCli(child, prefix, std::chrono::seconds(60));
    EXPECT_TRUE(r.status == 0 || r.status == 128 + signal) << r.status << " " << r.err;
    for (const char* name : {"one.age", "two.age"}) {
      if (!FileExists(folder_ / name)) continue;
      // A file that got its name is whole: it opens to the container's plaintext.
      const CliResult back =
          Tool({"decrypt-file", "--passphrase-file", "frozen-pw", "-o", "-", name});
      EXPECT_EQ(back.status, 0) << name << ": " << back.err;
      EXPECT_TRUE(back.out == plaintext) << name;
      ::unlink((folder_ / name).c_str());
    }
    EXPECT_EQ(folder_.Entries(), entries);
    EXPECT_TRUE(ReadFile(folder_ / "one~nrv") == container);
  }
}

}  // namespace
}  // namespace norvane::test
