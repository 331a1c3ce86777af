#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace norvane {

// The threads of the process: every piece of work that runs beside the calling thread runs
// on one of them, whether it shares out the ranges of a chunk, the pieces of a digest or the
// files of a run, or reads and writes beside the cipher, or keeps the window drawing. A
// thread is made the first time no idle one is there and then waits for the next job, so a
// run of many small files, or a fuzzer's millions of inputs, pays for making threads once.
//
// A job never waits for a free thread: one that finds every thread busy gets a new one, so
// jobs may start jobs of their own (the files of a run each decrypting on several threads)
// without the risk of all of them waiting for each other.
class WorkPool {
 public:
  // The name a thread takes back once a job that named it has ended.
  static constexpr const char* kIdleThreadName = "norvane-pool";

  // The processors the system runs this process on, 0 when it does not say.
  static unsigned ProcessorCount() noexcept;

  // The one pool of the process, made at its first use.
  static WorkPool& Shared();

  WorkPool() = default;
  // Asks every thread to end and joins it; every job must have been waited for.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // A job under way: waiting for it gives what it raised. Destroying a job still under way
  // waits for it and drops what it raised, so that no job outlives what it works on.
  class Job {
   public:
    Job() = default;
    Job(Job&&) noexcept = default;
    Job& operator=(Job&& other) noexcept;
    ~Job();

    bool Started() const noexcept { return state_ != nullptr; }
    // Waits until the job has ended, then raises what it raised; once, afterwards it is
    // no longer started.
    void Wait();

   private:
    friend class WorkPool;
    struct State;
    explicit Job(std::shared_ptr<State> state) noexcept : state_(std::move(state)) {}
    void WaitQuietly() noexcept;
    std::shared_ptr<State> state_;
  };

  // Runs work on a thread of the pool. With a name (at most 15 characters), the thread
  // carries it from before this returns until the work has ended. A build without threads
  // runs the work here and now.
  [[nodiscard]] Job Start(std::function<void()> work, const char* name = nullptr);

  // Calls work(i, worker) for every i below count, on at most threads threads, the calling
  // one included, and returns once every call has ended; the first exception a call raised is
  // raised here. worker runs from 0 (the calling thread) to threads - 1, and no two threads
  // have the same at the same time, so state kept per worker (a keyed cipher, a buffer)
  // needs no lock.
  void Run(unsigned threads, std::size_t count,
           const std::function<void(std::size_t i, unsigned worker)>& work);

 private:
  struct Thread;
  void Serve(Thread& thread);

  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<Thread*> idle_;
  std::vector<std::unique_ptr<Thread>> threads_;  // last: they are joined before the rest goes
};

}  // namespace norvane
