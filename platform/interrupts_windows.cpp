#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/interrupts.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

namespace {

constexpr int kCtrlCStatus = 130;
constexpr int kEndStatus = 143;
constexpr auto kWakeEvery = std::chrono::milliseconds(5);

std::atomic<int> exitStatus{0};
int flagsAlive = 0;  // the main thread's alone

// The threads a cancel must wake from a synchronous read or write, each by a handle of its
// own (GetCurrentThread's is a pseudo handle that means the caller).
std::mutex threadsMutex;
std::vector<HANDLE> threads;

HANDLE OwnThreadHandle() noexcept {
  HANDLE own = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &own, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
  return own;
}

void Enlist(HANDLE thread) {
  if (thread == nullptr) return;
  const std::lock_guard lock(threadsMutex);
  threads.push_back(thread);
}

void Leave(HANDLE thread) noexcept {
  if (thread == nullptr) return;
  {
    const std::lock_guard lock(threadsMutex);
    threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
  }
  ::CloseHandle(thread);
}

// Wakes every enlisted thread again and again once an event came, so a read that began just
// after the first wake ends too; CancelSynchronousIo is how Windows breaks such a wait.
class Waker {
 public:
  Waker() : wake_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), thread_([this] { Run(); }) {}
  ~Waker() {
    stop_ = true;
    ::SetEvent(wake_);
    thread_.join();
    ::CloseHandle(wake_);
  }
  void Wake() noexcept { ::SetEvent(wake_); }

 private:
  void Run() {
    ::WaitForSingleObject(wake_, INFINITE);
    while (!stop_) {
      {
        const std::lock_guard lock(threadsMutex);
        for (HANDLE thread : threads) ::CancelSynchronousIo(thread);
      }
      std::this_thread::sleep_for(kWakeEvery);
    }
  }

  HANDLE wake_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::atomic<Waker*> waker{nullptr};
thread_local HANDLE enlistedThread = nullptr;
HANDLE mainThread = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const bool ctrlC = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  int none = 0;
  exitStatus.compare_exchange_strong(none, ctrlC ? kCtrlCStatus : kEndStatus);
  if (Waker* current = waker.load()) current->Wake();
  // The system ends the process as soon as this returns from a closing console, a log-off or a
  // shutdown; waiting here leaves the run the time to clean up and exit on its own.
  if (!ctrlC) ::Sleep(INFINITE);
  return TRUE;
}

}  // namespace

InterruptFlag::InterruptFlag() {
  exitStatus = 0;
  if (flagsAlive++ > 0) return;
  mainThread = OwnThreadHandle();
  Enlist(mainThread);
  waker = new Waker;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptFlag::~InterruptFlag() {
  if (--flagsAlive > 0) return;
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  delete waker.exchange(nullptr);
  Leave(mainThread);
  mainThread = nullptr;
}

bool InterruptFlag::Raised() noexcept {
  return exitStatus.load() != 0;
}

int InterruptFlag::ExitStatus() noexcept {
  return exitStatus.load();
}

InterruptibleThread::InterruptibleThread() {
  enlistedThread = OwnThreadHandle();
  Enlist(enlistedThread);
}

InterruptibleThread::~InterruptibleThread() {
  Leave(enlistedThread);
  enlistedThread = nullptr;
}

}  // namespace norvane::platform
