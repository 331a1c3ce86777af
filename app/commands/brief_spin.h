#pragma once

#include <chrono>
#include <thread>

namespace norvane {

// Looks at ready for a few microseconds, giving the processor to others between looks, and
// says whether it came to hold. A thread that hands work to another and waits for it (a range
// of a chunk, a chunk to write) mostly waits less than the system takes to put it to sleep
// and wake it again; only one that looked in vain goes to sleep.
template <class Ready>
bool SpinBriefly(Ready ready) noexcept {
  constexpr auto kLongest = std::chrono::microseconds(50);
  constexpr int kLooksPerClock = 16;
  const auto until = std::chrono::steady_clock::now() + kLongest;
  for (int look = 1;; ++look) {
    if (ready()) return true;
    if (look % kLooksPerClock == 0 && std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::yield();
  }
}

}  // namespace norvane
