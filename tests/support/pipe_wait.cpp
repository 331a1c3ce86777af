#include "tests/support/pipe_wait.h"

#include <sys/ioctl.h>

#include <thread>

#include <gtest/gtest.h>

namespace norvane::test {

bool WaitUntilPipeIsRead(int fd, std::chrono::milliseconds longest) {
  const auto deadline = std::chrono::steady_clock::now() + longest;
  for (;;) {
    int unread = 0;
    if (::ioctl(fd, FIONREAD, &unread) != 0) {
      ADD_FAILURE() << "the pipe cannot say what it holds";
      return false;
    }
    if (unread == 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace norvane::test
