#pragma once

// Ctrl-C and a request to end the program (SIGINT and SIGTERM; Ctrl-C, Ctrl-Break and the
// console closing on Windows) cancel a running command instead of killing it half way.
namespace norvane::platform {

// While one exists, those events only raise a flag, so a running command can stop at its
// next chunk and clean up. The previous handling comes back when it is destroyed. A thread
// that waits in a system call (the open of a FIFO, a read or a write on a pipe) is woken:
// once the flag is up, every thread of the run (the one that made the flag, and those an
// InterruptibleThread names) is interrupted again every few milliseconds until it leaves the
// run, so a wait it entered just after the first event ends too. Flags nest; all are made and
// destroyed by the program's main thread.
class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  static bool Raised() noexcept;
  // The status a cancelled run ends with, as a shell reports a process the event ended:
  // 130 for Ctrl-C, 143 for a request to end; 0 while no event has come.
  static int ExitStatus() noexcept;
};

// Names the calling thread, for as long as it exists, as one that an interrupt must wake.
class InterruptibleThread {
 public:
  InterruptibleThread();
  ~InterruptibleThread();
  InterruptibleThread(const InterruptibleThread&) = delete;
  InterruptibleThread& operator=(const InterruptibleThread&) = delete;
};

}  // namespace norvane::platform
