// estimate, generate-passphrase and the warning for a weak passphrase typed for encryption,
// through the built norvane-cli.
#include <sys/stat.h>

#include <set>

#include <gtest/gtest.h>

#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

// 10^11 guesses, as the reference estimator counts it: 2 seconds for one SHA-1 each at 50.6
// billion a second, 7.1 years for one scrypt at work factor 18.
const std::string kWeak = "Tr0ub4dor&3";
const std::string kWeakWarning =
    "norvane-cli: warning: weak passphrase: one GPU finds it in 2 seconds (see 'norvane-cli "
    "estimate --help')\n";
// 32 random characters.
const std::string kStrong = "u9#Lq$2v!Xe7@Rk^pW4z&Nf8*Tj3%Hb6";

class PassphraseCommands : public testing::Test {
 protected:
  CliResult Tool(std::vector<std::string> args, std::string stdinText = {},
                 std::vector<std::string> typed = {}) {
    CliRun run{std::move(args), folder_.Path(), std::move(stdinText), std::nullopt};
    run.typedAtPrompts = std::move(typed);
    return RunCli(run);
  }
  TempFolder folder_;
};

TEST_F(PassphraseCommands, EstimateGivesTheClassTheGuessesAndTheTimeAtTheFormatsCost) {
  struct Case {
    std::string passphrase;
    std::vector<std::string> options;
    std::string out;
  };
  const std::vector<Case> cases = {
      {kWeak,
       {},
       "weak\nGuesses (log10): 11.00\n"
       "Time to find: 2 seconds at 50.6 billion guesses a second (one SHA-1 each)\n"},
      {kWeak,
       {"--format=container"},
       "weak\nGuesses (log10): 11.00\n"
       "Time to find: 2 seconds at 50.6 billion guesses a second (one SHA-1 each)\n"},
      // The same passphrase costs an attacker far more in an age file.
      {kWeak,
       {"--format", "age"},
       "fair\nGuesses (log10): 11.00\nTime to find: 7.1 years at 445 guesses a second "
       "(one scrypt at work factor 18 each)\n"},
      {kWeak,
       {"--format", "age", "--work-factor", "10"},
       "fair\nGuesses (log10): 11.00\nTime to find: 10 days at 114016 guesses a second "
       "(one scrypt at work factor 10 each)\n"},
      {"",
       {},
       "weak\nGuesses (log10): 0.00\n"
       "Time to find: less than a second at 50.6 billion guesses a second (one SHA-1 each)\n"},
      // Beyond ASCII, read as UTF-8.
      {"p\xC3\xA4ss \xE2\x82\xAC",
       {},
       "fair\nGuesses (log10): 17.95\n"
       "Time to find: 205 days at 50.6 billion guesses a second (one SHA-1 each)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passphrase);
    std::vector<std::string> args = {"estimate", "--passphrase-fd", "0"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = Tool(args, c.passphrase + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  WritePassphraseFile(folder_ / "pw", kStrong + "\r\n");
  const CliResult r = Tool({"estimate", "--passphrase-file", "pw", "--format=age"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("strong\n")) << r.out;
}

TEST_F(PassphraseCommands, EstimateRefusesWhatTheContainerCannotTakeButAgeCan) {
  const std::string chinese = "x\xE4\xB8\xAD\n";
  CliResult r = Tool({"estimate", "--passphrase-fd", "0"}, chinese);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "norvane-cli: Character 2 of the passphrase is not in the Windows-1252 character "
            "set\n");
  r = Tool({"estimate", "--passphrase-fd", "0", "--format", "age"}, chinese);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Guesses (log10): "), std::string::npos) << r.out;
  // No terminal and no passphrase option: nothing to estimate.
  r = Tool({"estimate"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

TEST_F(PassphraseCommands, GeneratedPassphrasesAreOneLineOfTheAlphabetWithTheirEntropy) {
  struct Case {
    std::vector<std::string> args;
    std::size_t length;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"generate-passphrase"}, 20, "131.1 bits of entropy\n"},
      {{"generate-passphrase", "--length", "8"}, 8, "52.4 bits of entropy\n"},
      {{"generate-passphrase", "--length=32"}, 32, "209.7 bits of entropy\n"},
  };
  std::set<std::string> seen;
  for (const Case& c : cases) {
    for (int run = 0; run < 3; ++run) {
      const CliResult r = Tool(c.args);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, c.err);
      ASSERT_EQ(r.out.size(), c.length + 1) << r.out;
      EXPECT_EQ(r.out.back(), '\n');
      for (std::size_t i = 0; i < c.length; ++i) {
        EXPECT_TRUE(r.out[i] >= '!' && r.out[i] <= '~') << r.out;
      }
      EXPECT_TRUE(seen.insert(r.out).second) << r.out;
    }
  }
  // A default one is strong even for the container, read back as the other commands read it.
  const CliResult generated = Tool({"generate-passphrase"});
  const CliResult r = Tool({"estimate", "--passphrase-fd", "0"}, generated.out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("strong\n")) << r.out;
}

// A passphrase typed at the terminal for encryption is warned about when weak, and the command
// goes on; --quiet hides the warning. Passphrases read for decryption, and from files, are not
// judged.
TEST_F(PassphraseCommands, AWeakPassphraseTypedForEncryptionIsWarnedAboutAndStillUsed) {
  WriteFile(folder_ / "data", "some bytes\n");
  WritePassphraseFile(folder_ / "pw", kWeak + "\n");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> typed;
    std::string err;
  };
  const std::vector<std::string> twice = {kWeak, kWeak};
  const std::vector<Case> cases = {
      {{"encrypt-file", "-f", "data"}, twice, kWeakWarning},
      {{"encrypt-file", "-f", "-o", "-", "data"}, twice, kWeakWarning},
      {{"encrypt-text", "data"}, twice, kWeakWarning},
      {{"encrypt-file", "-f", "--quiet", "data"}, twice, ""},
      {{"encrypt-text", "-q", "data"}, twice, ""},
      {{"encrypt-file", "-f", "data"}, {kStrong, kStrong}, ""},
      {{"decrypt-file", "-f", "-o", "back", "data~nrv"}, {kStrong}, ""},
      {{"encrypt-file", "-f", "--passphrase-file", "pw", "data"}, {"unused"}, ""},
      {{"decrypt-file", "-f", "-o", "back", "data~nrv"}, {kWeak}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CliResult r = Tool(c.args, "", c.typed);
    EXPECT_EQ(r.status, 0) << r.err << r.terminal;
    EXPECT_EQ(r.err, c.err);
  }
  // What the weak passphrase encrypted opens with it.
  EXPECT_EQ(ReadFile(folder_ / "back"), "some bytes\n");
}

// A container cannot take every character: that is said after the first entry, not after the
// passphrase has been typed twice, with the format that takes any text.
TEST_F(PassphraseCommands, APassphraseAContainerCannotTakeIsRefusedAtTheFirstEntry) {
  WriteFile(folder_ / "data", "some bytes\n");
  const std::string outside = "caf\xC3\xA9 \xE4\xB8\xAD";  // "café 中": the 6th is not in the set
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"encrypt-file", "data"},
       "norvane-cli: Character 6 of the passphrase is not in the Windows-1252 character set; "
       "--format age takes any UTF-8 text\n"},
      {{"encrypt-text", "data"},
       "norvane-cli: Character 6 of the passphrase is not in the Windows-1252 character set\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CliResult r = Tool(c.args, "", {outside, outside});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.terminal.find("Repeat"), std::string::npos) << r.terminal;
    EXPECT_FALSE(FileExists(folder_ / "data~nrv"));
  }
  // The same text makes an age file.
  const CliResult r = Tool({"encrypt-file", "--format=age", "--work-factor=10", "-q", "data"}, "",
                           {outside, outside});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(FileExists(folder_ / "data.age"));
}

// As ssh does for keys: a passphrase file that others may read or change is named, and the
// command still runs with it. --new-passphrase-file is read the same way.
TEST_F(PassphraseCommands, APassphraseFileOthersCanReachIsWarnedAboutAndStillUsed) {
  WriteFile(folder_ / "data", "some bytes\n");
  struct Case {
    mode_t mode;
    std::string err;
  };
  const std::vector<Case> cases = {
      {0600, ""},
      {0400, ""},
      {0640, "norvane-cli: warning: pw can be read by others (mode 0640); chmod 600 'pw'\n"},
      {0604, "norvane-cli: warning: pw can be read by others (mode 0604); chmod 600 'pw'\n"},
      {0620, "norvane-cli: warning: pw can be written by others (mode 0620); chmod 600 'pw'\n"},
      {0602, "norvane-cli: warning: pw can be written by others (mode 0602); chmod 600 'pw'\n"},
      {0666,
       "norvane-cli: warning: pw can be read and written by others (mode 0666); chmod 600 "
       "'pw'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    WritePassphraseFile(folder_ / "pw", kStrong + "\n");
    ASSERT_EQ(::chmod((folder_ / "pw").c_str(), c.mode), 0);
    const CliResult r = Tool({"encrypt-file", "-f", "--quiet", "--passphrase-file", "pw",
                              "--format=age", "--work-factor=10", "data"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(FileExists(folder_ / "data.age"));
  }
  WritePassphraseFile(folder_ / "pw", kStrong + "\n");
  WriteFile(folder_ / "new-pw", "another passphrase of some length\n");
  const CliResult r = Tool({"rekey", "--passphrase-file", "pw", "--new-passphrase-file", "new-pw",
                            "--quiet", "data.age"});
  EXPECT_NE(r.err.find("warning: new-pw can be read by others"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace norvane::test
