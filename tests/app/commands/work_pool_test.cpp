// The process's one pool of threads: every piece runs once, on a worker of its own at a time,
// failures come back to the caller after every piece has ended, threads are kept for the next
// job, and jobs that start jobs of their own never wait for each other.
#include "app/commands/work_pool.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace norvane::test {
namespace {

std::size_t ThreadsOfThisProcess() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

TEST(WorkPool, RunCallsEveryPieceOnceAndNoWorkerTwiceAtATime) {
  for (const unsigned threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    constexpr std::size_t kPieces = 200;
    std::vector<std::atomic<int>> calls(kPieces);
    std::vector<std::atomic<int>> busy(threads);
    std::atomic<bool> overlapped = false, outOfRange = false;
    WorkPool::Shared().Run(threads, kPieces, [&](std::size_t i, unsigned worker) {
      if (worker >= threads) {
        outOfRange = true;
        return;
      }
      if (busy[worker]++ != 0) overlapped = true;
      ++calls[i];
      std::this_thread::sleep_for(std::chrono::microseconds(20));  // long enough to meet
      --busy[worker];
    });
    EXPECT_FALSE(outOfRange);
    EXPECT_FALSE(overlapped);
    for (std::size_t i = 0; i < kPieces; ++i) EXPECT_EQ(calls[i], 1) << i;
  }
}

TEST(WorkPool, AFailureIsRaisedOnceEveryPieceHasEnded) {
  std::atomic<int> running = 0, ended = 0;
  EXPECT_THROW(WorkPool::Shared().Run(4, 64,
                                      [&](std::size_t i, unsigned) {
                                        ++running;
                                        if (i == 3) throw std::runtime_error("piece 3");
                                        ++ended;
                                        --running;
                                      }),
               std::runtime_error);
  EXPECT_EQ(running, 1);  // only the failed piece never came back
  EXPECT_EQ(ended, 63);   // the other workers went on with the rest

  WorkPool::Job job = WorkPool::Shared().Start([] { throw std::runtime_error("job"); });
  EXPECT_THROW(job.Wait(), std::runtime_error);
  EXPECT_FALSE(job.Started());
}

TEST(WorkPool, ThreadsAreKeptForTheNextJob) {
  WorkPool::Shared().Run(3, 3, [](std::size_t, unsigned) {});
  const std::size_t before = ThreadsOfThisProcess();
  for (int round = 0; round < 50; ++round) {
    WorkPool::Shared().Run(3, 30, [](std::size_t, unsigned) {});
    WorkPool::Shared().Start([] {}).Wait();
  }
  EXPECT_EQ(ThreadsOfThisProcess(), before);
}

TEST(WorkPool, JobsThatShareOutWorkOfTheirOwnAllEnd) {
  // As a run of several files does, each file decrypting its ranges on several threads.
  std::atomic<int> pieces = 0;
  WorkPool::Shared().Run(4, 8, [&](std::size_t, unsigned) {
    WorkPool::Shared().Run(4, 16, [&](std::size_t, unsigned) { ++pieces; });
  });
  EXPECT_EQ(pieces, 8 * 16);
}

}  // namespace
}  // namespace norvane::test
