// norvane-cli's verify and rekey on age files beside containers, and rekey in a script.
#include <gtest/gtest.h>

#include "tests/app/commands/temp_folder.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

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
  CliResult Tool(std::vector<std::string> args) {
    return RunCli({std::move(args), folder_.Path(), {}, std::nullopt});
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

}  // namespace
}  // namespace norvane::test
