// norvane-cli on existing containers: the cipher found by itself, verify and rekey, on the
// frozen containers of every cipher.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <set>

#include <gtest/gtest.h>

#include "crypto/cipher_list.h"
#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

// Each test starts with a fresh folder that holds two passphrase files and a copy of the frozen
// container of every cipher, all of which open with pw. files_ and ciphers_ run in parallel:
// files_[i] was encrypted with ciphers_[i], in the order of CreateCipherComponents. The tests may
// change the copies freely and compare them with the originals under TestDataPath.
class OldContainers : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePassphraseFile(folder_ / "pw", "frozen fixture\n");
    WritePassphraseFile(folder_ / "other-pw", "another one\n");
    for (const auto& component : CreateCipherComponents()) {
      std::string name;
      // The test data is named in lower case, so Misty1 is read from containers/misty1.nrv and
      // copied to misty1~nrv. The cast to unsigned char is needed because tolower is undefined for
      // a negative char.
      for (const char c : component->Algorithm()) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      ciphers_.push_back(component->Algorithm());
      files_.push_back(name + "~nrv");
      WriteFile(folder_ / files_.back(), ReadFile(TestDataPath("containers/" + name + ".nrv")));
    }
  }

  // Runs the tool on the fixture's folder, which is why the tests pass bare names such as pw and
  // gost~nrv.
  CliResult Tool(std::vector<std::string> args, std::string stdinText = {}) {
    return RunCli({std::move(args), folder_.Path(), std::move(stdinText), std::nullopt});
  }
  // args is taken by value, so the caller's list stays as it was while the files are appended to
  // the copy.
  std::vector<std::string> With(std::vector<std::string> args,
                                const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  TempFolder folder_;
  std::vector<std::string> ciphers_, files_;
  const std::string plain_ = ReadFile(TestDataPath("containers/plain.bin"));
};

// Decryption is tried in three ways: all files in one run, each file through standard input, and
// then runs that must be refused without leaving anything behind.
TEST_F(OldContainers, EncryptionDefaultsToRijndaelAndDecryptionFindsEveryCipher) {
  WriteFile(folder_ / "plain", plain_);
  auto r = Tool({"encrypt-file", "--passphrase-file", "pw", "plain"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Encrypting the same plaintext under the same passphrase must give the frozen file byte for
  // byte, which also shows that the default cipher is Rijndael. EXPECT_TRUE keeps a mismatch from
  // printing binary data.
  EXPECT_TRUE(ReadFile(folder_ / "plain~nrv") == ReadFile(folder_ / "rijndael~nrv"));

  // Every file at once, each with its own cipher; --verbose names it.
  r = Tool(With({"decrypt-file", "--verbose", "--passphrase-file", "pw"}, files_));
  ASSERT_EQ(r.status, 0) << r.err;
  // Sets make the comparison independent of the order in which the files' messages arrive.
  std::set<std::string> said, expected;
  // Splits standard error at each newline; the loop ends when no further newline is found.
  for (std::size_t start = 0, end; (end = r.err.find('\n', start)) != std::string::npos;
       start = end + 1) {
    said.insert(r.err.substr(start, end - start));
  }
  for (std::size_t i = 0; i < files_.size(); ++i) {
    expected.insert("norvane-cli: " + files_[i] + ": File decrypted (" + ciphers_[i] + ")");
    // Drops the four characters of ~nrv, so gost~nrv is expected to have been decrypted to gost.
    const std::string back = files_[i].substr(0, files_[i].size() - 4);
    EXPECT_TRUE(ReadFile(folder_ / back) == plain_) << back;
    ::unlink((folder_ / back).c_str());

    // Standard input too, read and recognised before a byte goes out.
    r = Tool({"decrypt-file", "--verbose", "--passphrase-file", "pw", "-"},
             ReadFile(folder_ / files_[i]));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == plain_) << files_[i];
    // With standard input there is no file name to give, so the message goes straight from the
    // tool's name to the result.
    EXPECT_EQ(r.err, "norvane-cli: File decrypted (" + ciphers_[i] + ")\n");
  }
  // This has to wait until the loop has added a line for every file to expected.
  EXPECT_EQ(said, expected);

  // Taken after the decrypted files are removed; a refused run that left even a partial output
  // would change this list.
  const auto entries = folder_.Entries();
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"decrypt-file", "--passphrase-file", "other-pw", "gost~nrv"},
       "norvane-cli: gost~nrv: Incorrect passphrase\n"},
      {{"decrypt-file", "-c", "auto", "--passphrase-file", "other-pw", "-o", "-", "-"},
       "norvane-cli: standard input: Incorrect passphrase\n"},
      // A named cipher is the only one tried.
      {{"decrypt-file", "-c", "blowfish", "--passphrase-file", "pw", "gost~nrv"},
       "norvane-cli: gost~nrv: Incorrect passphrase\n"},
  };
  for (const auto& [args, err] : refused) {
    SCOPED_TRACE(testing::PrintToString(args));
    // Every run is given the idea container on standard input, but only the case whose operand is
    // - names it as its source.
    r = Tool(args, ReadFile(folder_ / "idea~nrv"));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(folder_.Entries(), entries);
  }
}

