#pragma once

#include <termios.h>

namespace norvane::cli {

// While one exists, SIGINT and SIGTERM only raise a flag, so a running command can stop at its
// next chunk and clean up instead of dying half way. The previous handling comes back when it
// is destroyed. A thread that waits in a system call (the open of a FIFO, a read or a write
// on a pipe) is woken: once the flag is up, every thread of the run (the one that made the
// flag, and those an InterruptibleThread names) gets the signal again every few
// milliseconds until it leaves the run, so a wait it entered just after the first signal
// ends too, and the commands' waits raise OperationCancelled.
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

// Names the calling thread, for as long as it exists, as one that an interrupt must wake.
class InterruptibleThread {
 public:
  InterruptibleThread();
  ~InterruptibleThread();
  InterruptibleThread(const InterruptibleThread&) = delete;
  InterruptibleThread& operator=(const InterruptibleThread&) = delete;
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
