#include "app/commands/parallel_tuning.h"

#include <algorithm>
#include <cmath>

#include "app/commands/work_pool.h"

namespace norvane {

namespace {

constexpr unsigned kDefaultThreadCap = 16;
constexpr std::size_t kUnitBytes = 16;  // a whole number of blocks for every cipher
constexpr std::size_t kMaxRangeBytes = std::size_t{16} << 20;

}  // namespace

unsigned DefaultThreadCount() noexcept {
  return std::clamp(WorkPool::ProcessorCount(), 1u, kDefaultThreadCap);
}

unsigned EffectiveThreads(const ParallelTuning& tuning) noexcept {
  if (tuning.threads != 0) return std::min(tuning.threads, kMaxThreads);
  return tuning.maxThreads != 0 ? std::min(tuning.maxThreads, kMaxThreads) : DefaultThreadCount();
}

unsigned ThreadsToKeepPace(double threadBytesPerSecond, double consumerBytesPerSecond,
                           unsigned limit) noexcept {
  limit = std::max(limit, 1u);
  if (!(threadBytesPerSecond > 0)) return limit;
  const double needed = std::ceil(consumerBytesPerSecond / threadBytesPerSecond);
  return needed >= limit ? limit : std::max(1u, static_cast<unsigned>(needed));
}

std::size_t EffectiveRangeBytes(const ParallelTuning& tuning) noexcept {
  return std::clamp(tuning.rangeBytes / kUnitBytes * kUnitBytes, kUnitBytes, kMaxRangeBytes);
}

}  // namespace norvane
