// norvane-cli ended by a signal while it holds a passphrase: no core file, and a terminal
// whose echo it turned off gets it back.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace norvane::test {
namespace {

using std::chrono::steady_clock;

pid_t StartTool(std::vector<std::string> args, const std::string& folder, int terminal) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::setsid();
  if (terminal >= 0) {
    ::ioctl(terminal, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) ::dup2(terminal, fd);
  } else {
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
  }
  if (::chdir(folder.c_str()) != 0) ::_exit(121);
  const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  ::setrlimit(RLIMIT_CORE, &unlimited);
  std::string program = NORVANE_CLI_PATH;
  std::vector<char*> argv{program.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// The wait status, or -1 when the child is still there after the deadline (it is then killed).
int WaitWithDeadline(pid_t child, std::chrono::seconds deadline) {
  const auto end = steady_clock::now() + deadline;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

TEST(Crash, NoCoreFileHoldsThePassphrase) {
  // The tool waits: on a passphrase file that is a pipe, or, with the passphrase read, on the
  // text it is to encrypt. Either way it has a passphrase, or is about to, when it crashes.
  TempFolder folder;
  ::mkfifo((folder / "pw").c_str(), 0600);
  ::mkfifo((folder / "text").c_str(), 0600);
  for (const int signal : {SIGSEGV, SIGQUIT, SIGABRT}) {
    for (const bool passphraseGiven : {false, true}) {
      SCOPED_TRACE(std::to_string(signal) + (passphraseGiven ? " at the text" : " at the pw"));
      const pid_t child =
          StartTool({"encrypt-text", "--passphrase-file", "pw", "text"}, folder.Path(), -1);
      const int pw = ::open((folder / "pw").c_str(), O_WRONLY | O_CLOEXEC);
      int text = -1;
      if (passphraseGiven) {
        ASSERT_EQ(::write(pw, "secret\n", 7), 7);
        ::close(pw);
        text = ::open((folder / "text").c_str(), O_WRONLY | O_CLOEXEC);  // the tool is there
      }
      ::kill(child, signal);
      const int status = WaitWithDeadline(child, std::chrono::seconds(20));
      ::close(passphraseGiven ? text : pw);
      ASSERT_NE(status, -1);
      EXPECT_FALSE(WCOREDUMP(status));
      EXPECT_EQ(folder.Entries(), (std::set<std::string>{"pw", "text"}));
      for (const auto& name : folder.Entries()) {
        if (name != "pw" && name != "text") ::unlink((folder / name).c_str());
      }
    }
  }
}

bool EchoOn(int terminal) {
  termios settings{};
  return ::tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

// Reads the terminal's output until it shows text, for at most the deadline.
bool WaitForOutput(int master, const std::string& text, std::chrono::seconds deadline) {
  std::string seen;
  const auto end = steady_clock::now() + deadline;
  while (seen.find(text) == std::string::npos && steady_clock::now() < end) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 50) == 1) {
      char buffer[256];
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
  }
  return seen.find(text) != std::string::npos;
}

TEST(Crash, TerminalGetsItsEchoBackWhateverSignalEndsThePrompt) {
  TempFolder folder;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGSEGV}) {
    SCOPED_TRACE(signal);
    int master = -1, terminal = -1;
    ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(EchoOn(terminal));
    const pid_t child = StartTool({"encrypt-text"}, folder.Path(), terminal);
    ASSERT_TRUE(WaitForOutput(master, "Passphrase: ", std::chrono::seconds(20)));
    const auto end = steady_clock::now() + std::chrono::seconds(20);
    while (EchoOn(terminal) && steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(EchoOn(terminal)) << "the prompt never turned echo off";
    ::kill(child, signal);
    EXPECT_NE(WaitWithDeadline(child, std::chrono::seconds(20)), -1);
    EXPECT_TRUE(EchoOn(terminal));
    ::close(master);
    ::close(terminal);
  }
}

}  // namespace
}  // namespace norvane::test
