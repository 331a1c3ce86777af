#include "tests/cli/cli_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>

#include "tests/app/commands/temp_folder.h"

namespace norvane::test {

namespace {

// The terminal ends that the test reads back, by child.
std::map<pid_t, int>& TerminalMasters() {
  static std::map<pid_t, int> masters;
  return masters;
}

// A pseudo-terminal's two ends, or -1 for both.
std::pair<int, int> OpenTerminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {-1, -1};
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  termios raw{};
  if (slave >= 0 && ::tcgetattr(slave, &raw) == 0) {
    ::cfmakeraw(&raw);  // bytes as written, no LF to CR LF
    ::tcsetattr(slave, TCSANOW, &raw);
  }
  return {master, slave};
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

pid_t StartCli(const CliRun& run, const std::string& prefix) {
  WriteFile(prefix + ".in", run.stdinText);
  // Made here, not only in the child: a child killed before it redirects still leaves output
  // files to collect.
  WriteFile(prefix + ".out", "");
  WriteFile(prefix + ".err", "");
  if (run.fd3Text) WriteFile(prefix + ".fd3", *run.fd3Text);
  const auto [master, slave] = run.stdoutTerminal ? OpenTerminal() : std::pair{-1, -1};
  const pid_t child = ::fork();
  if (child != 0) {
    if (slave >= 0) ::close(slave);
    if (master >= 0) TerminalMasters()[child] = master;
    return child;
  }
  ::setsid();  // no controlling terminal: the tool must never wait for a prompt here
  if (!run.folder.empty() && ::chdir(run.folder.c_str()) != 0) ::_exit(121);
  RedirectFromFile(prefix + ".in", 0, O_RDONLY);
  RedirectFromFile(prefix + ".out", 1, O_WRONLY | O_CREAT | O_TRUNC);
  RedirectFromFile(prefix + ".err", 2, O_WRONLY | O_CREAT | O_TRUNC);
  if (run.fd3Text) RedirectFromFile(prefix + ".fd3", 3, O_RDONLY);
  if (run.stdoutTerminal && (slave < 0 || ::dup2(slave, 1) != 1)) ::_exit(124);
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
