#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace norvane::age {

// The memory one scrypt run at work factor logN takes (r = 8): 1 KiB times 2^logN, and a
// little for its buffers.
std::uint64_t ScryptMemoryBytes(int logN) noexcept;

// What the system can still give this process without swapping: MemAvailable from
// /proc/meminfo, or less where a cgroup's memory.max says so. Nothing when neither can be read.
std::optional<std::uint64_t> AvailableMemoryBytes();

// Lets scrypt runs go only as many at once as the available memory allows, with a quarter of
// it kept back as headroom: each file may ask for gigabytes, and several files are opened at
// once. A run that does not fit waits until others end; one run alone always goes, since
// waiting would not make more memory. Process-wide, for every command.
class ScryptMemory {
 public:
  // Held while one run works; the memory goes back when it ends.
  class Reservation {
   public:
    explicit Reservation(std::uint64_t bytes);
    ~Reservation();
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

   private:
    std::uint64_t bytes_;
  };

  // Says whether a waiting run should stop: the program's interruption (SIGINT, SIGTERM).
  // A wait that it ends raises OperationCancelled. By default nothing stops a wait.
  static void SetStopCheck(std::function<bool()> stop);
  // Where the available memory comes from; AvailableMemoryBytes unless a test says otherwise.
  static void SetAvailableMemorySource(std::function<std::optional<std::uint64_t>()> source);
  // Runs under way, for tests.
  static unsigned Running() noexcept;
};

}  // namespace norvane::age
