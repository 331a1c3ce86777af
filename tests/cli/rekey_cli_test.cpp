// norvane-cli's verify, rekey and decrypt-file -r on age files beside containers, and rekey in
// a script.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

using namespace std::chrono_literals;

class RekeyCli : public testing::Test {
 protected:
  void SetUp() override {
    WritePassphraseFile(folder_ / "pw", "frozen fixture\n");
    WritePassphraseFile(folder_ / "new-pw", "eine neue Passphrase\n");
    WriteFile(folder_ / "gost~nrv", ReadFile(TestDataPath("containers/gost.nrv")));
    WriteFile(folder_ / "plain", ReadFile(TestDataPath("containers/plain.bin")));
    const CliResult r = Tool({"encrypt-file", "--format", "age", "--work-factor", "10",
                              "--passphrase-file", "pw", "-o", "doc.age", "plain"});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // Without a controlling terminal, as a script runs it.
  CliResult Tool(std::vector<std::string> args, std::string stdinText = {}) {
    return RunCli({std::move(args), folder_.Path(), std::move(stdinText), std::nullopt});
  }

  TempFolder folder_;
};

TEST_F(RekeyCli, AgeFilesAreCheckedByTheirHeaderAndRekeyedBesideContainers) {
  CliResult r = Tool({"verify", "--passphrase-file", "pw", "doc.age", "gost~nrv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "doc.age: age (work factor 10)\ngost~nrv: Gost\n");

  r = Tool({"rekey", "--passphrase-file", "pw", "--new-passphrase-file", "new-pw", "--work-factor",
            "11", "doc.age", "gost~nrv"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tool({"verify", "--passphrase-file", "new-pw", "doc.age", "gost~nrv"});
  EXPECT_EQ(r.out, "doc.age: age (work factor 11)\ngost~nrv: Gost\n");
  r = Tool({"verify", "--passphrase-file", "pw", "doc.age", "gost~nrv"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "doc.age: Incorrect passphrase\ngost~nrv: Incorrect passphrase\n");
  r = Tool({"decrypt-file", "--passphrase-file", "new-pw", "-o", "-", "doc.age"});
  EXPECT_TRUE(r.out == ReadFile(folder_ / "plain"));

  // A script changes the cipher alone: without a terminal the new passphrase is the old one.
  r = Tool({"rekey", "--passphrase-file", "new-pw", "--new-cipher", "idea", "gost~nrv"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tool({"verify", "--passphrase-file", "new-pw", "gost~nrv"});
  EXPECT_EQ(r.out, "gost~nrv: IDEA\n");

  const std::string age = ReadFile(folder_ / "doc.age");
  const std::string container = ReadFile(folder_ / "gost~nrv");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case usage[] = {
      {{"rekey", "--passphrase-file", "new-pw", "--new-cipher", "gost", "gost~nrv", "doc.age"},
       "norvane-cli: doc.age is an age file: '--new-cipher' is for containers\n"},
      {{"rekey", "--passphrase-file", "new-pw", "--work-factor", "12", "gost~nrv"},
       "norvane-cli: '--work-factor' is for age files, and no FILE is one\n"},
      {{"rekey", "--passphrase-file", "new-pw", "doc.age"},
       "norvane-cli: nothing to change: the new passphrase and cipher are the old ones\n"},
  };
  for (const Case& c : usage) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    r = Tool(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_TRUE(ReadFile(folder_ / "doc.age") == age);
  EXPECT_TRUE(ReadFile(folder_ / "gost~nrv") == container);
}

// Below a folder, verify and rekey take containers and age files alike, and nothing else.
TEST_F(RekeyCli, FoldersGiveTheirContainersAndAgeFiles) {
  for (const char* sub : {"tree", "tree/sub"}) ASSERT_EQ(::mkdir((folder_ / sub).c_str(), 0755), 0);
  ASSERT_EQ(::rename((folder_ / "gost~nrv").c_str(), (folder_ / "tree/gost~nrv").c_str()), 0);
  ASSERT_EQ(::rename((folder_ / "doc.age").c_str(), (folder_ / "tree/sub/doc.age").c_str()), 0);
  WriteFile(folder_ / "tree/notes.txt", "not taken");
  const std::string lines = "tree/gost~nrv: Gost\ntree/sub/doc.age: age (work factor 10)\n";
  CliResult r = Tool({"verify", "-r", "--passphrase-file", "pw", "tree"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, lines);
  EXPECT_EQ(r.err, "norvane-cli: 2 files opened\n");
  r = Tool({"rekey", "-r", "--passphrase-file", "pw", "--new-passphrase-file", "new-pw", "tree"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "norvane-cli: 2 files rekeyed\n");
  r = Tool({"verify", "-r", "--passphrase-file", "new-pw", "tree"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, lines);
  EXPECT_EQ(ReadFile(folder_ / "tree/notes.txt"), "not taken");
}

// Standard input is told an age file by its header, as a named FILE is, and the passphrase
// may come first on the same descriptor.
TEST_F(RekeyCli, VerifyTellsAnAgeFileOnStandardInput) {
  ASSERT_EQ(Tool({"encrypt-file", "--format", "age", "--armor", "--work-factor", "11",
                  "--passphrase-file", "pw", "-o", "armored.age", "plain"})
                .status,
            0);
  const std::string age = ReadFile(folder_ / "doc.age");
  const std::string armored = ReadFile(folder_ / "armored.age");
  const std::string container = ReadFile(folder_ / "gost~nrv");
  const struct {
    std::vector<std::string> args;
    std::string in;
    int status;
    std::string out;
  } cases[] = {
      {{"verify", "--passphrase-file", "pw", "-"},
       age,
       0,
       "standard input: age (work factor 10)\n"},
      {{"verify", "--passphrase-file", "pw", "-"},
       "\n \n" + armored,
       0,
       "standard input: age (work factor 11)\n"},
      {{"verify", "--passphrase-fd", "0", "-"},
       "frozen fixture\n" + age,
       0,
       "standard input: age (work factor 10)\n"},
      {{"verify", "--passphrase-file", "new-pw", "-"},
       age,
       3,
       "standard input: Incorrect passphrase\n"},
      {{"verify", "--passphrase-file", "pw", "-"}, container, 0, "standard input: Gost\n"},
      {{"verify", "--passphrase-fd", "0", "-"},
       "frozen fixture\n" + container,
       0,
       "standard input: Gost\n"},
      {{"verify", "--passphrase-file", "new-pw", "-"},
       container,
       3,
       "standard input: Incorrect passphrase\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + c.out);
    const CliResult r = Tool(c.args, c.in);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  // A header that does not match its MAC is damaged, not a wrong passphrase.
  std::string damaged = age;
  const std::size_t mac = damaged.find("\n--- ") + 6;
  ASSERT_LT(mac, damaged.size());
  damaged[mac] = damaged[mac] == 'A' ? 'B' : 'A';
  const CliResult r = Tool({"verify", "--passphrase-file", "pw", "-"}, damaged);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("norvane-cli: standard input: Damaged")) << r.err;
}

// Below a folder, decrypt-file takes NAME~nrv and NAME.age alike, each by what its bytes are,
// to NAME beside it; a NAME.age that is not an age file is refused, not read as a container.
TEST_F(RekeyCli, DecryptFileTakesContainersAndAgeFilesFromFolders) {
  for (const char* sub : {"tree", "tree/sub"}) ASSERT_EQ(::mkdir((folder_ / sub).c_str(), 0755), 0);
  const std::string age = ReadFile(folder_ / "doc.age");
  ASSERT_EQ(::rename((folder_ / "gost~nrv").c_str(), (folder_ / "tree/gost~nrv").c_str()), 0);
  ASSERT_EQ(::rename((folder_ / "doc.age").c_str(), (folder_ / "tree/sub/doc.age").c_str()), 0);
  // A container under an age file's name, an age file under a container's.
  WriteFile(folder_ / "tree/renamed.age", ReadFile(folder_ / "tree/gost~nrv"));
  WriteFile(folder_ / "tree/sub/renamed~nrv", age);
  // Their OUTs would be the folder itself and the one above it.
  WriteFile(folder_ / "tree/.age", age);
  WriteFile(folder_ / "tree/..age", age);
  WriteFile(folder_ / "tree/notes.txt", "not taken");
  const CliResult r = Tool({"decrypt-file", "-r", "--passphrase-file", "pw", "tree"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "norvane-cli: tree/renamed.age: Not an age file\n"
            "norvane-cli: 3 files decrypted, 1 failed\n");
  const std::string plain = ReadFile(folder_ / "plain");
  for (const char* out : {"tree/gost", "tree/sub/doc", "tree/sub/renamed"}) {
    EXPECT_TRUE(ReadFile(folder_ / out) == plain) << out;
  }
  EXPECT_FALSE(FileExists(folder_ / "tree/renamed"));
  EXPECT_EQ(ReadFile(folder_ / "tree/notes.txt"), "not taken");
}

// A walked file put aside for a link after the walk, while the run waits for its passphrase:
// verify and rekey skip it in the walk's words and leave the file the link leads to alone.
TEST_F(RekeyCli, AWalkedFileSwappedForALinkIsSkipped) {
  for (const char* sub : {"tree", "tree/sub"}) ASSERT_EQ(::mkdir((folder_ / sub).c_str(), 0755), 0);
  const std::string container = ReadFile(folder_ / "gost~nrv");
  const std::string age = ReadFile(folder_ / "doc.age");
  ASSERT_EQ(::mkfifo((folder_ / "pw-fifo").c_str(), 0600), 0);
  const std::vector<std::string> commands[] = {
      {"verify", "-r", "--passphrase-file", "pw-fifo", "tree"},
      {"rekey", "-r", "--passphrase-file", "pw-fifo", "--new-passphrase-file", "new-pw", "tree"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args.front());
    WriteFile(folder_ / "tree/gost~nrv", container);
    WriteFile(folder_ / "tree/sub/doc.age", age);
    const std::string prefix = folder_.Path() + ".run";
    const pid_t child = StartCli({args, folder_.Path(), "", std::nullopt}, prefix);
    const int pw = ::open((folder_ / "pw-fifo").c_str(), O_WRONLY | O_CLOEXEC);  // walk done
    ASSERT_GE(pw, 0);
    for (const char* name : {"tree/gost~nrv", "tree/sub/doc.age"}) {
      ASSERT_EQ(::unlink((folder_ / name).c_str()), 0);
    }
    ASSERT_EQ(::symlink("../gost~nrv", (folder_ / "tree/gost~nrv").c_str()), 0);
    ASSERT_EQ(::symlink("../../doc.age", (folder_ / "tree/sub/doc.age").c_str()), 0);
    [[maybe_unused]] const auto put = ::write(pw, "frozen fixture\n", 15);
    ::close(pw);
    const CliResult r = FinishCli(child, prefix, 60s);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "");
    // rekey names each file as its job ends, and the two run at once, so the two skips may
    // come in either order; the summary is last.
    const std::string summary = "norvane-cli: 0 files " +
                                std::string(args.front() == "verify" ? "opened" : "rekeyed") +
                                ", 2 failed\n";
    ASSERT_TRUE(r.err.ends_with(summary)) << r.err;
    const std::string skips = r.err.substr(0, r.err.size() - summary.size());
    const std::string gost =
        "norvane-cli: tree/gost~nrv: no longer the regular file found in its folder; skipped\n";
    const std::string doc =
        "norvane-cli: tree/sub/doc.age: no longer the regular file found in its folder; "
        "skipped\n";
    EXPECT_TRUE(skips == gost + doc || skips == doc + gost) << r.err;
    EXPECT_TRUE(ReadFile(folder_ / "gost~nrv") == container);
    EXPECT_TRUE(ReadFile(folder_ / "doc.age") == age);
    for (const char* name : {"tree/gost~nrv", "tree/sub/doc.age"}) {
      ::unlink((folder_ / name).c_str());
    }
  }
}

}  // namespace
}  // namespace norvane::test
