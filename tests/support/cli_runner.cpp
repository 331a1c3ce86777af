#include "tests/support/cli_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>

#include "tests/support/temp_folder.h"

namespace norvane::test {

namespace {

// The terminal ends that the test reads back, by child.
std::map<pid_t, int>& TerminalMasters() {
  static std::map<pid_t, int> masters;
  return masters;
}

// The controlling terminals' ends and the lines still to type at them, by child.
struct Prompted {
  int master;
  int slave;  // kept open here to read the tool's terminal settings: the master has its own
  std::vector<std::string> lines;
};
std::map<pid_t, Prompted>& PromptedTerminals() {
  static std::map<pid_t, Prompted> terminals;
  return terminals;
}

// A pseudo-terminal's two ends, or -1 for both. A raw one passes bytes as written, no LF to
// CR LF; the other is a terminal as a user has it, echo on.
std::pair<int, int> OpenTerminal(bool raw) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {-1, -1};
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  termios settings{};
  if (raw && slave >= 0 && ::tcgetattr(slave, &settings) == 0) {
    ::cfmakeraw(&settings);
    ::tcsetattr(slave, TCSANOW, &settings);
  }
  return {master, slave};
}

// Appends what the terminal has written to text, waiting up to timeoutMs for the first of it.
void ReadTerminal(int master, std::string& text, int timeoutMs) {
  pollfd ready{master, POLLIN, 0};
  char buffer[4096];
  for (ssize_t got = 1; got > 0 && ::poll(&ready, 1, timeoutMs) > 0; timeoutMs = 0) {
    got = ::read(master, buffer, sizeof buffer);
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  }
}

bool HasEnded(pid_t child) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid != 0;
}

std::size_t CountPrompts(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("assphrase: "); at != std::string::npos;
       at = text.find("assphrase: ", at + 1)) {
    ++count;
  }
  return count;
}

// Types each line at its prompt: after the prompt has appeared and echo is off, since the
// prompt flushes what was typed before it. Gives up when the tool ends or a minute passes.
void TypeAtPrompts(pid_t child, Prompted& terminal, std::string& shown) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (std::size_t typed = 0; typed < terminal.lines.size();) {
    if (std::chrono::steady_clock::now() > end || HasEnded(child)) return;
    ReadTerminal(terminal.master, shown, 10);
    termios settings{};
    if (CountPrompts(shown) <= typed || ::tcgetattr(terminal.slave, &settings) != 0 ||
        (settings.c_lflag & ECHO) != 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    const std::string line = terminal.lines[typed++] + "\n";
    if (::write(terminal.master, line.data(), line.size()) < 0) return;
  }
}

void RedirectFromFile(const std::string& path, int target, int flags) {
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) ::_exit(120);
  if (fd != target) {
    ::dup2(fd, target);
    ::close(fd);
  }
}

}  // namespace

void WritePassphraseFile(const std::string& path, const std::string& text) {
  WriteFile(path, text);
  if (::chmod(path.c_str(), 0600) != 0) throw std::runtime_error("cannot chmod " + path);
}

pid_t StartCli(const CliRun& run, const std::string& prefix) {
  WriteFile(prefix + ".in", run.stdinText);
  // Made here, not only in the child: a child killed before it redirects still leaves output
  // files to collect.
  WriteFile(prefix + ".out", "");
  WriteFile(prefix + ".err", "");
  if (run.fd3Text) WriteFile(prefix + ".fd3", *run.fd3Text);
  const bool prompted = !run.typedAtPrompts.empty();
  const auto [master, slave] =
      run.stdoutTerminal || prompted ? OpenTerminal(!prompted) : std::pair{-1, -1};
  const pid_t child = ::fork();
  if (child != 0) {
    if (slave >= 0 && !prompted) ::close(slave);
    if (master >= 0 && prompted) PromptedTerminals()[child] = {master, slave, run.typedAtPrompts};
    if (master >= 0 && !prompted) TerminalMasters()[child] = master;
    return child;
  }
  // No controlling terminal unless the test types at one: otherwise the tool must never wait
  // for a prompt here.
  ::setsid();
  if (prompted && (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0)) ::_exit(125);
  if (!run.folder.empty() && ::chdir(run.folder.c_str()) != 0) ::_exit(121);
  RedirectFromFile(prefix + ".in", 0, O_RDONLY);
  RedirectFromFile(prefix + ".out", 1, O_WRONLY | O_CREAT | O_TRUNC);
  RedirectFromFile(prefix + ".err", 2, O_WRONLY | O_CREAT | O_TRUNC);
  if (run.fd3Text) RedirectFromFile(prefix + ".fd3", 3, O_RDONLY);
  if (run.stdoutTerminal && !prompted && (slave < 0 || ::dup2(slave, 1) != 1)) ::_exit(124);
  // Nothing the test runner left open reaches the tool: a descriptor limit counts from here.
  ::close_range(run.fd3Text ? 4 : 3, ~0U, 0);
  if (run.openFiles > 0) {
    const rlimit limit{static_cast<rlim_t>(run.openFiles), static_cast<rlim_t>(run.openFiles)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(123);
  }
  std::vector<char*> argv;
  std::string program = NORVANE_CLI_PATH;
  argv.push_back(program.data());
  std::vector<std::string> args = run.args;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(122);
}

CliResult FinishCli(pid_t child, const std::string& prefix,
                    std::optional<std::chrono::milliseconds> deadline) {
  std::string shown;
  const auto prompted = PromptedTerminals().find(child);
  if (prompted != PromptedTerminals().end()) TypeAtPrompts(child, prompted->second, shown);
  int status = 0;
  if (deadline) {
    const auto end = std::chrono::steady_clock::now() + *deadline;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  } else {
    ::waitpid(child, &status, 0);
  }
  CliResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.endedBySignal = WIFSIGNALED(status);
  result.out = ReadFile(prefix + ".out");
  if (const auto master = TerminalMasters().find(child); master != TerminalMasters().end()) {
    // What reached the terminal waits in it until read; EIO once it is empty and closed.
    ::fcntl(master->second, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t got; (got = ::read(master->second, buffer, sizeof buffer)) > 0;) {
      result.out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master->second);
    TerminalMasters().erase(master);
  }
  if (prompted != PromptedTerminals().end()) {
    ReadTerminal(prompted->second.master, shown, 0);
    result.terminal = shown;
    ::close(prompted->second.master);
    ::close(prompted->second.slave);
    PromptedTerminals().erase(prompted);
  }
  result.err = ReadFile(prefix + ".err");
  for (const char* ending : {".in", ".out", ".err", ".fd3"}) ::unlink((prefix + ending).c_str());
  return result;
}

CliResult RunCli(const CliRun& run) {
  // The redirection files live beside the test's folder, so they never count as left behind.
  char pattern[] = "/tmp/norvane-cli-run-XXXXXX";
  const int fd = ::mkstemp(pattern);
  if (fd >= 0) ::close(fd);
  const std::string prefix = pattern;
  const CliResult result = FinishCli(StartCli(run, prefix), prefix);
  ::unlink(prefix.c_str());
  return result;
}

}  // namespace norvane::test
