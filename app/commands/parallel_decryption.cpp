#include "app/commands/parallel_decryption.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "app/commands/parallel_tuning.h"
#include "app/commands/work_pool.h"
#include "crypto/secure_fill.h"

namespace norvane {

namespace {

// One thread's decryption speed in bytes per second: the best of a few runs over a scratch
// buffer, after one to warm up, so a busy machine's interruptions count as little as possible.
double MeasureThreadSpeed(TNrv_blockcipher& keyed, StreamOperation operation) {
  constexpr std::size_t kScratchBytes = 16 << 10;
  constexpr int kRuns = 4;
  std::vector<std::uint8_t> scratch(kScratchBytes);
  using Clock = std::chrono::steady_clock;
  Clock::duration best = Clock::duration::max();
  for (int run = 0; run <= kRuns; ++run) {
    const auto start = Clock::now();
    (keyed.*operation)(scratch.data(), scratch.data(), static_cast<std::int32_t>(kScratchBytes));
    const auto took = Clock::now() - start;
    if (run > 0) best = std::min(best, took);
  }
  keyed.Reset();
  SecureFill(scratch.data(), scratch.size(), 0xFF);
  const double seconds = std::chrono::duration<double>(best).count();
  return seconds > 0 ? static_cast<double>(kScratchBytes) / seconds : 0.0;
}

}  // namespace

unsigned DecryptionThreads(TNrv_blockcipher& keyed, StreamOperation operation,
                           const ParallelTuning& tuning, double consumerBytesPerSecond) {
  const unsigned limit = EffectiveThreads(tuning);
  if (tuning.threads != 0 || limit == 1) return limit;
  static std::mutex mutex;
  static std::map<std::pair<std::string, bool>, double> measured;
  const std::pair key(keyed.Algorithm(), operation == &TNrv_blockcipher::DecryptCBC);
  double speed;
  {
    std::lock_guard lock(mutex);
    const auto known = measured.find(key);
    speed = known != measured.end() ? known->second
                                    : measured[key] = MeasureThreadSpeed(keyed, operation);
  }
  return ThreadsToKeepPace(speed, consumerBytesPerSecond, limit);
}

ParallelDecryption::Extras::~Extras() {
  for (auto& component : components) component->Wipe();
}

ParallelDecryption::ParallelDecryption(TNrv_blockcipher& primary,
                                       const std::function<void(TNrv_blockcipher&)>& key,
                                       StreamOperation operation, unsigned threads,
                                       std::size_t rangeBytes)
    : primary_(primary),
      operation_(operation),
      blockBytes_(static_cast<std::size_t>(primary.BlockSize() / 8)),
      rangeBytes_(EffectiveRangeBytes({.rangeBytes = rangeBytes})) {
  for (unsigned i = 1; i < threads; ++i) {
    extras_.components.push_back(primary.Clone());
    key(*extras_.components.back());
  }
}

ParallelDecryption::~ParallelDecryption() {
  SecureFillObject(tail_, 0xFF);
  if (!leadIns_.empty()) SecureFill(leadIns_.data(), leadIns_.size(), 0xFF);
}

void ParallelDecryption::Decrypt(std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  data_ = data;
  size_ = size;
  const std::size_t ranges = (size + rangeBytes_ - 1) / rangeBytes_;
  // Every lead-in is taken before any range is decrypted, since the ranges run in place.
  leadIns_.resize(ranges * blockBytes_);
  std::memcpy(leadIns_.data(), tail_.data(), blockBytes_);
  for (std::size_t k = 1; k < ranges; ++k) {
    std::memcpy(leadIns_.data() + k * blockBytes_, data + k * rangeBytes_ - blockBytes_,
                blockBytes_);
  }
  if (size >= blockBytes_) std::memcpy(tail_.data(), data + size - blockBytes_, blockBytes_);
  // Worker 0 is the calling thread, with the primary component; worker w has extra w - 1.
  WorkPool::Shared().Run(Threads(), ranges, [this](std::size_t k, unsigned worker) {
    DecryptRange(worker == 0 ? primary_ : *extras_.components[worker - 1], k);
  });
  atStreamStart_ = false;
}

void ParallelDecryption::DecryptRange(TNrv_blockcipher& cipher, std::size_t index) {
  const std::size_t start = index * rangeBytes_;
  const std::size_t length = std::min(rangeBytes_, size_ - start);
  if (index == 0 && atStreamStart_) {
    cipher.Reset();
  } else {
    // Decrypting the block before the range leaves exactly that block in the register, in
    // both modes; the bytes it yields are not needed.
    std::array<std::uint8_t, 16> scratch;
    std::memcpy(scratch.data(), leadIns_.data() + index * blockBytes_, blockBytes_);
    (cipher.*operation_)(scratch.data(), scratch.data(), static_cast<std::int32_t>(blockBytes_));
    SecureFillObject(scratch, 0xFF);
  }
  (cipher.*operation_)(data_ + start, data_ + start, static_cast<std::int32_t>(length));
}

}  // namespace norvane
