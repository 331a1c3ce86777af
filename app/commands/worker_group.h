#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

#include "app/commands/work_pool.h"

namespace norvane {

// A share of the pool's threads for independent pieces of work, such as the chunks of an age
// payload, each sealed and opened on its own: a batch of them runs on that many threads at once.
class WorkerGroup {
 public:
  // threads counts the calling one; 1 runs everything on it.
  explicit WorkerGroup(unsigned threads) noexcept : threads_(std::max(threads, 1u)) {}

  // Calls work(i) for every i below count, on all threads, and returns once every call has
  // ended; the first exception one raised is raised here.
  void Run(std::size_t count, const std::function<void(std::size_t)>& work) {
    WorkPool::Shared().Run(threads_, count, [&work](std::size_t i, unsigned) { work(i); });
  }

  unsigned Threads() const noexcept { return threads_; }

 private:
  unsigned threads_;
};

}  // namespace norvane
