#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "app/commands/work_pool.h"

namespace norvane {

// Writes one buffer at a time on a thread of the pool, so that the caller makes the next one
// (reads, decrypts, seals it) while the last is written. The caller keeps a buffer unchanged
// until the write after it has started. Destroying it waits for a write still under way,
// whatever it raised.
class WriteBehind {
 public:
  using Write = std::function<void(const std::uint8_t* data, std::size_t size)>;

  explicit WriteBehind(Write write) noexcept : write_(std::move(write)) {}
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Waits for the write before (raising its error), then starts writing size bytes of data.
  void Start(const std::uint8_t* data, std::size_t size);
  // Waits for the write under way and raises its error.
  void Wait();

 private:
  Write write_;
  WorkPool::Job pending_;  // last: it ends before write_ goes
};

}  // namespace norvane
