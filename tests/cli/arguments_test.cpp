// The command-line grammar of norvane-cli, without running anything.
#include <gtest/gtest.h>

#include "cli/arguments.h"
#include "cli/progress_bar.h"

namespace norvane::cli {
namespace {

ParseResult Parse(std::vector<std::string> args) {
  return ParseArguments(args);
}

TEST(Arguments, WellFormedCommandLines) {
  auto r = Parse({"encrypt-file", "-c", "rijndael", "--passphrase-file", "pw", "-o", "out", "-f",
                  "--verbose", "in"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.arguments.command, Command::EncryptFile);
  EXPECT_EQ(r.arguments.cipher, "rijndael");
  EXPECT_EQ(r.arguments.passphraseSource, PassphraseSource::File);
  EXPECT_EQ(r.arguments.passphraseFile, "pw");
  EXPECT_EQ(r.arguments.out, "out");
  EXPECT_TRUE(r.arguments.force && r.arguments.verbose && !r.arguments.quiet);
  EXPECT_EQ(r.arguments.inputs, std::vector<std::string>{"in"});
  EXPECT_EQ(r.arguments.threads, 0u);

  r = Parse({"--cipher=Gost", "decrypt-text", "--passphrase-fd=3", "--raw", "--", "-file"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.arguments.command, Command::DecryptText);
  EXPECT_EQ(r.arguments.cipher, "Gost");
  EXPECT_EQ(r.arguments.passphraseSource, PassphraseSource::Descriptor);
  EXPECT_EQ(r.arguments.passphraseFd, 3);
  EXPECT_TRUE(r.arguments.raw);
  EXPECT_EQ(r.arguments.inputs, std::vector<std::string>{"-file"});

  r = Parse({"encrypt-file", "-fqcIDEA", "-oout", "in"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_TRUE(r.arguments.force && r.arguments.quiet);
  EXPECT_EQ(r.arguments.cipher, "IDEA");
  EXPECT_EQ(r.arguments.out, "out");

  r = Parse({"encrypt-text"});
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.arguments.cipher, "Rijndael");
  EXPECT_EQ(r.arguments.passphraseSource, PassphraseSource::Terminal);
  EXPECT_TRUE(r.arguments.inputs.empty());

  EXPECT_TRUE(Parse({"--help"}).arguments.help);
  EXPECT_TRUE(Parse({"--version"}).arguments.version);
  r = Parse({"decrypt-file", "--threads", "4", "a~nrv", "b~nrv", "-q", "c~nrv"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.arguments.threads, 4u);
  EXPECT_EQ(r.arguments.inputs, (std::vector<std::string>{"a~nrv", "b~nrv", "c~nrv"}));

  r = Parse({"encrypt-file", "-qfrv", "--verbose", "-", "--", "-"});
  EXPECT_EQ(r.error, "unknown option '-v'");
  r = Parse({"decrypt-file", "-rq", "-q", "--verbose", "--verbose", "dir", "-o-"});
  EXPECT_EQ(r.error,
            "option '--out' does not go with '--recursive'; each file goes to its default OUT");
  r = Parse({"decrypt-file", "-rq", "-q", "--verbose", "--verbose", "dir", "./-"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_TRUE(r.arguments.recursive && r.arguments.quiet && r.arguments.verbose);
  r = Parse({"decrypt-file", "-o-", "-"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.arguments.out, "-");
  EXPECT_EQ(r.arguments.inputs, std::vector<std::string>{"-"});

  r = Parse({"estimate", "--format", "age", "--work-factor=10", "--passphrase-fd", "0"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.arguments.command, Command::Estimate);
  EXPECT_EQ(r.arguments.format, FileFormat::Age);
  EXPECT_EQ(r.arguments.workFactor, 10);
  r = Parse({"estimate"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.arguments.format, FileFormat::Container);
  EXPECT_EQ(r.arguments.workFactor, std::nullopt);
  EXPECT_EQ(Parse({"generate-passphrase"}).arguments.length, 20u);
  EXPECT_EQ(Parse({"generate-passphrase", "--length", "8"}).arguments.length, 8u);
  EXPECT_EQ(Parse({"generate-passphrase", "--length=32"}).arguments.length, 32u);

  // Commands that read containers find the cipher by themselves unless told; 'auto' in any
  // letter case says so too.
  for (const char* command : {"decrypt-file", "verify", "rekey"}) {
    r = Parse({command, "a~nrv"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.arguments.cipher, "auto") << command;
    EXPECT_EQ(Parse({command, "-c", "AuTo", "a~nrv"}).arguments.cipher, "auto") << command;
    EXPECT_EQ(Parse({command, "-c", "idea", "a~nrv"}).arguments.cipher, "idea") << command;
  }
  r = Parse({"rekey", "--new-cipher", "gost", "--passphrase-fd", "0", "--new-passphrase-fd=0",
             "a~nrv", "b~nrv"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.arguments.newCipher, "gost");
  EXPECT_EQ(r.arguments.newPassphraseSource, PassphraseSource::Descriptor);
  EXPECT_EQ(r.arguments.newPassphraseFd, 0);
  EXPECT_EQ(r.arguments.passphraseFd, 0);
  r = Parse({"rekey", "--new-passphrase-file", "new", "a~nrv"});
  EXPECT_EQ(r.arguments.newPassphraseSource, PassphraseSource::File);
  EXPECT_EQ(r.arguments.newPassphraseFile, "new");
  EXPECT_EQ(r.arguments.newCipher, std::nullopt);

  r = Parse({"decrypt-file", "--help"});  // help needs no IN
  ASSERT_TRUE(r.Ok());
  EXPECT_TRUE(r.arguments.help);
  EXPECT_EQ(r.arguments.command, Command::DecryptFile);
}

TEST(Arguments, MalformedCommandLinesAreRefused) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"encrypt-file"}, "missing IN file"},
      {{"encrypt-text", "a", "b"}, "unexpected argument 'b'"},
      {{"encrypt-file", "-o", "x", "a", "b"},
       "option '--out' takes a single IN; several INs go each to its default OUT"},
      {{"encrypt-file", "--threads", "0", "a"},
       "option '--threads' needs a number from 1 to 32, not '0'"},
      {{"encrypt-file", "--threads=33", "a"},
       "option '--threads' needs a number from 1 to 32, not '33'"},
      {{"encrypt-file", "--threads", "2x", "a"},
       "option '--threads' needs a number from 1 to 32, not '2x'"},
      {{"ciphers", "--threads", "2"}, "option '--threads' does not apply to 'ciphers'"},
      {{"encrypt-file", "--bogus", "a"}, "unknown option '--bogus'"},
      {{"encrypt-file", "-x", "a"}, "unknown option '-x'"},
      {{"encrypt-file", "a", "-c"}, "option '-c' needs a value"},
      {{"encrypt-file", "a", "--out"}, "option '--out' needs a value"},
      {{"encrypt-file", "--force=yes", "a"}, "option '--force' takes no value"},
      {{"encrypt-file", "--passphrase-fd", "x", "a"},
       "option '--passphrase-fd' needs a descriptor number, not 'x'"},
      {{"encrypt-file", "--passphrase-fd", "-1", "a"},
       "option '--passphrase-fd' needs a descriptor number, not '-1'"},
      {{"encrypt-file", "--passphrase-fd", "99999999999", "a"},
       "option '--passphrase-fd' needs a descriptor number, not '99999999999'"},
      {{"encrypt-file", "--passphrase-fd", "0", "--passphrase-file", "f", "a"},
       "give the passphrase option only once"},
      {{"encrypt-file", "--passphrase-file=", "a"}, "option '--passphrase-file' needs a file name"},
      {{"encrypt-file", "--raw", "a"}, "option '--raw' does not apply to 'encrypt-file'"},
      {{"encrypt-text", "-o", "x"}, "option '--out' does not apply to 'encrypt-text'"},
      {{"decrypt-text", "-f"}, "option '--force' does not apply to 'decrypt-text'"},
      {{"ciphers", "-c", "Gost"}, "option '--cipher' does not apply to 'ciphers'"},
      {{"ciphers", "x"}, "unexpected argument 'x'"},
      {{"estimate", "pw"}, "unexpected argument 'pw'"},
      {{"generate-passphrase", "20"}, "unexpected argument '20'"},
      {{"estimate", "--format", "AGE"}, "option '--format' needs 'container' or 'age', not 'AGE'"},
      {{"estimate", "--work-factor", "10"}, "option '--work-factor' goes with '--format age'"},
      {{"estimate", "--format=container", "--work-factor", "10"},
       "option '--work-factor' goes with '--format age'"},
      {{"estimate", "--format=age", "--work-factor", "0"},
       "option '--work-factor' needs a number from 1 to 40, not '0'"},
      {{"estimate", "--format=age", "--work-factor", "41"},
       "option '--work-factor' needs a number from 1 to 40, not '41'"},
      {{"generate-passphrase", "--length", "7"},
       "option '--length' needs a number from 8 to 32, not '7'"},
      {{"generate-passphrase", "--length", "33"},
       "option '--length' needs a number from 8 to 32, not '33'"},
      {{"generate-passphrase", "--length", "-20"},
       "option '--length' needs a number from 8 to 32, not '-20'"},
      {{"estimate", "--length", "20"}, "option '--length' does not apply to 'estimate'"},
      {{"generate-passphrase", "--passphrase-fd", "0"},
       "option '--passphrase-fd' does not apply to 'generate-passphrase'"},
      // A second value for a single-valued option; flags may repeat.
      {{"encrypt-file", "-o", "x", "-o", "y", "a"}, "option '--out' is given more than once"},
      {{"encrypt-file", "-cGost", "--cipher=IDEA", "a"},
       "option '--cipher' is given more than once"},
      {{"decrypt-text", "--threads=2", "--threads", "2"},
       "option '--threads' is given more than once"},
      {{"encrypt-text", "-r"}, "option '--recursive' does not apply to 'encrypt-text'"},
      // Standard input is one stream: never one of several INs, never a folder.
      {{"encrypt-file", "a", "-"}, "'-' (standard input) must be the only IN"},
      {{"encrypt-file", "-r", "-"}, "'-' (standard input) is not a folder"},
      // Only where a container is read may the cipher be found; rekey writes a named one.
      {{"encrypt-file", "-c", "auto", "a"},
       "'-c auto' is for commands that read a container; name the cipher"},
      {{"encrypt-text", "-cAUTO"},
       "'-c auto' is for commands that read a container; name the cipher"},
      {{"rekey", "--new-cipher", "auto", "a"}, "'--new-cipher' needs a cipher's name"},
      {{"rekey", "-"}, "'-' (standard input) cannot be rekeyed in place"},
      {{"rekey", "--new-passphrase", "--new-passphrase-fd", "3", "a"},
       "give the new passphrase option only once"},
      {{"rekey", "--new-passphrase-fd", "x", "a"},
       "option '--new-passphrase-fd' needs a descriptor number, not 'x'"},
      {{"rekey", "--new-passphrase-file=", "a"},
       "option '--new-passphrase-file' needs a file name"},
      {{"rekey", "-o", "x", "a"}, "option '--out' does not apply to 'rekey'"},
      {{"verify", "--new-cipher", "gost", "a"}, "option '--new-cipher' does not apply to 'verify'"},
      {{"decrypt-file", "--new-passphrase", "a~nrv"},
       "option '--new-passphrase' does not apply to 'decrypt-file'"},
      {{"verify"}, "missing IN file"},
      {{"encrypt-file", "-r", "-o", "x", "dir"},
       "option '--out' does not go with '--recursive'; each file goes to its default OUT"},
  };
  for (const auto& [args, error] : cases) {
    EXPECT_EQ(Parse(args).error, error) << testing::PrintToString(args);
  }
}

TEST(Arguments, DefaultOutNames) {
  EXPECT_EQ(DefaultOutName(Command::EncryptFile, "dir/a.txt"), "dir/a.txt~nrv");
  EXPECT_EQ(DefaultOutName(Command::DecryptFile, "dir/a.txt~nrv"), "dir/a.txt");
  EXPECT_EQ(DefaultOutName(Command::DecryptFile, "a.txt"), std::nullopt);
  EXPECT_EQ(DefaultOutName(Command::DecryptFile, "~nrv"), std::nullopt);
  EXPECT_EQ(DefaultOutName(Command::DecryptFile, "a~NRV"), std::nullopt);
}

TEST(ProgressText, PercentRateAndTimeLeft) {
  EXPECT_EQ(FormatProgress(50'000'000, 200'000'000, 1.0), " 25%   50.0 MB/s   0:03 left");
  EXPECT_EQ(FormatProgress(0, 200'000'000, 0.0), "  0%   0.0 MB/s");
  EXPECT_EQ(FormatProgress(10'000'000, 6'010'000'000, 1.0), "  0%   10.0 MB/s   10:00 left");
  EXPECT_EQ(FormatProgress(200, 200, 2.0), "100%   0.0 MB/s");
  EXPECT_EQ(FormatProgress(3'000'000, 0, 2.0), "3.0 MB   1.5 MB/s");
}

}  // namespace
}  // namespace norvane::cli
