#pragma once

#include <cstddef>
#include <cstdint>

#include "app/age/byte_stream.h"
#include "app/commands/work_pool.h"

namespace norvane::age {

// Writes one buffer at a time to a sink on a thread of the pool, so that the next batch of
// chunks is read and sealed or opened while the last one is written. The caller keeps a
// buffer unchanged until the write after it has started.
class BackgroundWrite {
 public:
  explicit BackgroundWrite(ByteSink& sink) noexcept : sink_(sink) {}
  // Destroying it waits for a write still under way, whatever it raised.
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;

  // Waits for the write before (raising its error), then starts writing size bytes of data.
  void Start(const std::uint8_t* data, std::size_t size);
  // Waits for the write under way and raises its error.
  void Wait();

 private:
  ByteSink& sink_;
  WorkPool::Job pending_;
};

}  // namespace norvane::age
