#include "cli/shared_progress.h"

namespace norvane::cli {

SharedProgress::SharedProgress(ProgressBar& bar, std::size_t files, std::uint64_t total)
    : bar_(bar), shown_(bar.Enabled()), done_(shown_ ? files : 0), total_(total) {}

void SharedProgress::Update(std::size_t file, std::uint64_t done) {
  if (!shown_) return;
  const std::uint64_t sum =
      sum_.fetch_add(done - done_[file], std::memory_order_relaxed) + (done - done_[file]);
  done_[file] = done;
  // A thread that finds another one drawing leaves the bar to it.
  std::unique_lock lock(drawing_, std::try_to_lock);
  if (lock.owns_lock()) bar_.Update(sum, total_);
}

}  // namespace norvane::cli
