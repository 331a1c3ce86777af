#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace norvane::cli {

namespace {

// Atomic rather than volatile: the commands of several files read it from their own threads.
// The signal number, 0 while none has come.
std::atomic<int> raised = 0;
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
struct sigaction previousInt;
struct sigaction previousTerm;

extern "C" void RaiseFlag(int signal) {
  raised = signal;
}

}  // namespace

InterruptFlag::InterruptFlag() {
  raised = 0;
  struct sigaction action {};
  action.sa_handler = RaiseFlag;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a prompt waiting on the terminal must wake up to notice the flag.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

InterruptFlag::~InterruptFlag() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

bool InterruptFlag::Raised() noexcept {
  return raised != 0;
}

int InterruptFlag::Signal() noexcept {
  return raised;
}

}  // namespace norvane::cli
