#include "tests/support/age_client.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace norvane::age::test {

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(60);

std::size_t Count(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

AgeClientRun RunAgeClient(const std::vector<std::string>& args, const std::string& passphrase) {
  std::vector<char*> argv;
  std::vector<std::string> words = {"age"};
  words.insert(words.end(), args.begin(), args.end());
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return {};
  if (child == 0) {
    ::execvp("age", argv.data());
    ::_exit(127);
  }
  AgeClientRun run;
  std::size_t answered = 0;
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      break;
    }
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 200) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO once the client has closed the terminal
    run.terminal.append(buffer, static_cast<std::size_t>(got));
    // Every prompt names the passphrase and ends in ": ".
    for (const std::size_t prompts = Count(run.terminal, "passphrase"); answered < prompts;
         ++answered) {
      const std::string line = passphrase + "\n";
      if (::write(master, line.data(), line.size()) < 0) break;
    }
  }
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.exitStatus = WEXITSTATUS(status);
  ::close(master);
  return run;
}

}  // namespace norvane::age::test
