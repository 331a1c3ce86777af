#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace norvane {

// Threads that share out independent pieces of work, such as the chunks of an age payload,
// each sealed and opened on its own: a batch of them runs on all threads at once. The threads
// live as long as this object and wait between batches.
class WorkerGroup {
 public:
  // threads counts the calling one; 1 runs everything on it.
  explicit WorkerGroup(unsigned threads);
  ~WorkerGroup();
  WorkerGroup(const WorkerGroup&) = delete;
  WorkerGroup& operator=(const WorkerGroup&) = delete;

  // Calls work(i) for every i below count, on all threads, and returns once every call has
  // ended; the first exception one raised is raised here.
  void Run(std::size_t count, const std::function<void(std::size_t)>& work);

  unsigned Threads() const noexcept { return static_cast<unsigned>(threads_.size()) + 1; }

 private:
  void Serve();
  // Asks every thread to end and joins them.
  void StopAll() noexcept;
  void Share() noexcept;

  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_ = 0;
  std::exception_ptr failure_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::uint64_t generation_ = 0;
  unsigned busy_ = 0;
  bool stopping_ = false;
  // Plain threads and a stop flag rather than std::jthread, which not every standard library
  // in use has yet.
  std::vector<std::thread> threads_;  // last: they stop and join before the rest goes
};

}  // namespace norvane
