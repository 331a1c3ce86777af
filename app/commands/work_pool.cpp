#include "app/commands/work_pool.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "app/commands/brief_spin.h"
#include "platform/thread_name.h"
#include "platform/threads_available.h"

namespace norvane {

namespace {

constexpr bool kHasThreads = platform::kThreadsAvailable;

}  // namespace

struct WorkPool::Job::State {
  std::mutex mutex;
  std::condition_variable ended;
  std::atomic<bool> done = false;
  std::exception_ptr failure;  // set before done

  void Finish(std::exception_ptr raised) {
    {
      std::lock_guard lock(mutex);
      failure = std::move(raised);
      done = true;
    }
    ended.notify_all();
  }

  void AwaitEnd() noexcept {
    if (SpinBriefly([this] { return done.load(); })) return;
    std::unique_lock lock(mutex);
    ended.wait(lock, [this] { return done.load(); });
  }
};

struct WorkPool::Thread {
  std::condition_variable wake;  // a job was given, or the pool ends
  std::function<void()> work;    // the job given, until the thread takes it
  std::shared_ptr<Job::State> state;
  const char* name = nullptr;  // the thread's own, nullptr while it has the one it began with
  std::thread thread;
};

unsigned WorkPool::ProcessorCount() noexcept {
  return std::thread::hardware_concurrency();
}

WorkPool& WorkPool::Shared() {
  static WorkPool pool;
  return pool;
}

WorkPool::~WorkPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (const auto& thread : threads_) thread->wake.notify_one();
  for (const auto& thread : threads_) {
    // The process may end from a job (exit in a thread of ours): that thread cannot join itself.
    if (thread->thread.get_id() == std::this_thread::get_id()) {
      thread->thread.detach();
    } else {
      thread->thread.join();
    }
  }
}

WorkPool::Job& WorkPool::Job::operator=(Job&& other) noexcept {
  if (this != &other) {
    WaitQuietly();
    state_ = std::move(other.state_);
  }
  return *this;
}

WorkPool::Job::~Job() {
  WaitQuietly();
}

void WorkPool::Job::Wait() {
  if (!state_) return;
  const std::shared_ptr<State> state = std::move(state_);
  state->AwaitEnd();
  if (state->failure) std::rethrow_exception(state->failure);
}

void WorkPool::Job::WaitQuietly() noexcept {
  if (!state_) return;
  state_->AwaitEnd();
  state_.reset();
}

WorkPool::Job WorkPool::Start(std::function<void()> work, const char* name) {
  auto state = std::make_shared<Job::State>();
  if constexpr (!kHasThreads) {
    std::exception_ptr raised;
    try {
      work();
    } catch (...) {
      raised = std::current_exception();
    }
    state->Finish(std::move(raised));
    return Job(std::move(state));
  }
  Thread* thread = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) {
      threads_.push_back(std::make_unique<Thread>());
      thread = threads_.back().get();
      thread->work = std::move(work);
      thread->state = state;
      try {
        thread->thread = std::thread([this, thread] { Serve(*thread); });
      } catch (...) {
        threads_.pop_back();
        throw;
      }
    } else {
      thread = idle_.back();
      idle_.pop_back();
      thread->work = std::move(work);
      thread->state = state;
    }
    // Named from here, so that the thread carries the job's name before the job starts.
    if (name != nullptr && name != thread->name) {
      platform::NameThread(thread->thread, name);
      thread->name = name;
    }
  }
  thread->wake.notify_one();
  return Job(std::move(state));
}

void WorkPool::Serve(Thread& thread) {
  std::unique_lock lock(mutex_);
  for (;;) {
    thread.wake.wait(lock, [&] { return thread.work || stopping_; });
    if (!thread.work) return;
    std::function<void()> work = std::exchange(thread.work, nullptr);
    const std::shared_ptr<Job::State> state = std::exchange(thread.state, nullptr);
    lock.unlock();
    std::exception_ptr raised;
    try {
      work();
    } catch (...) {
      raised = std::current_exception();
    }
    work = nullptr;  // what the job holds goes before it counts as ended
    lock.lock();
    if (thread.name != nullptr && thread.name != kIdleThreadName) {
      platform::NameThread(thread.thread, kIdleThreadName);
      thread.name = kIdleThreadName;
    }
    // Idle again before the job counts as ended: whoever waited for it and starts the next
    // one finds this thread instead of making another.
    idle_.push_back(&thread);
    lock.unlock();
    state->Finish(std::move(raised));
    lock.lock();
  }
}

void WorkPool::Run(unsigned threads, std::size_t count,
                   const std::function<void(std::size_t i, unsigned worker)>& work) {
  const std::size_t sharing = kHasThreads ? std::min<std::size_t>(threads, count) : 1;
  if (sharing < 2) {
    for (std::size_t i = 0; i < count; ++i) work(i, 0);
    return;
  }
  std::atomic<std::size_t> next = 0;
  std::mutex failureMutex;
  std::exception_ptr failure;
  const auto share = [&](unsigned worker) noexcept {
    try {
      for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i, worker);
    } catch (...) {
      std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<Job> jobs;  // each waits for its share before share goes
    jobs.reserve(sharing - 1);
    for (unsigned worker = 1; worker < sharing; ++worker) {
      jobs.push_back(Start([&share, worker] { share(worker); }));
    }
    share(0);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace norvane
