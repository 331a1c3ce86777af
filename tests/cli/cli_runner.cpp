#include "tests/cli/cli_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/commands/temp_folder.h"

namespace norvane::test {

namespace {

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
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::setsid();  // no controlling terminal: the tool must never wait for a prompt here
  if (!run.folder.empty() && ::chdir(run.folder.c_str()) != 0) ::_exit(121);
  RedirectFromFile(prefix + ".in", 0, O_RDONLY);
  RedirectFromFile(prefix + ".out", 1, O_WRONLY | O_CREAT | O_TRUNC);
  RedirectFromFile(prefix + ".err", 2, O_WRONLY | O_CREAT | O_TRUNC);
  if (run.fd3Text) RedirectFromFile(prefix + ".fd3", 3, O_RDONLY);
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

CliResult FinishCli(pid_t child, const std::string& prefix) {
  int status = 0;
  ::waitpid(child, &status, 0);
  CliResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(prefix + ".out");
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
