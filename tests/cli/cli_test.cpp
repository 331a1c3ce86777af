// norvane-cli as a user runs it: the built binary, passphrases from files and descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "app/commands/charset.h"
#include "app/commands/file_commands.h"
#include "app/commands/text_commands.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/cli_runner.h"
#include "tests/support/pipe_wait.h"

namespace norvane::test {
namespace {

// A passphrase with characters beyond ASCII, so the character set is part of every check.
const std::string kPassphraseUtf8 = "p\xC3\xA4ss \xE2\x82\xAC";  // "päss €"

std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class CliTool : public PerCipher {
 protected:
  void SetUp() override {
    PerCipher::SetUp();
    WritePassphraseFile(folder_ / "pw", kPassphraseUtf8 + "\r\n");
    WriteFile(folder_ / "data", RandomBytes(30000, 11));
    passphrase_ = PassphraseUtf8ToBytes(kPassphraseUtf8).View();
  }

  CliResult Tool(std::vector<std::string> args, std::string stdinText = {},
                 std::optional<std::string> fd3 = {}) {
    return RunCli({std::move(args), folder_.Path(), std::move(stdinText), std::move(fd3)});
  }
  // The cipher of the test, spelled in another letter case to show that does not matter.
  std::string CipherOption() { return Lower(Cipher().Algorithm()); }

  FileCommandOptions InFolder() {
    FileCommandOptions options;
    options.baseFolder = folder_.Path();
    return options;
  }

  std::string passphrase_;
};

TEST_P(CliTool, FilesMadeHereOpenInTheWindowsCommandsAndBack) {
  auto r = Tool({"encrypt-file", "-c", CipherOption(), "--passphrase-file", "pw", "data"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(DecryptFileCommand("data~nrv", "back", passphrase_, algorithms_, InFolder()).result,
            FileCommandResult::Decrypted);
  EXPECT_TRUE(ReadFile(folder_ / "back") == ReadFile(folder_ / "data"));

  ASSERT_EQ(EncryptFileCommand("data", "lib~nrv", passphrase_, algorithms_, InFolder()).result,
            FileCommandResult::Encrypted);
  EXPECT_TRUE(ReadFile(folder_ / "lib~nrv") == ReadFile(folder_ / "data~nrv"));
  std::filesystem::rename(folder_ / "data", folder_ / "original");
  // The default out name strips "~nrv"; the passphrase comes from descriptor 3 this time.
  r = Tool({"decrypt-file", "--cipher=" + CipherOption(), "--passphrase-fd", "3", "--verbose",
            "data~nrv"},
           "", kPassphraseUtf8 + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "norvane-cli: File decrypted\n");
  EXPECT_TRUE(ReadFile(folder_ / "data") == ReadFile(folder_ / "original"));
}

TEST_P(CliTool, ExitStatusAndMessages) {
  WriteFile(folder_ / "short~nrv", "12345");
  std::filesystem::create_directory(folder_ / "sub");
  WritePassphraseFile(folder_ / "bad-pw", "x\xE4\xB8\xAD\n");
  WritePassphraseFile(folder_ / "wrong-pw", "p\xC3\xA4ss \xE2\x82\xAC!\n");
  ASSERT_EQ(Tool({"encrypt-file", "-c", CipherOption(), "--passphrase-file", "pw", "data"}).status,
            0);
  const std::string sealed = ReadFile(folder_ / "data~nrv");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // its first line, or everything when it ends with a line break
  };
  const std::string pw = "--passphrase-file=pw", c = "--cipher=" + CipherOption();
  const std::vector<Case> cases = {
      {{"encrypt-file", c, pw, "-o", "sealed-again", "data"}, 0, ""},
      {{"decrypt-file", c, "--passphrase-file=wrong-pw", "-o", "out", "data~nrv"},
       3,
       "norvane-cli: data~nrv: Incorrect passphrase\n"},
      {{"decrypt-file", c, pw, "-o", "out", "short~nrv"},
       1,
       "norvane-cli: short~nrv: not a container (shorter than its 32-byte check block)\n"},
      {{"encrypt-file", c, pw, "missing"}, 1, "norvane-cli: missing: No such file or directory\n"},
      // IN and OUT one file is a command line to correct, whatever the spelling.
      {{"encrypt-file", c, pw, "-f", "-o", "data", "data"},
       2,
       "norvane-cli: data: The out filename must be different from the in filename\n"},
      {{"encrypt-file", c, pw, "-o", "./data", "data"},
       2,
       "norvane-cli: data: The out filename must be different from the in filename\n"},
      {{"decrypt-file", c, pw, "-o", "data~nrv", "./data~nrv"},
       2,
       "norvane-cli: ./data~nrv: The out filename must be different from the in filename\n"},
      // A folder is taken whole only with -r, which the message offers.
      {{"encrypt-file", c, pw, "sub"},
       1,
       "norvane-cli: sub: Is a directory (use -r for folders)\n"},
      {{"decrypt-file", c, pw, "sub"},
       1,
       "norvane-cli: sub: Is a directory (use -r for folders)\n"},
      {{"verify", c, pw, "sub"}, 1, "norvane-cli: sub: Is a directory (use -r for folders)\n"},
      {{"migrate", pw, "sub"}, 1, "norvane-cli: sub: Is a directory\n"},
      {{"encrypt-file", c, "--passphrase-file=bad-pw", "-o", "new", "data"},
       1,
       "norvane-cli: Character 2 of the passphrase is not in the Windows-1252 character set; "
       "--format age takes any UTF-8 text\n"},
      {{"decrypt-file", c, "--passphrase-file=bad-pw", "-o", "new", "data~nrv"},
       1,
       "norvane-cli: Character 2 of the passphrase is not in the Windows-1252 character set\n"},
      {{"encrypt-file", c, "--passphrase-file=nothing", "-o", "new", "data"},
       1,
       "norvane-cli: --passphrase-file nothing: No such file or directory\n"},
      // No terminal to ask on, and no option to read it from.
      {{"encrypt-file", c, "-o", "new", "data"},
       1,
       "norvane-cli: no terminal to ask for the passphrase; use --passphrase-file or "
       "--passphrase-fd\n"},
      // Refused before anything is read: without a terminal, asking would have failed.
      {{"encrypt-file", c, "data"},
       2,
       "norvane-cli: 'data~nrv' exists; use --force to replace it\n"},
      {{"decrypt-file", c, pw, "data"},
       2,
       "norvane-cli: data does not end in ~nrv or .age, so there is no default OUT; give -o OUT\n"},
      {{"encrypt-file", "-c", "Twofish", pw, "data"},
       2,
       "norvane-cli: unknown cipher 'Twofish'; 'norvane-cli ciphers' lists them\n"},
      {{}, 2, "Usage: norvane-cli encrypt-file"},
      {{"encrypt-file", "--bogus", "data"},
       2,
       "norvane-cli: unknown option '--bogus'\nTry 'norvane-cli --help' for more information.\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::PrintToString(k.args));
    const auto r = Tool(k.args);
    EXPECT_EQ(r.status, k.status);
    if (k.err.ends_with('\n')) {
      EXPECT_EQ(r.err, k.err);
    } else {
      EXPECT_TRUE(r.err.starts_with(k.err)) << r.err;
    }
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(ReadFile(folder_ / "sealed-again") == sealed);
  EXPECT_TRUE(ReadFile(folder_ / "data~nrv") == sealed);
  // Nothing of the failed commands is left behind.
  EXPECT_EQ(folder_.Entries(),
            (std::set<std::string>{"bad-pw", "data", "data~nrv", "pw", "sealed-again", "short~nrv",
                                   "sub", "wrong-pw"}));
}

TEST_P(CliTool, ForceReplacesAnExistingOut) {
  WriteFile(folder_ / "data~nrv", "old");
  const auto r =
      Tool({"encrypt-file", "-f", "-c", CipherOption(), "--passphrase-file", "pw", "data"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(folder_ / "data~nrv").size(), 30032u);
}

// Lines of standard error in sorted order: files at work at once report in any order.
std::multiset<std::string> ErrLines(const std::string& err) {
  std::multiset<std::string> lines;
  for (std::size_t start = 0, end; (end = err.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.insert(err.substr(start, end - start));
  }
  return lines;
}

TEST_P(CliTool, SeveralFilesGoEachToItsDefaultOut) {
  // One file large enough to be decrypted on several threads of its own.
  WriteFile(folder_ / "big", RandomBytes((std::size_t{4} << 20) + 5, 12));
  WriteFile(folder_ / "empty", "");
  const std::string pw = "--passphrase-file=pw", c = "--cipher=" + CipherOption();
  auto r = Tool({"encrypt-file", c, pw, "--threads", "3", "data", "missing", "big", "empty"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "norvane-cli: missing: No such file or directory\n");
  for (const std::string name : {"data", "big", "empty"}) {
    ASSERT_EQ(EncryptFileCommand(name, name + ".lib", passphrase_, algorithms_, InFolder()).result,
              FileCommandResult::Encrypted);
    EXPECT_TRUE(ReadFile(folder_ / (name + "~nrv")) == ReadFile(folder_ / (name + ".lib"))) << name;
    std::filesystem::rename(folder_ / name, folder_ / (name + ".orig"));
  }
  EXPECT_FALSE(FileExists(folder_ / "missing~nrv"));

  r = Tool({"decrypt-file", c, pw, "--verbose", "big~nrv", "data~nrv", "empty~nrv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ErrLines(r.err),
            (std::multiset<std::string>{"norvane-cli: big~nrv: File decrypted",
                                        "norvane-cli: data~nrv: File decrypted",
                                        "norvane-cli: empty~nrv: File decrypted"}));
  for (const std::string name : {"data", "big", "empty"}) {
    EXPECT_TRUE(ReadFile(folder_ / name) == ReadFile(folder_ / (name + ".orig"))) << name;
  }

  // Failures that are all a wrong passphrase keep its status; mixed ones give 1.
  ASSERT_EQ(EncryptFileCommand("data.orig", "other~nrv", "other", algorithms_, InFolder()).result,
            FileCommandResult::Encrypted);
  const auto before = folder_.Entries();
  r = Tool({"decrypt-file", c, pw, "-f", "other~nrv", "data~nrv"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "norvane-cli: other~nrv: Incorrect passphrase\n");
  r = Tool({"decrypt-file", c, pw, "-f", "other~nrv", "data~nrv", "gone~nrv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ErrLines(r.err),
            (std::multiset<std::string>{"norvane-cli: gone~nrv: No such file or directory",
                                        "norvane-cli: other~nrv: Incorrect passphrase"}));
  EXPECT_EQ(folder_.Entries(), before);

  // Refused before anything is read or written.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"decrypt-file", c, pw, "-f", "data~nrv", "data.orig"},
       "norvane-cli: 'data.orig' does not end in ~nrv or .age, so there is no default OUT\n"},
      {{"decrypt-file", c, pw, "other~nrv", "data~nrv"},
       "norvane-cli: 'data' exists; use --force to replace it\n"},
      {{"encrypt-file", c, pw, "-f", "data", "data"}, "norvane-cli: 'data' is given twice\n"},
      {{"encrypt-file", c, pw, "-f", "data", "data~nrv"},
       "norvane-cli: 'data~nrv' is both an IN and an OUT\n"},
      {{"encrypt-file", c, pw, "-o", "x", "data", "big"},
       "norvane-cli: option '--out' takes a single IN; several INs go each to its default "
       "OUT\nTry 'norvane-cli --help' for more information.\n"},
  };
  for (const auto& [args, err] : refused) {
    SCOPED_TRACE(testing::PrintToString(args));
    r = Tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(folder_.Entries(), before);
  }
}

TEST_P(CliTool, TextLinesMatchTheWindowsCommands) {
  // UTF-8 lines as the window shows them: a Windows-1252 letter, the euro, a control picture.
  const std::vector<std::string> shown = {"caf\xC3\xA9 \xE2\x82\xAC", "", "nul \xE2\x90\x80 tab\t"};
  const std::string input = shown[0] + "\r\n" + shown[1] + "\n" + shown[2] + "\n";
  auto r =
      Tool({"encrypt-text", "-c", CipherOption(), "--passphrase-fd", "3"}, input, kPassphraseUtf8);
  ASSERT_EQ(r.status, 0) << r.err;
  TextLines expected;
  EncryptLines(DisplayUtf8LinesToBytes(shown), passphrase_, Cipher(), expected);
  std::string expectedOut;
  for (const auto& line : expected) expectedOut += line + "\n";
  EXPECT_EQ(r.out, expectedOut);

  // Back from a FILE, with the passphrase as the first line of standard input.
  WriteFile(folder_ / "lines", r.out);
  r = Tool({"decrypt-text", "-c", CipherOption(), "--passphrase-fd", "0", "lines"},
           kPassphraseUtf8 + "\nignored");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, shown[0] + "\n\n" + shown[2] + "\n");

  // --raw gives the bytes themselves.
  r = Tool({"decrypt-text", "-c", CipherOption(), "--raw", "--passphrase-file", "pw", "-"},
           expectedOut);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("caf\xE9 \x80\n\nnul \0 tab\t\n", 19));
}

TEST_P(CliTool, TextFailuresKeepStdoutForData) {
  auto r = Tool({"encrypt-text", "-c", CipherOption(), "--passphrase-file", "pw"},
                "fine\nnot \xE4\xB8\xAD fine\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(
      r.err,
      "norvane-cli: standard input: Line 2: the character \"\xE4\xB8\xAD\" (U+4E2D) is not in the "
      "Windows-1252 character set\n");

  r = Tool({"encrypt-text", "-c", CipherOption(), "--passphrase-file", "pw"}, "one\ntwo\n");
  ASSERT_EQ(r.status, 0);
  const std::string good = r.out;
  r = Tool({"decrypt-text", "-c", CipherOption(), "--passphrase-file", "pw"},
           good + "abcde\nxyz=\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "one\ntwo\n");
  EXPECT_EQ(r.err, "norvane-cli: standard input: Base64: Incorrect string format\n");
}

TEST_P(CliTool, StreamsGiveTheBytesOfTheFileCommands) {
  WritePassphraseFile(folder_ / "wrong-pw", "not it\n");
  const std::string pw = "--passphrase-file=pw", c = "--cipher=" + CipherOption();
  // Around the block and chunk boundaries, where the final piece and the last read meet.
  for (const std::size_t size : {0, 1, 7, 15, 8192, 8193, 8192 * 3 + 9, 100000}) {
    SCOPED_TRACE(size);
    const std::string plain = RandomBytes(size, static_cast<unsigned>(size));
    WriteFile(folder_ / "plain", plain);
    ASSERT_EQ(EncryptFileCommand("plain", "lib~nrv", passphrase_, algorithms_, InFolder()).result,
              FileCommandResult::Encrypted);
    const std::string sealed = ReadFile(folder_ / "lib~nrv");

    auto r = Tool({"encrypt-file", c, pw, "-"}, plain);  // no -o: standard output
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == sealed);
    r = Tool({"encrypt-file", c, pw, "-o", "-", "plain"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == sealed);
    r = Tool({"decrypt-file", c, pw, "-"}, sealed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == plain);
    // From standard input into a named OUT, which appears whole or not at all.
    r = Tool({"decrypt-file", c, pw, "-f", "-o", "back", "-"}, sealed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadFile(folder_ / "back") == plain);

    // The check block is read and refused before a byte of plaintext goes out.
    r = Tool({"decrypt-file", c, "--passphrase-file=wrong-pw", "-"}, sealed);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "norvane-cli: standard input: Incorrect passphrase\n");
  }
  EXPECT_FALSE(FileExists(folder_ / "-"));

  // A file named '-' is reached as ./-, and only so.
  WriteFile(folder_ / "-", "dash");
  auto r = Tool({"encrypt-file", c, pw, "./-"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Tool({"decrypt-file", c, pw, "-o", "-", "./-~nrv"});
  EXPECT_EQ(r.out, "dash");
  // Nothing to replace in a FIFO or a device: written in place, no --force.
  r = Tool({"encrypt-file", c, pw, "-o", "/dev/null", "data"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string fifo = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadFile(fifo); });
  r = Tool({"encrypt-file", c, pw, "-o", "pipe", "data"});
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(EncryptFileCommand("data", "data.lib", passphrase_, algorithms_, InFolder()).result,
            FileCommandResult::Encrypted);
  EXPECT_TRUE(received == ReadFile(folder_ / "data.lib"));
}

TEST_P(CliTool, APipeThatDeliversInPiecesGivesTheContainerOfTheWhole) {
  // Reads from a pipe return what has arrived: here a piece that ends inside a block, then
  // the rest. Only the end of the input may fall to the final-piece rule.
  const std::string plain = RandomBytes(3000 + 8192 + 11, 21);
  WriteFile(folder_ / "plain", plain);
  ASSERT_EQ(EncryptFileCommand("plain", "lib~nrv", passphrase_, algorithms_, InFolder()).result,
            FileCommandResult::Encrypted);
  const std::string fifo = folder_ / "feed";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int feed = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(feed, 0);
  const std::string prefix = folder_.Path() + ".run";
  const pid_t child = StartCli(
      {{"encrypt-file", "-c", CipherOption(), "--passphrase-file", "pw", "-o", "-", "feed"},
       folder_.Path(),
       "",
       std::nullopt},
      prefix);
  ASSERT_EQ(::write(feed, plain.data(), 3000), 3000);
  ASSERT_TRUE(WaitUntilPipeIsRead(feed));  // the tool has taken the first piece
  const auto rest = static_cast<ssize_t>(plain.size() - 3000);
  ASSERT_EQ(::write(feed, plain.data() + 3000, static_cast<std::size_t>(rest)), rest);
  ::close(feed);
  const CliResult r = FinishCli(child, prefix);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == ReadFile(folder_ / "lib~nrv"));
}

TEST_P(CliTool, NoContainerOnATerminalAndPlaintextOnlyWhenAsked) {
  const std::string pw = "--passphrase-file=pw", c = "--cipher=" + CipherOption();
  // Small enough for the terminal to hold until the test reads it.
  WriteFile(folder_ / "short", "hello");
  ASSERT_EQ(EncryptFileCommand("short", "short~nrv", passphrase_, algorithms_, InFolder()).result,
            FileCommandResult::Encrypted);
  const std::string sealed = ReadFile(folder_ / "short~nrv");
  struct Case {
    std::vector<std::string> args;
    std::string stdinText;
    int status;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"encrypt-file", c, pw, "-"}, "hello", 2, ""},
      {{"encrypt-file", c, pw, "-o", "-", "short"}, "", 2, ""},
      {{"decrypt-file", c, pw, "-"}, sealed, 2, ""},
      {{"decrypt-file", c, pw, "-o", "-", "-"}, sealed, 0, "hello"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::PrintToString(k.args));
    CliRun run{k.args, folder_.Path(), k.stdinText, std::nullopt};
    run.stdoutTerminal = true;
    const CliResult r = RunCli(run);
    EXPECT_EQ(r.status, k.status) << r.err;
    EXPECT_TRUE(r.out == k.out) << r.out.size();
  }
}

TEST(CliStreams, TarThroughStandardInputAndOutputAndBack) {
  TempFolder folder;
  WritePassphraseFile(folder / "pw", "tar pass\n");
  ::mkdir((folder / "tree").c_str(), 0755);
  ::mkdir((folder / "tree/sub").c_str(), 0755);
  WriteFile(folder / "tree/sub/big", RandomBytes(300001, 3));
  WriteFile(folder / "tree/.hidden", "h");
  // Through pipes, which deliver the bytes in pieces of their own size (tar writes 10240-byte
  // records): the container must not depend on them.
  const std::string cli = NORVANE_CLI_PATH;
  const std::string script =
      "cd '" + folder.Path() + "' && mkdir out && tar cf - tree | tee plain.tar | " + cli +
      " encrypt-file -q --passphrase-file pw - > tree.tar~nrv && " + cli +
      " encrypt-file -q --passphrase-file pw plain.tar && cat tree.tar~nrv | " + cli +
      " decrypt-file -q --passphrase-file pw - | tee back.tar | tar xf - -C out";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_TRUE(ReadFile(folder / "tree.tar~nrv") == ReadFile(folder / "plain.tar~nrv"));
  EXPECT_TRUE(ReadFile(folder / "back.tar") == ReadFile(folder / "plain.tar"));
  EXPECT_TRUE(ReadFile(folder / "out/tree/sub/big") == ReadFile(folder / "tree/sub/big"));
  EXPECT_EQ(ReadFile(folder / "out/tree/.hidden"), "h");
}

TEST_P(CliTool, InterruptCancelsAndLeavesNothing) {
  // The exit status is 128 + the signal, as a shell reports a process the signal ended.
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(signal);
    // The input is a pipe the test feeds, so the tool is surely mid-file when the signal comes.
    const std::string fifo = folder_ / "feed";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int feed = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(feed, 0);
    const auto before = folder_.Entries();
    const std::string prefix = folder_.Path() + ".run";
    const pid_t child = StartCli(
        {{"encrypt-file", "-c", CipherOption(), "--passphrase-file", "pw", "-o", "out", "feed"},
         folder_.Path(),
         "",
         std::nullopt},
        prefix);
    const std::string chunk(8192, 'x');
    ASSERT_EQ(::write(feed, chunk.data(), chunk.size()), 8192);
    // Once the pipe is empty the tool has taken the first chunk: it is inside the command,
    // with its interrupt handling in place. A tool that never gets there, or never stops,
    // fails the test within its own deadline rather than the suite's.
    WaitUntilPipeIsRead(feed);
    ::kill(child, signal);
    ASSERT_EQ(::write(feed, chunk.data(), chunk.size()), 8192);
    ::close(feed);
    const CliResult r = FinishCli(child, prefix, std::chrono::seconds(20));
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.err, "norvane-cli: feed: Operation cancelled\n");
    EXPECT_EQ(folder_.Entries(), before);
    ::unlink(fifo.c_str());
  }
}

TEST(CliInformation, HelpVersionAndCipherList) {
  TempFolder folder;
  auto r = RunCli({{"--help"}, folder.Path(), "", std::nullopt});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Exit status:"), std::string::npos);
  for (const char* command : {"encrypt-file", "decrypt-file", "encrypt-text", "decrypt-text"}) {
    r = RunCli({{command, "--help"}, folder.Path(), "", std::nullopt});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with(std::string("Usage: norvane-cli ") + command)) << r.out;
  }
  r = RunCli({{"--version"}, folder.Path(), "", std::nullopt});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("norvane-cli ")) << r.out;

  r = RunCli({{"ciphers"}, folder.Path(), "", std::nullopt});
  EXPECT_EQ(r.status, 0);
  std::string names;
  for (const auto& c : CreateCipherComponents()) names += c->Algorithm() + "\n";
  EXPECT_EQ(r.out, names);
}

TEST(CliInformation, ControlCharactersInMessagesAreEscaped) {
  TempFolder folder;
  const auto r = RunCli(
      {{"frob\x1B[2J\nnorvane-cli: File encrypted\xC2\x9B"}, folder.Path(), "", std::nullopt});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with(
      "norvane-cli: unknown command 'frob\\x1B[2J\\x0Anorvane-cli: File encrypted\\x9B'\n"))
      << r.err;
}

NORVANE_FOR_EVERY_CIPHER(CliTool);

}  // namespace
}  // namespace norvane::test