// Results go to standard output, one line per file, and errors about unusable files go to standard
// error. A file that fails does not stop the ones after it.
TEST_F(OldContainers, VerifyNamesTheCipherOfEachFileInOrderAndWritesNothing) {
  WriteFile(folder_ / "short~nrv", "12345");
  // A container of another passphrase among the frozen ones.
  ASSERT_EQ(Tool({"encrypt-file", "-c", "idea", "--passphrase-file", "other-pw", "-o",
                  "foreign~nrv", "pw"})
                .status,
            0);
  // The snapshot includes short~nrv and foreign~nrv, so whatever differs after a case was done by
  // verify.
  const auto entries = folder_.Entries();
  // One line per file in operand order, such as "gost~nrv: Gost". The first case expects exactly
  // this although it runs with three threads, so the output must not follow the order in which the
  // threads finish.
  std::string allOpen;
  for (std::size_t i = 0; i < files_.size(); ++i) allOpen += files_[i] + ": " + ciphers_[i] + "\n";

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  // Status 3 means that a passphrase did not open a file, and 1 that a file could not be checked
  // at all, like short~nrv with 5 bytes where 32 are needed. With -c GOST the idea file counts as
  // an incorrect passphrase, although pw opens it under its own cipher.
  const std::vector<Case> cases = {
      {With({"verify", "--passphrase-file", "pw", "--threads", "3"}, files_), 0, allOpen, ""},
      {{"verify", "--passphrase-file", "pw", "gost~nrv", "foreign~nrv", "idea~nrv"},
       3,
       "gost~nrv: Gost\nforeign~nrv: Incorrect passphrase\nidea~nrv: IDEA\n",
       ""},
      {{"verify", "-c", "GOST", "--passphrase-file", "pw", "gost~nrv", "idea~nrv"},
       3,
       "gost~nrv: Gost\nidea~nrv: Incorrect passphrase\n",
       ""},
      {{"verify", "--threads", "1", "--passphrase-file", "other-pw", "foreign~nrv", "short~nrv",
        "missing~nrv"},
       1,
       "foreign~nrv: IDEA\n",
       "norvane-cli: short~nrv: not a container (shorter than its 32-byte check block)\n"
       "norvane-cli: missing~nrv: No such file or directory\n"},
      {{"verify", "--passphrase-file", "pw", "-"}, 0, "standard input: Cast128\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Only the last case reads standard input, and must recognise it as Cast128.
    const CliResult r = Tool(c.args, ReadFile(folder_ / "cast128~nrv"));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    // One thread where errors are expected, so that they come in order.
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(folder_.Entries(), entries);
  }
  // Help says what a pass proves.
  EXPECT_NE(Tool({"verify", "--help"}).out.find("no integrity check"), std::string::npos);
}

// The steps build on each other: three files move to Rijndael under other-pw, then gost~nrv goes
// back in two steps. The refusals after that use cast128~nrv and misty1~nrv, which are still in
// their frozen state.
TEST_F(OldContainers, RekeyMovesFilesToAnotherCipherAndPassphrase) {
  // Set before the rekey so that the stat after it can show that the rewritten file keeps its
  // permissions.
  ASSERT_EQ(::chmod((folder_ / "blowfish~nrv").c_str(), 0600), 0);
  // Old and new passphrase as two lines of one descriptor.
  auto r = Tool({"rekey", "--verbose", "--new-cipher", "rijndael", "--passphrase-fd", "0",
                 "--new-passphrase-fd", "0", "blowfish~nrv", "gost~nrv", "idea~nrv"},
                "frozen fixture\nanother one\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  struct stat status {};
  ASSERT_EQ(::stat((folder_ / "blowfish~nrv").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // misty1~nrv was not among the operands, so it must still refuse the new passphrase.
  r = Tool({"verify", "--passphrase-file", "other-pw", "blowfish~nrv", "gost~nrv", "idea~nrv",
            "misty1~nrv"});
  EXPECT_EQ(r.out,
            "blowfish~nrv: Rijndael\ngost~nrv: Rijndael\nidea~nrv: Rijndael\n"
            "misty1~nrv: Incorrect passphrase\n");
  r = Tool({"decrypt-file", "-c", "rijndael", "--passphrase-file", "other-pw", "-o", "-",
            "blowfish~nrv"});
  EXPECT_TRUE(r.out == plain_);

  // The passphrase alone, and the cipher alone, back again, the old cipher named.
  r = Tool({"rekey", "-c", "rijndael", "--passphrase-file", "other-pw", "--new-passphrase-file",
            "pw", "gost~nrv"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tool({"rekey", "--passphrase-file", "pw", "--new-passphrase-file", "pw", "--new-cipher",
            "gost", "gost~nrv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // After the passphrase and then the cipher are restored, the file must equal the frozen one byte
  // for byte, so no trace of the two rekeys may remain in it.
  EXPECT_TRUE(ReadFile(folder_ / "gost~nrv") == ReadFile(TestDataPath("containers/gost.nrv")));

  // Taken before the hard link is made, so linked must be removed again before the lists are
  // compared at the end.
  const auto entries = folder_.Entries();
  const std::string cast = ReadFile(folder_ / "cast128~nrv");
  // Gives misty1~nrv a second name, which one of the cases below needs to be refused.
  ASSERT_EQ(::link((folder_ / "misty1~nrv").c_str(), (folder_ / "linked").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // What is known before a file is opened decides between the first three cases. With no new
  // cipher, or with the old one named as well, nothing can change and the command is refused with
  // 2. With only --new-cipher given, the old cipher shows once the file is opened, so the file is
  // left alone with status 0. The repeated operand is caught although ./cast128~nrv is spelled
  // differently.
  const std::vector<Case> cases = {
      {{"rekey", "--passphrase-file", "pw", "--new-passphrase-file", "pw", "cast128~nrv"},
       2,
       "norvane-cli: nothing to change: the new passphrase and cipher are the old ones\n"},
      {{"rekey", "-c", "cast128", "--passphrase-file", "pw", "--new-passphrase-file", "pw",
        "--new-cipher", "CAST128", "cast128~nrv"},
       2,
       "norvane-cli: nothing to change: the new passphrase and cipher are the old ones\n"},
      {{"rekey", "--passphrase-file", "pw", "--new-passphrase-file", "pw", "--new-cipher",
        "cast128", "cast128~nrv"},
       0,
       "norvane-cli: cast128~nrv: already Cast128 under the new passphrase; left as it is\n"},
      {{"rekey", "--passphrase-file", "other-pw", "--new-passphrase-file", "pw", "cast128~nrv"},
       3,
       "norvane-cli: cast128~nrv: Incorrect passphrase\n"},
      {{"rekey", "--passphrase-file", "pw", "--new-passphrase-file", "other-pw", "misty1~nrv"},
       1,
       "norvane-cli: misty1~nrv: has other names (hard links), which would keep the old "
       "container; left as it is\n"},
      {{"rekey", "--passphrase-file", "pw", "--new-passphrase-file", "other-pw", "cast128~nrv",
        "./cast128~nrv"},
       2,
       "norvane-cli: './cast128~nrv' is given twice\n"},
      // Asked for on the terminal in so many words: without one that is a failure.
      {{"rekey", "--passphrase-file", "pw", "--new-passphrase", "--new-cipher", "gost",
        "cast128~nrv"},
       1,
       "norvane-cli: no terminal to ask for the passphrase; use --new-passphrase-file or "
       "--new-passphrase-fd\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    r = Tool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // Holds for every case, including the one with status 0: the container's bytes must not
    // change.
    EXPECT_TRUE(ReadFile(folder_ / "cast128~nrv") == cast);
  }
  ::unlink((folder_ / "linked").c_str());
  EXPECT_EQ(folder_.Entries(), entries);
  EXPECT_NE(Tool({"rekey", "--help"}).out.find("the old passphrase no longer opens it"),
            std::string::npos);
}

}  // namespace
}  // namespace norvane::test
