#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/terminal.h"

namespace norvane::platform {

namespace {

// Signals whose default action ends the process, SIGINT and SIGTERM aside: those only raise
// the interrupt flag, whose cancel unwinds to the EchoOff that puts the terminal back. SIGKILL
// cannot be caught; SIGSTOP and SIGTSTP only pause the process.
constexpr int kEndingSignals[] = {SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSEGV, SIGBUS,
                                  SIGFPE,  SIGILL,  SIGABRT,   SIGTRAP, SIGSYS};
constexpr int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
struct sigaction previousEnding[kEndingSignalCount];

// What the handler puts back: static, since a handler sees nothing else.
int echoOffTerminal = -1;
termios savedTerminal;

extern "C" void RestoreTerminalAndEnd(int signal) {
  ::tcsetattr(echoOffTerminal, TCSANOW, &savedTerminal);
  // The handler was installed to run once: the default action follows at once.
  ::raise(signal);
}

void RestoreTerminalOnEndingSignals() {
  struct sigaction action {};
  action.sa_handler = RestoreTerminalAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], &action, &previousEnding[i]);
  }
}

void PutBackEndingSignals() {
  for (int i = 0; i < kEndingSignalCount; ++i) {
    sigaction(kEndingSignals[i], &previousEnding[i], nullptr);
  }
}

}  // namespace

PromptTerminal::PromptTerminal() noexcept
    : input_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)), output_(input_) {}

PromptTerminal::~PromptTerminal() {
  if (input_ >= 0) ::close(input_);
}

bool PromptTerminal::IsOpen() const noexcept {
  return input_ >= 0;
}

int PromptTerminal::Output() const noexcept {
  return output_;
}

int PromptTerminal::Input() const noexcept {
  return input_;
}

EchoOff::EchoOff(const PromptTerminal& terminal) noexcept : input_(terminal.Input()) {
  if (::tcgetattr(input_, &savedTerminal) != 0) return;
  echoOffTerminal = input_;
  RestoreTerminalOnEndingSignals();
  termios quiet = savedTerminal;
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  ::tcsetattr(input_, TCSAFLUSH, &quiet);
  off_ = true;
}

EchoOff::~EchoOff() {
  if (!off_) return;
  ::tcsetattr(input_, TCSANOW, &savedTerminal);
  PutBackEndingSignals();
  echoOffTerminal = -1;
}

}  // namespace norvane::platform
