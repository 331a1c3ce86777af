#include "app/commands/work_pool.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/thread_name.h"

namespace norvane {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A build without threads (the browser edition) runs every job on the calling thread.
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

}  // namespace

struct WorkPool::Job::State {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;

  void Finish(std::exception_ptr raised) {
    {
      std::lock_guard lock(mutex);
      failure = std::move(raised);
      done = true;
    }
    ended.notify_all();
  }
};

struct WorkPool::Thread {
  std::condition_variable wake;   // a job was given, or the pool ends
  std::condition_variable taken;  // the thread took its job and carries the job's name
  std::function<void()> work;     // the job given, until the thread takes it
  std::shared_ptr<Job::State> state;
  const char* wanted = nullptr;  // the job's name
  const char* name = nullptr;    // the thread's own, nullptr while it has the one it began with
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
  std::unique_lock lock(state->mutex);
  state->ended.wait(lock, [&] { return state->done; });
  if (state->failure) std::rethrow_exception(state->failure);
}

void WorkPool::Job::WaitQuietly() noexcept {
  if (!state_) return;
  std::unique_lock lock(state_->mutex);
  state_->ended.wait(lock, [this] { return state_->done; });
  lock.unlock();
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
  bool naming = false;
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
    thread->wanted = name;
    naming = name != nullptr && name != thread->name;
  }
  thread->wake.notify_one();
  if (naming) {
    // Whoever looks at the threads (top -H, a debugger) sees the name once the job is started.
    std::unique_lock lock(mutex_);
    thread->taken.wait(lock, [&] { return !thread->work; });
  }
  return Job(std::move(state));
}

void WorkPool::Serve(Thread& thread) {
  std::unique_lock lock(mutex_);
  for (;;) {
    thread.wake.wait(lock, [&] { return thread.work || stopping_; });
    if (!thread.work) return;
    if (thread.wanted != nullptr && thread.wanted != thread.name) {
      platform::NameThisThread(thread.wanted);
      thread.name = thread.wanted;
    }
    const std::function<void()> work = std::exchange(thread.work, nullptr);
    const std::shared_ptr<Job::State> state = std::exchange(thread.state, nullptr);
    lock.unlock();
    thread.taken.notify_one();
    std::exception_ptr raised;
    try {
      work();
    } catch (...) {
      raised = std::current_exception();
    }
    lock.lock();
    if (thread.name != nullptr && thread.name != kIdleThreadName) {
      platform::NameThisThread(kIdleThreadName);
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
  const auto helpers =
      kHasThreads ? static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), count)) - 1
                  : 0;
  if (helpers == 0 || count < 2) {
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
    jobs.reserve(helpers);
    for (unsigned worker = 1; worker <= helpers; ++worker) {
      jobs.push_back(Start([&share, worker] { share(worker); }));
    }
    share(0);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace norvane
