#pragma once

#include <optional>

#include "platform/interrupts.h"

namespace norvane::cli {

// The platform's flag (see platform/interrupts.h), told to the commands' file calls as well:
// while one exists, their waits that an interrupt ends raise OperationCancelled.
class InterruptFlag {
 public:
  InterruptFlag();
  ~InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  static bool Raised() noexcept { return platform::InterruptFlag::Raised(); }

 private:
  std::optional<platform::InterruptFlag> flag_;
};

using platform::InterruptibleThread;

}  // namespace norvane::cli
