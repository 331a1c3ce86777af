#pragma once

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

}  // namespace norvane::cli
