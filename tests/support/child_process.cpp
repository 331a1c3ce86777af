#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>

namespace norvane::test {

namespace {

constexpr uid_t kNobody = 65534;

void GiveToNobody(const std::string& folder) {
  std::error_code ignored;
  [[maybe_unused]] int result = ::chown(folder.c_str(), kNobody, kNobody);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    result = ::lchown(entry.path().c_str(), kNobody, kNobody);
  }
}

}  // namespace

std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

std::string InChild(const std::function<std::string()>& body, bool asUnprivileged,
                    const std::string& folder) {
  const bool drop = asUnprivileged && ::geteuid() == 0;
  if (drop && !folder.empty()) GiveToNobody(folder);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string message;
    if (drop && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      message = "cannot become nobody";
    } else {
      try {
        message = body();
      } catch (const std::exception& error) {
        message = error.what();
      }
    }
    [[maybe_unused]] auto ignored = ::write(pipeFds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "child ended by signal " + std::to_string(WTERMSIG(status));
  return message;
}

}  // namespace norvane::test
