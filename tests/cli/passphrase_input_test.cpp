// Where the passphrase line ends, and that what follows it stays for the command.
#include "cli/passphrase_input.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/commands/posix_file.h"
#include "crypto/exception.h"
#include "tests/support/cli_runner.h"
#include "tests/support/temp_folder.h"

namespace norvane::cli {
namespace {

using test::TempFolder;

TEST(PassphraseLine, EndsAtTheFirstCrOrLfWithCrLfCountedOnce) {
  struct Row {
    std::string_view bytes;
    bool atEnd;
    std::optional<FirstLineEnd> end;
  } rows[] = {
      {"pw\rhello\r", false, FirstLineEnd{2, 3}},
      {"pw\r\nhello", false, FirstLineEnd{2, 4}},
      {"pw\nhello", false, FirstLineEnd{2, 3}},
      {"pw\n\r", false, FirstLineEnd{2, 3}},
      {"pw\r\r\n", false, FirstLineEnd{2, 3}},
      {"\r\n", false, FirstLineEnd{0, 2}},
      {"\n", false, FirstLineEnd{0, 1}},
      {"pw\r", true, FirstLineEnd{2, 3}},
      {"pw", true, FirstLineEnd{2, 2}},
      {"", true, FirstLineEnd{0, 0}},
      // Not yet known: an LF may still follow the CR, or the line go on.
      {"pw\r", false, std::nullopt},
      {"pw", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FindFirstLineEnd(row.bytes, row.atEnd), row.end)
        << testing::PrintToString(std::string(row.bytes)) << " at end " << row.atEnd;
  }
}

// What is left on fd after the passphrase: everything up to the end.
std::string Rest(int fd) {
  std::string rest(1024, '\0');
  rest.resize(ReadFully(fd, rest.data(), rest.size()));
  return rest;
}

TEST(PassphraseLine, WhatFollowsStaysUnreadInAPipeAndInAFile) {
  const struct {
    std::string input, rest;
  } rows[] = {
      {"pw\rhello\rworld\r", "hello\rworld\r"},
      {"pw\r\nhello\r\n", "hello\r\n"},
      {"pw\nhello\n", "hello\n"},
      {"pw\r", ""},
      {"pw", ""},
  };
  TempFolder folder;
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.input));
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], row.input.data(), row.input.size()),
              static_cast<ssize_t>(row.input.size()));
    ::close(ends[1]);
    EXPECT_EQ(ReadFirstLine(ends[0]).View(), "pw");
    EXPECT_EQ(Rest(ends[0]), row.rest);
    ::close(ends[0]);

    test::WriteFile(folder / "input", row.input);
    FileDescriptor file(::open((folder / "input").c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(ReadFirstLine(file.Get()).View(), "pw");
    EXPECT_EQ(Rest(file.Get()), row.rest);
  }
}

// A pipe whose writer keeps it open after a line ended by a CR: the tool reads one byte too
// many there and gives it back, and whatever passes that byte on must not keep it from ending.
TEST(PassphraseLine, APipeLeftOpenAfterTheLineDoesNotKeepTheToolFromEnding) {
  TempFolder folder;
  test::WriteFile(folder / "lines", "hello\n");
  test::WritePassphraseFile(folder / "pw", "pw\n");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string input = "pw\rmore";
  ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  const std::string out = folder / "out";
  const pid_t child = ::fork();
  if (child == 0) {
    const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int nothing = ::open("/dev/null", O_RDWR);
    if (output < 0 || nothing < 0 || ::dup2(nothing, 0) < 0 || ::dup2(output, 1) < 0 ||
        ::dup2(nothing, 2) < 0 || ::dup2(ends[0], 3) < 0 || ::chdir(folder.Path().c_str()) != 0)
      ::_exit(121);
    ::close_range(4, ~0U, 0);
    ::execl(NORVANE_CLI_PATH, NORVANE_CLI_PATH, "encrypt-text", "--passphrase-fd", "3", "lines",
            static_cast<char*>(nullptr));
    ::_exit(122);
  }
  ASSERT_GT(child, 0);
  ::close(ends[0]);
  int status = 0;
  pid_t reaped = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((reaped = ::waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const bool ended = reaped == child;
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ::close(ends[1]);
  ASSERT_TRUE(ended) << "still running with the pipe open";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const test::CliResult back = test::RunCli(
      {{"decrypt-text", "--passphrase-file", "pw", "out"}, folder.Path(), "", std::nullopt});
  EXPECT_EQ(back.out, "hello\n") << back.err;
}

TEST(PassphraseLine, TheLongestLineReadsTheSameWhateverItsBreak) {
  // 192 bytes is the most a line may hold; CR, LF and CR LF must all end it alike.
  const std::string longest(192, 'x');
  for (const char* lineBreak : {"\n", "\r", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string input = longest + lineBreak + "rest";
    ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(ends[1]);
    EXPECT_EQ(ReadFirstLine(ends[0]).View(), longest);
    EXPECT_EQ(Rest(ends[0]), "rest");
    ::close(ends[0]);
  }
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string tooLong = longest + "y\n";
  ASSERT_EQ(::write(ends[1], tooLong.data(), tooLong.size()), static_cast<ssize_t>(tooLong.size()));
  ::close(ends[1]);
  EXPECT_THROW(ReadFirstLine(ends[0]), norvane::Exception);
  ::close(ends[0]);
}

TEST(PassphraseLine, TextAfterACrOnlyPassphraseLineIsEncrypted) {
  TempFolder folder;
  const auto encrypt = [&](const std::string& input) {
    return test::RunCli(
        {{"encrypt-text", "--passphrase-fd", "0"}, folder.Path(), input, std::nullopt});
  };
  const test::CliResult crOnly = encrypt("pw\rhello\rworld\r");
  const test::CliResult lfOnly = encrypt("pw\nhello\nworld\n");
  EXPECT_EQ(crOnly.status, 0) << crOnly.err;
  EXPECT_EQ(std::count(crOnly.out.begin(), crOnly.out.end(), '\n'), 2);
  EXPECT_EQ(crOnly.out, lfOnly.out);
}

// A terminal delivers the line as it is typed; the passphrase is all of it, up to the break.
TEST(PassphraseLine, APassphraseTypedAtTheTerminalIsReadWhole) {
  TempFolder folder;
  const std::string passphrase = "p\xC3\xA4ss \xE2\x82\xAC";  // "päss €"
  test::WritePassphraseFile(folder / "pw", passphrase + "\n");
  test::WriteFile(folder / "lines", "hello\n");
  test::CliRun typed{{"encrypt-text", "lines"}, folder.Path(), "", std::nullopt};
  typed.typedAtPrompts = {passphrase, passphrase};
  const test::CliResult atTerminal = test::RunCli(typed);
  const test::CliResult fromFile = test::RunCli(
      {{"encrypt-text", "--passphrase-file", "pw", "lines"}, folder.Path(), "", std::nullopt});
  EXPECT_EQ(atTerminal.status, 0) << atTerminal.err;
  EXPECT_NE(atTerminal.terminal.find("Repeat passphrase: "), std::string::npos)
      << atTerminal.terminal;
  EXPECT_EQ(atTerminal.out, fromFile.out);
  EXPECT_FALSE(fromFile.out.empty());
}

}  // namespace
}  // namespace norvane::cli
