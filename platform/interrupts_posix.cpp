#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/interrupts.h"

namespace norvane::platform {

namespace {

// Atomic rather than volatile: the commands of several files read it from their own threads.
// The signal number, 0 while none has come.
std::atomic<int> raised = 0;
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
struct sigaction previousInt;
struct sigaction previousTerm;
int depth = 0;  // flags alive, all made and destroyed by the program's main thread

// The handler tells the waker through a pipe, the one way a handler may wake a thread.
int wakePipe[2] = {-1, -1};

extern "C" void RaiseFlag(int signal) {
  // Only the first signal wakes the waker; the ones it sends itself come back here.
  if (raised.exchange(signal) != 0) return;
  const int savedErrno = errno;  // the interrupted code reads errno next
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

// Threads that an interrupt must wake, and the thread that wakes them.
std::mutex threadsMutex;
std::vector<pthread_t> threads;
std::atomic<bool> stopWaking = false;
std::thread waker;

// A signal that arrives just before a thread enters its wait would leave it waiting: the
// signal is sent again until the thread has left the run.
constexpr int kResendMilliseconds = 20;

void Wake() {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  // The handler never runs here: signals from outside go to the threads at work.
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  pollfd wait{wakePipe[0], POLLIN, 0};
  while (!stopWaking) {
    const int timeout = raised != 0 ? kResendMilliseconds : -1;
    if (::poll(&wait, 1, timeout) > 0) {
      char bytes[64];
      [[maybe_unused]] const ssize_t ignored = ::read(wakePipe[0], bytes, sizeof bytes);
    }
    const int signal = raised;
    if (stopWaking || signal == 0) continue;
    const std::lock_guard lock(threadsMutex);
    for (const pthread_t thread : threads) pthread_kill(thread, signal);
  }
}

void AddThread() {
  const std::lock_guard lock(threadsMutex);
  threads.push_back(pthread_self());
}

void RemoveThread() {
  const std::lock_guard lock(threadsMutex);
  const auto self = std::ranges::find_if(
      threads, [](pthread_t thread) { return pthread_equal(thread, pthread_self()) != 0; });
  if (self != threads.end()) threads.erase(self);
}

}  // namespace

InterruptFlag::InterruptFlag() {
  raised = 0;
  AddThread();
  // Flags nest (a prompt inside a run): the outermost one handles the signals and wakes the
  // threads.
  if (depth++ != 0) return;
  if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  stopWaking = false;
  if (wakePipe[0] >= 0) waker = std::thread(Wake);
  struct sigaction action {};
  action.sa_handler = RaiseFlag;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a prompt waiting on the terminal must wake up to notice the flag.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

InterruptFlag::~InterruptFlag() {
  RemoveThread();
  if (--depth != 0) return;
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
  stopWaking = true;
  if (waker.joinable()) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
    waker.join();
  }
  for (int& end : wakePipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

bool InterruptFlag::Raised() noexcept {
  return raised != 0;
}

int InterruptFlag::ExitStatus() noexcept {
  const int signal = raised;
  return signal != 0 ? 128 + signal : 0;
}

InterruptibleThread::InterruptibleThread() {
  AddThread();
}

InterruptibleThread::~InterruptibleThread() {
  RemoveThread();
}

}  // namespace norvane::platform
