#include "cli/interrupt.h"

#include <termios.h>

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

// Signals whose default action ends the process, SIGINT and SIGTERM aside. SIGKILL cannot be
// caught; SIGSTOP and SIGTSTP only pause it.
constexpr int kEndingSignals[] = {SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS,
                                  SIGFPE,  SIGILL,  SIGABRT,   SIGTRAP, SIGSYS};
constexpr int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
struct sigaction previousEnding[kEndingSignalCount];
int terminalFd = -1;
termios savedTerminal;

extern "C" void RestoreTerminalAndEnd(int signal) {
  ::tcsetattr(terminalFd, TCSANOW, &savedTerminal);
  // The handler was installed to run once: the default action follows at once.
  ::raise(signal);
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

TerminalRestoredOnSignal::TerminalRestoredOnSignal(int fd, const termios& saved) {
  terminalFd = fd;
  savedTerminal = saved;
  struct sigaction action {};
  action.sa_handler = RestoreTerminalAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], &action, &previousEnding[i]);
  }
}

TerminalRestoredOnSignal::~TerminalRestoredOnSignal() {
  for (int i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], &previousEnding[i], nullptr);
  }
  terminalFd = -1;
}

}  // namespace norvane::cli
