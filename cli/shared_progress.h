#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "cli/progress_bar.h"

namespace norvane::cli {

// One progress bar for several files at work at once: each file's command reports its own
// bytes, from its own thread, and the bar shows the sum over all files. The sum is kept as it
// goes, so a report costs the same however many files the run has, and nothing at all when
// the bar is not shown.
class SharedProgress {
 public:
  // total: the sum of the files' sizes, 0 when one of them is not known in advance.
  SharedProgress(ProgressBar& bar, std::size_t files, std::uint64_t total);

  // done: the bytes of this file so far. One thread at a time reports for a given file.
  void Update(std::size_t file, std::uint64_t done);

  std::uint64_t Done() const noexcept { return sum_.load(std::memory_order_relaxed); }

 private:
  ProgressBar& bar_;
  bool shown_;
  std::vector<std::uint64_t> done_;
  std::atomic<std::uint64_t> sum_ = 0;
  std::uint64_t total_;
  std::mutex drawing_;
};

}  // namespace norvane::cli
