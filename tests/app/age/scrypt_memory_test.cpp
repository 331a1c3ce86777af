// Scrypt runs wait for memory: as many at once as the available memory allows, the rest
// later, and a wait that the program's interruption ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "app/age/scrypt_memory.h"
#include "app/age/scrypt_recipient.h"
#include "app/commands/errors.h"

namespace norvane::age {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// The gate is the process's: each test gives it a memory of its own and puts it back.
class ScryptMemoryTest : public testing::Test {
 protected:
  void Available(std::uint64_t bytes) {
    ScryptMemory::SetAvailableMemorySource([bytes] { return bytes; });
  }
  void TearDown() override {
    ScryptMemory::SetAvailableMemorySource(AvailableMemoryBytes);
    ScryptMemory::SetStopCheck({});
  }
};

// The most runs at once of four that each hold bytes for a while.
unsigned MostAtOnce(std::uint64_t bytes) {
  std::atomic<unsigned> now = 0, most = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      const ScryptMemory::Reservation held(bytes);
      const unsigned at = ++now;
      for (unsigned seen = most; at > seen && !most.compare_exchange_weak(seen, at);) {
      }
      std::this_thread::sleep_for(30ms);
      --now;
    });
  }
  for (auto& thread : threads) thread.join();
  return most;
}

TEST_F(ScryptMemoryTest, RunsGoAsManyAtOnceAsTheMemoryAllows) {
  const std::uint64_t run = ScryptMemoryBytes(22);
  EXPECT_EQ(run, 4096 * kMiB + kMiB);
  // Room, with a quarter kept back, for two runs beside each other but not three.
  Available(3 * run);
  EXPECT_EQ(MostAtOnce(run), 2u);
  // Too little for even one: one still goes, alone.
  Available(kMiB);
  EXPECT_EQ(MostAtOnce(run), 1u);
  Available(100 * run);
  EXPECT_EQ(MostAtOnce(run), 4u);
  EXPECT_EQ(ScryptMemory::Running(), 0u);
}

TEST_F(ScryptMemoryTest, AWrappingWaitsForTheMemoryAndAnInterruptEndsTheWait) {
  Available(kMiB);
  FileKey key{};
  std::optional<ScryptMemory::Reservation> other(std::in_place, ScryptMemoryBytes(20));
  auto waiting = std::async(std::launch::async, [&] { WrapWithPassphrase(key, "pass", 10); });
  EXPECT_EQ(waiting.wait_for(300ms), std::future_status::timeout);
  other.reset();
  EXPECT_EQ(waiting.wait_for(10s), std::future_status::ready);
  waiting.get();

  other.emplace(ScryptMemoryBytes(20));
  std::atomic<bool> interrupted = false;
  ScryptMemory::SetStopCheck([&] { return interrupted.load(); });
  waiting = std::async(std::launch::async, [&] { WrapWithPassphrase(key, "pass", 10); });
  EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout);
  interrupted = true;
  ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
  EXPECT_THROW(waiting.get(), OperationCancelled);
  EXPECT_EQ(ScryptMemory::Running(), 1u);
  other.reset();
  EXPECT_EQ(ScryptMemory::Running(), 0u);
}

TEST(AvailableMemory, IsReadFromTheSystem) {
  const std::optional<std::uint64_t> available = AvailableMemoryBytes();
  ASSERT_TRUE(available.has_value());
  EXPECT_GT(*available, 0u);
}

}  // namespace
}  // namespace norvane::age
