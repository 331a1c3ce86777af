// Every way a user can get the input wrong ends in a clear message and exit status, with
// nothing written: through norvane-cli as a script runs it, and through the library.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "tests/reliability/faults.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/cli_runner.h"
#include "tests/support/expect_error.h"
#include "tests/support/reference_modes.h"

// gcc defines __SANITIZE_ADDRESS__ under AddressSanitizer; clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define NORVANE_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVANE_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef NORVANE_UNDER_ADDRESS_SANITIZER
#define NORVANE_UNDER_ADDRESS_SANITIZER 0
#endif

namespace norvane::test {
namespace {

TEST(BadInput, ToolSaysWhatIsWrongAndWritesNothing) {
  TempFolder folder;
  const auto components = CreateCipherComponents();
  WritePassphraseFile(folder / "pw", "pass\n");
  WriteFile(folder / "data", RandomBytes(20000, 2));
  WriteFile(folder / "data~nrv",
            ReferenceContainer(*components[0], "pass", ReadFile(folder / "data")));
  WriteFile(folder / "idea~nrv",
            ReferenceContainer(*components[5], "pass", ReadFile(folder / "data")));
  WriteFile(folder / "cut~nrv", ReadFile(folder / "data~nrv").substr(0, 31));
  WritePassphraseFile(folder / "long-pw", std::string(33, 'x') + "\n");
  WritePassphraseFile(folder / "huge-pw", std::string(1000, 'x') + "\n");
  WritePassphraseFile(folder / "utf8-pw", "pa\xC3ss\n");
  WriteFile(folder / "lines", "good\nnot \xC3 UTF-8\n");
  WriteFile(folder / "sealed-lines", "QUJD\n\xFF\xFF\xFF\xFF\n");
  ::mkdir((folder / "sub").c_str(), 0755);
  const auto before = folder.Entries();

  const std::string pw = "--passphrase-file=pw";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
    std::string stdinText = {};
    int openFiles = 0;  // a limit on open descriptors, 0 for none
  };
  // Each message names the file it is about and gives the system's reason.
  const std::vector<Case> cases = {
      // File names.
      {{"encrypt-file", pw, ""}, 1, "Please enter an in filename"},
      {{"encrypt-file", pw, "-o", "", "data"}, 1, "Please enter an out filename"},
      {{"encrypt-file", pw, "-o", "out", "nosuch.bin"}, 1, "nosuch.bin: No such file or directory"},
      {{"encrypt-file", pw, "-o", "out", "sub"}, 1, "sub: Is a directory (use -r for folders)"},
      {{"decrypt-file", pw, "-o", "out", "sub"}, 1, "sub: Is a directory (use -r for folders)"},
      {{"encrypt-file", pw, "-o", "out", "data/x"}, 1, "data/x: Not a directory"},
      {{"encrypt-file", pw, "-f", "-o", "sub", "data"}, 1, "sub: Is a directory"},
      // A folder is no file to replace: no --force hint.
      {{"encrypt-file", pw, "-o", "sub/", "data"}, 1, "sub/: Is a directory"},
      {{"encrypt-file", pw, "-o", "no/such/out", "data"},
       1,
       "no/such/out: No such file or directory"},
      {{"encrypt-file", pw, "-f", "-o", "./data", "data"},
       2,
       "data: The out filename must be different from the in filename"},
      // Passphrases.
      {{"encrypt-file", "--passphrase-file=long-pw", "-o", "out", "data"},
       1,
       "The passphrase is longer than 32 characters"},
      {{"encrypt-file", "--passphrase-file=huge-pw", "-o", "out", "data"},
       1,
       "The passphrase is longer than 32 characters"},
      {{"encrypt-file", "--passphrase-file=utf8-pw", "-o", "out", "data"},
       1,
       "The passphrase is not valid UTF-8 text"},
      {{"encrypt-file", "--passphrase-fd=1000", "-o", "out", "data"},
       1,
       "--passphrase-fd 1000: Bad file descriptor"},
      {{"encrypt-file", "--passphrase-file=sub", "-o", "out", "data"},
       1,
       "--passphrase-file sub: Is a directory"},
      {{"encrypt-file", "--passphrase-file=nosuch", "-o", "out", "data"},
       1,
       "--passphrase-file nosuch: No such file or directory"},
      // Ciphers and containers.
      {{"encrypt-file", "-c", "", pw, "data"},
       2,
       "unknown cipher ''; 'norvane-cli ciphers' lists them"},
      {{"decrypt-file", "-c", "blowfish", pw, "-o", "out", "idea~nrv"},
       3,
       "idea~nrv: Incorrect passphrase"},
      {{"decrypt-file", "-c", "idea", "--passphrase-file=long-pw", "-o", "out", "idea~nrv"},
       1,
       "The passphrase is longer than 32 characters"},
      {{"decrypt-file", pw, "-o", "out", "cut~nrv"},
       1,
       "cut~nrv: not a container (shorter than its 32-byte check block)"},
      {{"decrypt-file", pw, "-o", "-", "-"},
       1,
       "standard input: not a container (shorter than its 32-byte check block)",
       "12345"},
      // Lines.
      {{"encrypt-text", pw, "lines"}, 1, "lines: Line 2 is not valid UTF-8 text"},
      {{"decrypt-text", pw, "sealed-lines"}, 1, "sealed-lines: Line 2 is not valid UTF-8 text"},
      {{"encrypt-text", pw, "missing"}, 1, "missing: No such file or directory"},
      {{"decrypt-text", pw, "sub"}, 1, "sub: Is a directory"},
      {{"decrypt-text", pw, "-"}, 1, "standard input: Base64: Incorrect string format", "%%%\n"},
      // Out of descriptors: room for the standard three and the passphrase file only.
      {{"encrypt-file", pw, "-o", "out", "data"}, 1, "out: Too many open files", "", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
#if NORVANE_UNDER_ADDRESS_SANITIZER
    // The sanitizers' runtime opens files of its own (/proc/self/maps) and reports its own
    // failure when none is left, so the descriptor limit is tried in the plain build only.
    if (c.openFiles > 0) continue;
#endif
    CliRun run{c.args, folder.Path(), c.stdinText, std::nullopt};
    run.openFiles = c.openFiles;
    const CliResult r = RunCli(run);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "norvane-cli: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(folder.Entries(), before);
  }
}

class TruncatedContainer : public PerCipher {};

TEST_P(TruncatedContainer, CutInTheCheckBlockIsRefusedCutInTheBodyGivesAPrefix) {
  const std::string plain = RandomBytes(3 * 8192 + 11, 6);
  const std::string sealed = ReferenceContainer(Cipher(), "pass", plain);
  WriteFile(folder_ / "out", "precious");
  FileCommandOptions options;
  options.baseFolder = folder_.Path();
  // The container records no length: a body cut anywhere decrypts to that many bytes.
  for (std::size_t cut : {0, 1, 16, 31, 32, 33, 32 + 8192, 32 + 8193, 32 + 3 * 8192 + 10}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteFile(folder_ / "cut", sealed.substr(0, cut));
    const auto before = folder_.Entries();
    if (cut < 32) {
      EXPECT_THROW_MESSAGE(DecryptFileCommand("cut", "out", "pass", algorithms_, options),
                           InOutError, "Read beyond end of file");
      EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
      EXPECT_EQ(folder_.Entries(), before);
      continue;
    }
    ASSERT_EQ(DecryptFileCommand("cut", "back", "pass", algorithms_, options).result,
              FileCommandResult::Decrypted);
    const std::string back = ReadFile(folder_ / "back");
    EXPECT_EQ(back.size(), cut - 32);
    EXPECT_TRUE(StartsWithWholeBlocksOf(back, plain, BlockBytes()));
  }
}

NORVANE_FOR_EVERY_CIPHER(TruncatedContainer);

}  // namespace
}  // namespace norvane::test
