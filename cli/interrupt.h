#pragma once

#include <termios.h>

namespace norvane::cli {

// While one exists, SIGINT and SIGTERM only raise a flag, so a running command can stop at its
// next chunk and clean up instead of dying half way. The previous handling comes back when it
// is destroyed.
class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  static bool Raised() noexcept;
  // The signal that raised the flag (SIGINT or SIGTERM), 0 while none has.
  static int Signal() noexcept;
};

// While one exists, every other signal that ends the program (SIGHUP, SIGQUIT, SIGPIPE, a
// crash...) first puts the terminal fd back to saved, then ends the program as it would have.
// SIGINT and SIGTERM are left to InterruptFlag, whose cancel unwinds to the code that saved the
// terminal. One at a time.
class TerminalRestoredOnSignal {
 public:
  TerminalRestoredOnSignal(int fd, const termios& saved);
  ~TerminalRestoredOnSignal();
  TerminalRestoredOnSignal(const TerminalRestoredOnSignal&) = delete;
  TerminalRestoredOnSignal& operator=(const TerminalRestoredOnSignal&) = delete;
};

}  // namespace norvane::cli
